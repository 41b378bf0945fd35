#!/usr/bin/env bash
# Installs, builds, prepares the program's folder on first use and starts Tavolaria.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$(nproc)" --target tavolaria tavolaria-setup
./build/bin/tavolaria-setup
exec ./build/bin/tavolaria
