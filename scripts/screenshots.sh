#!/usr/bin/env bash
# Pictures of the real screens for the guide, on a private Xvfb with the demo
# restaurant: docs/img/<screen>.png (or the folder given second).
#   bash scripts/screenshots.sh [BUILD_DIR] [FOLDER]     (exit 77: a tool is missing)
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
shots=$(mkdir -p "${2:-$(dirname "$0")/../docs/img}" && cd "${2:-$(dirname "$0")/../docs/img}" && pwd)
for tool in Xvfb xdotool import openbox sqlcipher pdftoppm; do
  command -v "$tool" > /dev/null || { echo "screenshots: $tool is missing" >&2; exit 77; }
done
check=screenshots
source "$(dirname "$0")/x-session.sh"
openbox > "$work/wm.log" 2>&1 &
pids+=($!)
sleep 1
mkdir -p "$work/pdf"
echo "PdfFolder=$work/pdf" >> "$conf"
"$build/bin/tavolaria" --config "$conf" > "$work/app.log" 2>&1 &
app=$!
pids+=($app)
shot() { sleep 0.5; import -window root "$shots/$1.png"; echo "screenshots: $1.png"; }

focused '^Tavolaria$'
shot abertura
xdotool key space
focused 'Versão 2014'
shot mapa
# Each toolbar screen from the map, then back with Esc (focused sets $name).
for entry in "F2:garcons:Garçons" "F3:grupos:Grupos" "F4:produtos:Produtos" "F5:caixa:Caixa" "F7:ferramentas:Ferramentas"; do
  IFS=: read -r key file title <<< "$entry"
  xdotool key "$key"
  focused "$title"
  shot "$file"
  xdotool key Escape
  focused 'Versão 2014'
done
# The parameters with two preparation stations typed into their frame.
stations_frame
xdotool type --delay 40 cozinha
xdotool key Return
xdotool type --delay 20 tcp://192.168.0.50:9100
xdotool key Return
xdotool type --delay 40 bar
xdotool key Return
xdotool type --delay 20 file:/dev/usb/lp0
xdotool key --delay 150 Tab Tab Tab Tab Tab
for station in 2 2 2 1 1 1; do
  xdotool type --delay 40 "$station"
  xdotool key Return
done
shot estacoes
xdotool key Escape
focused 'Versão 2014'
xdotool type --delay 80 005
focused 'Controle da Mesa n.º 005'
xdotool type --delay 80 01
xdotool key Return
xdotool type --delay 80 1013
xdotool key Return
shot mesa
# The bill as it prints: the top of its page, where the 48 columns are.
xdotool key F2
focused '^Imprimir Nota$'
xdotool key s
for _ in $(seq 100); do
  ls "$work/pdf"/*Nota.pdf > /dev/null 2>&1 && break
  sleep 0.1
done
bill=$(ls "$work/pdf"/*Nota.pdf 2> /dev/null | head -n1)
[ -n "$bill" ] || fail "the bill did not reach the PDF folder"
pdftoppm -r 150 -x 0 -y 0 -W 540 -H 500 -png -singlefile "$bill" "$shots/conta"
echo "screenshots: conta.png"
focused 'Controle da Mesa n.º 005'
# The payment step, the bill split in two, the first part in cash.
xdotool key F1
focused '^Encerrar Mesa$'
xdotool key s
focused 'Pagamento da Mesa 005'
xdotool key F6
focused '^Dividir Conta$'
xdotool type --delay 80 2
xdotool key Return
focused 'Pagamento da Mesa 005'
shot pagamento
xdotool key Escape
focused 'Controle da Mesa n.º 005'
xdotool key Escape
focused 'Versão 2014'
# The audit trail, from the till (security off: the house's administrator).
xdotool key F5
focused 'Controle do Caixa'
xdotool key F9
focused 'Registro de Auditoria'
shot auditoria
xdotool key Escape
focused 'Controle do Caixa'
xdotool key Escape
focused 'Versão 2014'
xdotool key Escape
wait "$app" || true
