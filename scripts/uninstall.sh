#!/usr/bin/env bash
# Removes what `cmake --install BUILD [--prefix P]` installed, as listed in
# BUILD/install_manifest.txt, then the program's own folders left empty.
#   bash scripts/uninstall.sh [BUILD]        (as root for a prefix under /usr)
set -euo pipefail
build=${1:-build}
manifest="$build/install_manifest.txt"
[ -f "$manifest" ] || { echo "uninstall: no $manifest: run cmake --install $build first" >&2; exit 1; }
while IFS= read -r file || [ -n "$file" ]; do
  [ -n "$file" ] || continue
  if [ -e "$file" ] || [ -L "$file" ]; then rm -f -- "$file"; fi
  # Only the folders the install made for this program are taken away, and only when empty.
  dir=$(dirname -- "$file")
  case $dir in */tavolaria) rmdir --ignore-fail-on-non-empty -- "$dir" ;; esac
done < "$manifest"
echo "uninstall: removed the files listed in $manifest"
