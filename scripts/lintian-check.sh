#!/usr/bin/env bash
# Builds the Debian package from a built tree with cpack and runs lintian on
# it: no error and no warning may be left.
#   bash scripts/lintian-check.sh [BUILD]     (exit 77: lintian or dpkg-dev is missing)
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
for tool in lintian dpkg-shlibdeps; do
  command -v "$tool" > /dev/null || { echo "lintian-check: $tool is missing" >&2; exit 77; }
done
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
(cd "$build" && cpack -G DEB -B "$out" > "$out/cpack.log") || { cat "$out/cpack.log"; exit 1; }
deb=$(ls "$out"/*.deb)
lintian --fail-on error,warning --tag-display-limit 0 "$deb"
echo "lintian-check: $(basename "$deb") ok"
