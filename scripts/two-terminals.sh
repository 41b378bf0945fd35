#!/usr/bin/env bash
# Tries the server mode on one machine: starts a private PostgreSQL in FOLDER
# (default /tmp/tavolaria-lan) on a Unix socket there, prepares its database
# with tavolaria-setup --server (the demo restaurant and the terminals'
# role), writes each terminal's configuration with tavolaria-setup
# --terminal, and opens the terminals side by side (TERMINALS=3 for three).
#   bash scripts/two-terminals.sh [FOLDER]        # after scripts/run.sh built it
#   bash scripts/two-terminals.sh stop [FOLDER]   # stops the server; deletes its
#       data (the folder named in FOLDER/dir) and FOLDER/terminal*, nothing else
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD:-build}
count=${TERMINALS:-2}
if [ "${1:-}" = stop ]; then
  state=${2:-/tmp/tavolaria-lan}
  [ -f "$state/dir" ] && echo "Stopping the server and deleting its data in $(cat "$state/dir")"
  bash scripts/pg-test-server.sh stop "$state"
  echo "Deleting the terminals' configurations in $state/terminal*"
  rm -rf "$state"/terminal*
  exit 0
fi
state=${1:-/tmp/tavolaria-lan}
TAVOLARIA_PG_DURABLE=1 bash scripts/pg-test-server.sh start "$state"
[ -s "$state/url" ] || { echo "PostgreSQL is not installed (apt-get install postgresql)" >&2; exit 1; }
url="$(sed 's/dbname=postgres/dbname=tavolaria/' "$state/url")"
psql "$(cat "$state/url")" -qc "CREATE DATABASE tavolaria;"
# The line --server prints for the terminals: their role, not the owner.
terminal_url=$("$build/bin/tavolaria-setup" --demo --server "$url" | tee /dev/stderr | sed -n 's/^DatabaseUrl=//p')
pids=()
for t in $(seq 1 "$count"); do
  rm -rf "$state/terminal$t"
  "$build/bin/tavolaria-setup" --terminal "$terminal_url" "$state/terminal$t" >/dev/null
  "$build/bin/tavolaria" --config "$state/terminal$t/tavolaria.conf" &
  pids+=($!)
done
# Side by side: each window a column of the screen, once it is up.
if command -v xdotool >/dev/null && [ -n "${DISPLAY:-}" ]; then
  read -r width height < <(xdotool getdisplaygeometry)
  column=$((width / count))
  for i in "${!pids[@]}"; do
    if window=$(timeout 20 xdotool search --sync --onlyvisible --pid "${pids[$i]}" --name Tavolaria | head -n 1); then
      command -v wmctrl >/dev/null && wmctrl -i -r "$window" -b remove,maximized_vert,maximized_horz || true
      xdotool windowsize "$window" "$column" "$height" windowmove "$window" $((i * column)) 0 || true
    fi
  done
fi
echo "$count terminals on $url as $(sed -n 's/.*user=\([^ ]*\).*/\1/p' <<<"$terminal_url")"
echo "Stop the server (and delete its data and these configurations) with: bash scripts/two-terminals.sh stop $state"
wait
