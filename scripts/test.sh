#!/usr/bin/env bash
# Installs, builds with warnings as errors and runs the whole test suite.
set -euo pipefail
cd "$(dirname "$0")/.."
# A bare X server and a typist for the checks without a window manager, a
# window manager for the same roads under one, a reader of printed PDFs, and
# the print server the print tests run privately (its socket backend comes
# with the package cups).
extra_packages=(xvfb xdotool openbox poppler-utils cups)
source scripts/packages.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAVOLARIA_WERROR=ON
cmake --build build -j"$(nproc)"
ctest --test-dir build --output-on-failure -j"$(nproc)"
