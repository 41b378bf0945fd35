#!/usr/bin/env bash
# Installs what is missing, builds, prepares the configuration (~/.config/tavolaria)
# and the data folder (~/.local/share/tavolaria) on first use and starts Tavolaria.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$(nproc)" --target tavolaria tavolaria-setup impress
./build/bin/tavolaria-setup
exec ./build/bin/tavolaria
