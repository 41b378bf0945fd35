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
# Side by side: each window a column of the screen, once it is up (the map
# maximizes itself; the window manager is asked to take that back first).
unmaximize() {
  python3 - "$1" <<'PY' || true
import ctypes, sys
x = ctypes.cdll.LoadLibrary("libX11.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
x.XOpenDisplay.argtypes = [ctypes.c_char_p]
x.XInternAtom.restype = ctypes.c_ulong
x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x.XDefaultRootWindow.restype = ctypes.c_ulong
x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x.XFlush.argtypes = [ctypes.c_void_p]
class Message(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("l", ctypes.c_long * 5)]
class Event(ctypes.Union):
    _fields_ = [("message", Message), ("pad", ctypes.c_long * 24)]
x.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.POINTER(Event)]
d = x.XOpenDisplay(None)
e = Event()
e.message.type = 33  # ClientMessage: _NET_WM_STATE remove both maximized states
e.message.send_event = 1
e.message.window = int(sys.argv[1])
e.message.message_type = x.XInternAtom(d, b"_NET_WM_STATE", 0)
e.message.format = 32
e.message.l[0] = 0
e.message.l[1] = x.XInternAtom(d, b"_NET_WM_STATE_MAXIMIZED_VERT", 0)
e.message.l[2] = x.XInternAtom(d, b"_NET_WM_STATE_MAXIMIZED_HORZ", 0)
e.message.l[3] = 1
x.XSendEvent(d, x.XDefaultRootWindow(d), 0, (1 << 20) | (1 << 19), ctypes.byref(e))
x.XFlush(d)
PY
}
if command -v xdotool >/dev/null && [ -n "${DISPLAY:-}" ]; then
  read -r width height < <(xdotool getdisplaygeometry)
  column=$((width / count))
  # The map comes after the splash, with the same title: the newest window shown.
  sleep 4
  for i in "${!pids[@]}"; do
    window=$(xdotool search --onlyvisible --pid "${pids[$i]}" --name " - Versão " 2>/dev/null | tail -n 1 || true)
    [ -n "$window" ] || continue
    unmaximize "$window"
    sleep 0.3
    xdotool windowsize "$window" "$column" "$((height - 30))" windowmove "$window" $((i * column)) 0 2>/dev/null || true
  done
fi
echo "$count terminals on $url as $(sed -n 's/.*user=\([^ ]*\).*/\1/p' <<<"$terminal_url")"
echo "Stop the server (and delete its data and these configurations) with: bash scripts/two-terminals.sh stop $state"
wait
