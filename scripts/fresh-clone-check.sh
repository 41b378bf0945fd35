#!/usr/bin/env bash
# A newcomer's road from a fresh clone: the README's first command
# (scripts/run.sh) builds and prepares everything under a private HOME, then
# the program it built closes a table and prints the till's commission
# receipt through the PDF folder, which needs the receipt helper run.sh must
# have built too. Needs git, Xvfb, xdotool, sqlcipher and pdftotext.
# Usage: scripts/fresh-clone-check.sh     (exit 77: a tool is missing)
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
for tool in git Xvfb xdotool sqlcipher pdftotext; do
  command -v "$tool" > /dev/null || { echo "fresh-clone-check: $tool is missing" >&2; exit 77; }
done
git -C "$repo" rev-parse --git-dir > /dev/null 2>&1 || { echo "fresh-clone-check: not a git clone" >&2; exit 77; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
git clone -q "$repo" "$scratch/clone"
mkdir "$scratch/home"
# No display: the program run.sh starts at the end says so and stops, which
# is all this step needs of it.
set +e
started=$SECONDS
env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_CONFIG_HOME -u XDG_DATA_HOME HOME="$scratch/home" \
  QT_QPA_PLATFORM= bash "$scratch/clone/scripts/run.sh" > "$scratch/run.log" 2>&1
status=$?
set -e
conf="$scratch/home/.config/tavolaria/tavolaria.conf"
if [ ! -s "$conf" ] || [ ! -s "$scratch/home/.local/share/tavolaria/Dados.mdb" ]; then
  tail -n 30 "$scratch/run.log" >&2
  echo "fresh-clone-check: FAILED: run.sh (exit $status) left no configuration or database" >&2
  exit 1
fi
echo "fresh-clone-check: run.sh built the programs in $((SECONDS - started)) s" \
  "($(du -sh "$scratch/clone/build" | cut -f1) in build/) and prepared $conf"

check=fresh-clone-check
build="$scratch/clone/build"
source "$repo/scripts/x-session.sh"
mkdir "$work/pdf"
echo "PdfFolder=$work/pdf" >> "$conf"
"$build/bin/tavolaria" --config "$conf" > "$work/app.log" 2>&1 &
pids+=($!)

focused '^Tavolaria$'
xdotool key space
focused 'Versão 2014'
xdotool type --delay 40 005
focused 'Controle da Mesa n.º 005'
xdotool type --delay 40 01
xdotool key Return
xdotool type --delay 40 1012
xdotool key Return
for _ in $(seq 50); do
  [ "$(ask "SELECT COUNT(*) FROM T_Pedidos;")" = "1" ] && break
  sleep 0.1
done
xdotool key F1
focused '^Encerrar Mesa$'
xdotool key s
focused 'Pagamento da Mesa 005'
xdotool key Return # the whole total in cash
for _ in $(seq 50); do
  [ "$(ask "SELECT COUNT(*) FROM T_Caixa;")" = "1" ] && break
  sleep 0.1
done
[ "$(ask "SELECT COUNT(*) FROM T_Caixa;")" = "1" ] || fail "the table was not closed into the till"
focused 'Versão 2014'
xdotool key F5
focused 'Controle do Caixa'
xdotool key F3
focused 'Dar Baixa nas Comissões'
xdotool key F1
focused 'Dar Baixa'
xdotool key s
sleep 0.5
xdotool key Return
focused 'Dar Baixa nas Comissões'
xdotool key F5
for _ in $(seq 100); do
  ls "$work/pdf"/*.pdf > /dev/null 2>&1 && break
  sleep 0.1
done
pdf=$(ls "$work/pdf"/*.pdf 2> /dev/null | head -n1)
[ -n "$pdf" ] || fail "no receipt reached the PDF folder (see $work/app.log)"
text=$(pdftotext -layout "$pdf" -)
# 10 % of two chopes at 8,00, for a till listed without a waiter.
grep -q 'recebi de CANTINA DO PORTO' <<< "$text" && grep -q 'R\$ 1,60' <<< "$text" ||
  fail "the receipt is not the one written off: $text"
echo "fresh-clone-check: the commission receipt printed: $(basename "$pdf")"
