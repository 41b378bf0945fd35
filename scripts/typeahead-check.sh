#!/usr/bin/env bash
# Staff typing ahead on the real program: each road is typed in one burst,
# with no delay between keys (xdotool --delay 0), before any window it opens
# has appeared; then the rows, the printed bill and the window in front are
# checked. Runs on a bare Xvfb with no window manager, as a kiosk does, or
# under openbox with --wm. Needs Xvfb, xdotool, sqlcipher and pdftotext.
# Usage: scripts/typeahead-check.sh [--wm] [BUILD_DIR]   (exit 77: a tool is missing)
set -euo pipefail
wm=""
if [ "${1:-}" = "--wm" ]; then wm=openbox; shift; fi
build=$(cd "${1:-build}" && pwd)
for tool in Xvfb xdotool sqlcipher pdftotext $wm; do
  command -v "$tool" > /dev/null || { echo "typeahead-check: $tool is missing" >&2; exit 77; }
done

check=typeahead-check
checked() { echo "typeahead-check: ok: $*"; }

source "$(dirname "$0")/x-session.sh"
if [ -n "$wm" ]; then
  openbox > "$work/wm.log" 2>&1 &
  pids+=($!)
  sleep 1
fi

mkdir -p "$work/pdf"
echo "PdfFolder=$work/pdf" >> "$conf"

