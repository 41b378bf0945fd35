#!/usr/bin/env bash
# Builds the Debian package: build/tavolaria_<version>_amd64.deb.
set -euo pipefail
cd "$(dirname "$0")/.."
# dpkg-shlibdeps finds the package's library dependencies.
extra_packages=(dpkg-dev)
source scripts/packages.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$(nproc)"
(cd build && cpack -G DEB)
