#!/usr/bin/env bash
# Builds the Debian package from a built tree with cpack, installs it into a
# scratch root with dpkg (its programs answering from there), purges it and
# finds nothing left, then runs lintian on it: no error and no warning may
# be left.
#   bash scripts/lintian-check.sh [BUILD]     (exit 77: lintian or dpkg-dev is missing)
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
for tool in lintian dpkg-shlibdeps; do
  command -v "$tool" > /dev/null || { echo "lintian-check: $tool is missing" >&2; exit 77; }
done
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
fail() { echo "lintian-check: FAILED: $*" >&2; exit 1; }
(cd "$build" && cpack -G DEB -B "$out" > "$out/cpack.log") || { cat "$out/cpack.log"; exit 1; }
deb=$(ls "$out"/*.deb)

# An empty root of its own: the libraries the package depends on are this
# machine's, so dependencies are not checked there.
root="$out/root"
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates" "$root/var/lib/dpkg/triggers"
touch "$root/var/lib/dpkg/status" "$root/var/lib/dpkg/available"
in_root() {
  dpkg --root="$root" --force-depends --force-not-root --force-script-chrootless --log=/dev/null "$@" \
    > "$out/dpkg.log" 2>&1 || { cat "$out/dpkg.log"; fail "dpkg $*"; }
}
in_root -i "$deb"
for program in usr/bin/tavolaria usr/bin/tavolaria-setup usr/lib/tavolaria/tavolaria-recibo; do
  "$root/$program" --version | grep -q 'GPL' || fail "$program --version from the installed package"
done
in_root -P tavolaria
left=$(find "$root" -path "$root/var/lib/dpkg" -prune -o \( -type f -print \))
[ -z "$left" ] || fail "left after purging: $left"
echo "lintian-check: $(basename "$deb") installs into a scratch root and purges cleanly"

lintian --fail-on error,warning --tag-display-limit 0 "$deb"
echo "lintian-check: $(basename "$deb") ok"