# Waits until the query gives the expected answer.
expect() {
  local got=""
  for _ in $(seq 100); do
    got=$(ask "$1")
    [ "$got" = "$2" ] && return 0
    sleep 0.1
  done
  fail "$1 gave '$got', not '$2'"
}
# One xdotool call, no delay between keys: runs of digits are split into
# their keys, anything else is a key name (Return, F2, s, space).
burst() {
  local keys=()
  for a in "$@"; do
    if [[ "$a" =~ ^[0-9]+$ ]]; then
      for ((i = 0; i < ${#a}; i++)); do keys+=("${a:i:1}"); done
    else
      keys+=("$a")
    fi
  done
  xdotool key --delay 0 "${keys[@]}"
}
map='Versão 2014'

"$build/bin/tavolaria" --config "$conf" > "$work/app.log" 2>&1 &
app=$!
pids+=($app)
focused '^Tavolaria$' # the splash

# The splash's key, table 020 for waiter 01, three items, the bill printed
# (F2, S) and the table closed (F1, S) and paid in cash (Enter): one burst.
burst space 02001 Return 1013 Return 3022 Return 4011 Return F2 s F1 s Return
expect "SELECT IdMesa || ' ' || IdGarcom || ' ' || Consumo FROM T_Caixa;" "020 01 860000"
expect "SELECT COALESCE(IdPedido, '') FROM T_Abertas WHERE IdMesa = '020';" ""
focused "$map"
pdf=$(ls "$work/pdf"/*Nota.pdf 2> /dev/null | head -n1)
[ -n "$pdf" ] || fail "no bill was printed"
bill=$(pdftotext -layout "$pdf" - | tr -s ' ')
for line in "Mesa: 020 Garcom: 01 JOAO DA SIL Itens: 3" "3 x 8,00 = 24,00" "2 x 6,50 = 13,00" "1 x 49,00 = 49,00"; do
  grep -qF "$line" <<< "$bill" || fail "the bill lacks '$line':
$bill"
done
checked "splash, table, waiter, three items, bill and close in one burst"

# Table 060 for waiter 01, two items, closed with its bill split in two
# (F6, 2 in the box that asks): half by debit card, the other half in cash
# handed over with change, read before Enter closes. 2 x 8,00 and 10 %
# make 17,60: two parts of 8,80.
burst 06001 Return 1012 Return F1 s F6 2 Return F2 Return F1 20 Return Return
expect "SELECT group_concat(Tipo || ' ' || Valor || ' ' || Troco, ', ') FROM (SELECT * FROM T_Pagamentos WHERE IdPedido = (SELECT IdPedido FROM T_Caixa WHERE IdMesa = '060') ORDER BY Seq);" "DEBITO 88000 0, DINHEIRO 200000 112000"
focused "$map"
checked "table 060 closed with a split payment typed ahead"

# Waiter 03 typed straight after the table: it must not be lost (the house would lose the service charge).
burst 01003 Return 1012 Return Escape
expect "SELECT IdGarcom || ' ' || Total FROM T_Abertas WHERE IdMesa = '010';" "3 160000"
focused "$map"
checked "table 010 opened for waiter 03, not the house"

# The transfer road: F4, S, the new table and Enter, S.
burst 03002 Return 1012 Return F4 s 040 Return s
expect "SELECT IdMesa FROM T_Abertas WHERE IdPedido = (SELECT IdPedido FROM T_Abertas WHERE IdMesa = '040');" "040"
expect "SELECT COALESCE(IdPedido, '') FROM T_Abertas WHERE IdMesa = '030';" ""
focused "$map"
checked "table 030 moved to 040 through the transfer screen"

# The same road with the question already up: the answer and the new table
# typed in one burst while the question and the table screen go away and
# the transfer screen comes. On a bare X server only: under a window
# manager the keys typed between one window going and the next coming are
# the manager's to route.
if [ -z "$wm" ]; then
  burst 050 01 Return 1012 Return F4
  focused '^Transferir Mesa$'
  sleep 0.5 # the question painted and idle, as a waiter reading it
  burst s 055 Return s
  expect "SELECT IdMesa FROM T_Abertas WHERE IdPedido = (SELECT IdPedido FROM T_Abertas WHERE IdMesa = '055');" "055"
  expect "SELECT COALESCE(IdPedido, '') FROM T_Abertas WHERE IdMesa = '050';" ""
  focused "$map"
  checked "table 050 moved to 055, typed while the question was up"
fi

# The till: the write-off screen (F3), its commissions written off (F1, S),
# the receipt (F5), back to the map (Esc, Esc).
burst F5 F3 F1 s F5 Escape Escape
expect "SELECT StatusGarcom FROM T_Caixa WHERE IdMesa = '020';" "X"
focused "$map"
[ -s "$work/pdv/file.tmp" ] || [ -n "$(ls "$work/pdf"/*Recibo* 2> /dev/null)" ] || echo "typeahead-check: note: no receipt file seen"
checked "till, write-off, receipt and back in one burst"

# The tools window's F3 opens the parameters at once; Esc goes back.
burst F7 F3
focused 'Parâmetros'
burst Escape
focused "$map"
checked "tools window's F3 typed with the F7 that opens it"

# A click on the map's visible edge while a table screen is up leaves the
# keyboard with the table screen.
burst 060
focused 'Controle da Mesa n.º 060'
xdotool mousemove 5 1000 click 1
focused 'Controle da Mesa n.º 060'
burst 02 Return 1011 Return Escape
expect "SELECT IdGarcom || ' ' || Total FROM T_Abertas WHERE IdMesa = '060';" "2 80000"
focused "$map"
checked "a click on the map behind a table screen left the keyboard with the table screen"

xdotool key Escape # security is off: the program ends
for _ in $(seq 100); do kill -0 "$app" 2> /dev/null || break; sleep 0.1; done
kill -0 "$app" 2> /dev/null && fail "the program did not end"
code=0
wait "$app" || code=$?
[ "$code" -eq 0 ] || fail "the program ended with $code"

# With security on: the name, the password, the splash's key, a table, its
# waiter and an item, typed before the login has even closed.
ask "UPDATE T_Seguranca SET Usuario = 'ADMIN', Senha = '123456', Autorizacao = '111111111111111' WHERE IdUsuario = '00';"
"$build/bin/tavolaria" --config "$conf" > "$work/app2.log" 2>&1 &
app=$!
pids+=($app)
focused 'Sistema de segurança'
burst A D M I N Tab 123456 Return space 07001 Return 1011 Return Escape
expect "SELECT IdGarcom || ' ' || Total FROM T_Abertas WHERE IdMesa = '070';" "1 80000"
focused "$map"
checked "login, splash, table, waiter and item in one burst"
burst Escape # back to the login
focused 'Sistema de segurança'
burst Escape # the login's Esc ends the program
for _ in $(seq 100); do kill -0 "$app" 2> /dev/null || break; sleep 0.1; done
kill -0 "$app" 2> /dev/null && fail "the program did not end from the login"
echo "typeahead-check: all roads ok${wm:+ (under $wm)}"
