#!/usr/bin/env bash
# Installs a built tree into a scratch prefix with cmake --install --strip,
# checks every file is there, the programs stripped and the receipt helper
# answering from its private folder, then uninstalls and checks nothing is
# left.   bash scripts/install-check.sh [BUILD]
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
fail() { echo "install-check: FAILED: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" --strip > /dev/null
expected=(bin/tavolaria bin/tavolaria-setup lib/tavolaria/tavolaria-recibo
          share/applications/tavolaria.desktop share/icons/hicolor/scalable/apps/tavolaria.svg
          share/doc/tavolaria/README.md share/doc/tavolaria/guia-do-usuario.md share/doc/tavolaria/copyright share/doc/tavolaria/changelog.gz
          share/man/man1/tavolaria.1.gz share/man/man1/tavolaria-setup.1.gz share/man/man1/tavolaria-recibo.1.gz
          share/man/pt_BR/man1/tavolaria.1.gz share/man/pt_BR/man1/tavolaria-setup.1.gz share/man/pt_BR/man1/tavolaria-recibo.1.gz)
for f in "${expected[@]}"; do
  [ -f "$prefix/$f" ] || fail "$f was not installed"
done
while IFS= read -r f || [ -n "$f" ]; do
  [ -e "$f" ] || fail "$f is in the manifest but not installed"
done < "$build/install_manifest.txt"
for f in bin/tavolaria bin/tavolaria-setup lib/tavolaria/tavolaria-recibo; do
  if readelf -S "$prefix/$f" | grep -q '\.debug_info\|\.symtab'; then fail "$f is not stripped"; fi
done
"$prefix/lib/tavolaria/tavolaria-recibo" --version | grep -q '^tavolaria-recibo ' || fail "the helper's --version"
"$prefix/lib/tavolaria/tavolaria-recibo" --help > /dev/null || fail "the helper's --help"
# man-db, where installed, reads each page as a user's man would.
command -v man > /dev/null && for page in "$prefix"/share/man/man1/*.1.gz "$prefix"/share/man/pt_BR/man1/*.1.gz; do
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 > /dev/null) || fail "man cannot show $page"
  [ -z "$warnings" ] || fail "$page: $warnings"
done
zcat "$prefix/share/man/man1/tavolaria.1.gz" | grep -q '^\.SH NAME' || fail "the page in man1 is not the English one"
zcat "$prefix/share/man/pt_BR/man1/tavolaria.1.gz" | grep -q '^\.SH NOME' || fail "the pt_BR page is not the Portuguese one"

bash "$here/uninstall.sh" "$build" > /dev/null
left=$(find "$prefix" -type f)
[ -z "$left" ] || fail "left after uninstalling: $left"
[ ! -d "$prefix/lib/tavolaria" ] || fail "lib/tavolaria was left"
echo "install-check: ok (${#expected[@]} files installed, stripped, uninstalled)"
