#!/usr/bin/env bash
# A kitchen ticket typed on the real program reaches a receipt printer: a
# listener on 127.0.0.1 stands in for it (answering the status query as a
# printer does); the station is set up through the parameters screen's keys,
# a table's item is typed and the table screen left, and the bytes received
# are read back as the printer would print them. Bare Xvfb, no window manager.
# Needs Xvfb, xdotool, sqlcipher and python3.
# Usage: scripts/kitchen-check.sh [BUILD_DIR]   (exit 77: a tool is missing)
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
for tool in Xvfb xdotool sqlcipher python3; do
  command -v "$tool" > /dev/null || { echo "kitchen-check: $tool is missing" >&2; exit 77; }
done
check=kitchen-check
source "$(dirname "$0")/x-session.sh"
echo "PdfFolder=$work/pdf" >> "$conf"

# The printer: takes every connection's bytes and answers DLE EOT 1 with "online".
python3 - "$work/port" "$work/kitchen.bin" > "$work/listener.log" 2>&1 << 'PY' &
import socket, sys
s = socket.socket()
s.bind(("127.0.0.1", 0))
s.listen(5)
open(sys.argv[1], "w").write(str(s.getsockname()[1]))
while True:
    c, _ = s.accept()
    data = b""
    while True:
        got = c.recv(4096)
        if not got:
            break
        data += got
        if data.endswith(b"\x10\x04\x01"):
            c.sendall(b"\x12")
    open(sys.argv[2], "ab").write(data)
    c.close()
PY
pids+=($!)
for _ in $(seq 50); do [ -s "$work/port" ] && break; sleep 0.1; done
[ -s "$work/port" ] || fail "the listener did not start"
port=$(cat "$work/port")

"$build/bin/tavolaria" --config "$conf" > "$work/app.log" 2>&1 &
pids+=($!)
focused '^Tavolaria$'
xdotool key space
focused 'Versão 2014'

# Station 1, COZINHA, on the listener; groups 3 and 4 (starters, dishes) prepared there.
stations_frame
xdotool type --delay 40 cozinha
xdotool key Return
xdotool type --delay 20 "tcp://127.0.0.1:$port"
xdotool key --delay 100 Return Return Return Return Return Return Return Return Return Return
xdotool type --delay 40 1
xdotool key Return
xdotool type --delay 40 1
xdotool key Return
xdotool key Escape
focused 'Versão 2014'
[ "$(ask "SELECT IdEstacao, Nome FROM T_Estacoes WHERE Nome <> '';")" = "1|COZINHA" ] || fail "the station was not stored"
[ "$(ask "SELECT Digito FROM T_GrupoEstacao ORDER BY Digito;" | tr '\n' ' ')" = "3 4 " ] || fail "the groups' station was not stored"

# Table 005, waiter 01: two portions of chips (group 3) and a draught beer (group 1, no station); then Esc.
xdotool type --delay 80 005
focused 'Controle da Mesa n.º 005'
xdotool type --delay 80 01
xdotool key Return
xdotool type --delay 80 3002
xdotool key Return
xdotool type --delay 80 1011
xdotool key Return
xdotool key Escape
focused 'Versão 2014'

for _ in $(seq 100); do
  [ "$(ask "SELECT COUNT(*) FROM T_FilaPreparo;")" = "0" ] && [ -s "$work/kitchen.bin" ] && break
  sleep 0.1
done
[ -s "$work/kitchen.bin" ] || fail "no ticket reached the printer"
[ "$(ask "SELECT COUNT(*) FROM T_FilaPreparo;")" = "0" ] || fail "the ticket is still queued"
python3 - "$work/kitchen.bin" << 'PY' || fail "the ticket is not as printed"
import re, sys
data = open(sys.argv[1], "rb").read()
assert data.startswith(b"\x1b@\x1bt\x03"), "no initialise and code page 860"
assert data.count(b"\x1dV\x00") == 1, "not one ticket with its cut"
text = re.sub(rb"\x1b@|\x1b[Etd].|\x1d[!V].|\x10\x04\x01", b"", data).decode("cp860")
lines = [l for l in text.split("\n") if l.strip()]
print("\n".join(lines))
assert lines[0] == "COZINHA" and lines[1] == "MESA 005", lines[:2]
assert lines[-1] == "2 PORÇÃO DE FRITAS", lines[-1]
assert not any("CHOPE" in l for l in lines), "the bar's drink went to the kitchen"
PY
echo "kitchen-check: ok: a ticket typed on table 005 reached the kitchen printer"
