#!/usr/bin/env bash
# Tries the server mode on one machine: starts a private PostgreSQL in FOLDER
# (default /tmp/tavolaria-lan) on a Unix socket there, prepares its database
# with tavolaria-setup --server (and the demo restaurant), and opens two
# terminals, each with a configuration of its own naming that server.
#   bash scripts/two-terminals.sh [FOLDER]        # after scripts/run.sh built it
#   bash scripts/two-terminals.sh stop [FOLDER]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD:-build}
if [ "${1:-}" = stop ]; then
  bash scripts/pg-test-server.sh stop "${2:-/tmp/tavolaria-lan}"
  exit 0
fi
state=${1:-/tmp/tavolaria-lan}
TAVOLARIA_PG_DURABLE=1 bash scripts/pg-test-server.sh start "$state"
[ -s "$state/url" ] || { echo "PostgreSQL is not installed (apt-get install postgresql)" >&2; exit 1; }
url="$(sed 's/dbname=postgres/dbname=tavolaria/' "$state/url")"
psql "$(cat "$state/url")" -qc "CREATE DATABASE tavolaria;"
"$build/bin/tavolaria-setup" --demo --server "$url"
for t in 1 2; do
  rm -rf "$state/terminal$t"
  "$build/bin/tavolaria-setup" "$state/terminal$t" >/dev/null
  echo "DatabaseUrl=$url" >>"$state/terminal$t/tavolaria.conf"
  "$build/bin/tavolaria" --config "$state/terminal$t/tavolaria.conf" &
done
echo "Two terminals on $url; stop the server with: bash scripts/two-terminals.sh stop $state"
wait
