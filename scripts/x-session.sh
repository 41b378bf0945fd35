# Shared by the checks that drive the real program on their own X display
# (sourced; the caller sets check, its name, and build). Makes the scratch
# folder $work, removed at exit with every process listed in pids; starts
# Xvfb on a free display number, makes the demo restaurant in $work/pdv and
# defines fail, ask (a query on its database) and focused (waits until the
# focused window's name matches).
work=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2> /dev/null || true; done
  wait 2> /dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "$check: FAILED: $*" >&2
  echo "$check: focus on: $(xdotool getwindowfocus getwindowname 2> /dev/null || echo '?')" >&2
  exit 1
}
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3> "$work/display" 2> "$work/xvfb.log" &
pids+=($!)
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || fail "Xvfb did not start"
export DISPLAY=":$(head -n1 "$work/display")"
unset WAYLAND_DISPLAY QT_QPA_PLATFORM
# Window names are read back in UTF-8.
export LC_ALL=C.UTF-8

"$build/bin/tavolaria-setup" --demo "$work/pdv" > /dev/null
conf="$work/pdv/tavolaria.conf"
key=$(sed -n 's/^DatabasePassword=//p' "$conf")
ask() { printf 'PRAGMA key = "%s";\n%s\n' "$key" "$1" | sqlcipher -batch "$work/pdv/Dados.mdb"; }

focused() {
  for _ in $(seq 150); do
    name=$(xdotool getwindowfocus getwindowname 2> /dev/null || true)
    [[ "$name" =~ $1 ]] && return 0
    sleep 0.1
  done
  fail "the focus never came to a window named /$1/"
}

# From the map to the parameters screen, the focus on the first station's name.
stations_frame() {
  xdotool key F7
  focused 'Ferramentas'
  xdotool key F3
  focused 'Parâmetros'
  xdotool key --delay 100 Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab # past the Pix frame
}
