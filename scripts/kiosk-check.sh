#!/usr/bin/env bash
# The keyboard road on a bare X server with no window manager, as on a kiosk
# terminal: a key closes the splash, "001" opens the table, a wrong waiter
# code gives a message box, Enter closes it, and "00" Enter must then open the
# table for the house (CASA); each closed screen gives the keyboard back to
# the one below. Needs Xvfb, xdotool and sqlcipher.
# Usage: scripts/kiosk-check.sh [BUILD_DIR]   (exit 77: a tool is missing)
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
for tool in Xvfb xdotool sqlcipher; do
  command -v "$tool" > /dev/null || { echo "kiosk-check: $tool is missing" >&2; exit 77; }
done

check=kiosk-check
source "$(dirname "$0")/x-session.sh"

"$build/bin/tavolaria" --config "$conf" > "$work/app.log" 2>&1 &
app=$!
pids+=($app)

focused '^Tavolaria$'                  # the splash
xdotool key space
focused 'Versão 2014'                  # the table map
xdotool type --delay 80 001
focused 'Controle da Mesa n.º 001'
xdotool type --delay 80 99
xdotool key Return
focused '^Seleção de Garçom$'          # no waiter 99
xdotool key Return
focused 'Controle da Mesa n.º 001'     # the box gave the focus back
xdotool type --delay 80 00
xdotool key Return
for _ in $(seq 50); do
  [ "$(ask "SELECT IdGarcom FROM T_Abertas WHERE IdMesa = '001';")" = "0" ] && break
  sleep 0.1
done
[ "$(ask "SELECT IdGarcom FROM T_Abertas WHERE IdMesa = '001';")" = "0" ] || fail "table 001 was not opened for CASA"

xdotool key Escape                     # the table screen
focused 'Versão 2014'
xdotool key F1                         # another screen, and back
focused ' - Ajuda$'
xdotool key Escape
focused 'Versão 2014'
xdotool type --delay 80 002            # the map still takes the keys
focused 'Controle da Mesa n.º 002'
xdotool key Escape
focused 'Versão 2014'
xdotool key Escape                     # the map: security is off, the program ends
for _ in $(seq 100); do kill -0 "$app" 2> /dev/null || break; sleep 0.1; done
kill -0 "$app" 2> /dev/null && fail "the program did not end"
code=0
wait "$app" || code=$?
[ "$code" -eq 0 ] || fail "the program ended with $code"
echo "kiosk-check: ok"
