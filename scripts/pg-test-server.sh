#!/usr/bin/env bash
# A private PostgreSQL for the tests, on a Unix socket in a temporary folder,
# never on the network:  pg-test-server.sh start|stop STATE_FOLDER
# start writes STATE_FOLDER/url, the connection string of its maintenance
# database; where the server programs are missing it writes nothing and the
# server tests skip. Run as root, the server runs as the postgres user (or
# nobody), which PostgreSQL requires.
set -euo pipefail
action=${1:?start or stop}
state=${2:?state folder}
bin=${TAVOLARIA_PG_BIN:-$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1 || true)}
as_server=()
if [ "$(id -u)" -eq 0 ]; then
  user=postgres
  id -u "$user" >/dev/null 2>&1 || user=nobody
  as_server=(runuser -u "$user" --)
fi

stop_server() {
  [ -f "$state/dir" ] || return 0
  local dir
  dir=$(cat "$state/dir")
  if [ -d "$dir/data" ]; then
    (cd "$dir" && "${as_server[@]}" "$bin/pg_ctl" -D "$dir/data" -m immediate -w stop >/dev/null 2>&1) || true
  fi
  rm -rf "$dir"
  rm -f "$state/dir" "$state/url"
}

case $action in
start)
  mkdir -p "$state"
  stop_server
  if [ -z "$bin" ] || [ ! -x "$bin/initdb" ] || [ ! -x "$bin/pg_ctl" ]; then
    echo "PostgreSQL server programs not found: the server tests are skipped"
    exit 0
  fi
  dir=$(mktemp -d /tmp/tavolaria-pg.XXXXXX)
  echo "$dir" >"$state/dir"
  [ ${#as_server[@]} -eq 0 ] || chown "$user" "$dir"
  chmod 700 "$dir"
  cd "$dir"
  if ! "${as_server[@]}" "$bin/initdb" -D "$dir/data" -U tavolaria -A trust -E UTF8 --locale=C --no-sync \
      >"$dir/initdb.log" 2>&1; then
    cat "$dir/initdb.log"
    exit 1
  fi
  # Test data need not survive a power cut: no flushing to disk, unless
  # TAVOLARIA_PG_DURABLE=1 (benchmarks beside a durable commit, a terminal trial).
  options="-k $dir -c listen_addresses= -c max_connections=400"
  [ "${TAVOLARIA_PG_DURABLE:-0}" = 1 ] || options="$options -c fsync=off -c synchronous_commit=off -c full_page_writes=off"
  if ! "${as_server[@]}" "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 60 -o "$options" start >/dev/null; then
    cat "$dir/server.log"
    exit 1
  fi
  echo "host=$dir user=tavolaria dbname=postgres" >"$state/url"
  echo "test server on $dir"
  ;;
stop)
  stop_server
  ;;
*)
  echo "usage: $0 start|stop STATE_FOLDER" >&2
  exit 2
  ;;
esac
