#!/usr/bin/env bash
# Installs, builds with warnings as errors and runs the whole test suite.
set -euo pipefail
cd "$(dirname "$0")/.."
# A bare X server and a typist for the checks without a window manager, a
# window manager for the same roads under one, a reader of printed PDFs and
# a reader of the QR code printed on the bill, the
# print server the print tests run privately (its socket backend comes with
# the package cups), the code's layout checker, the package checker with
# dpkg-shlibdeps for the Debian package, and npm, which fetches the SQLCipher
# 4 source the test of the next Debian's engine builds (Debian's own npm
# only where no npm is installed: it conflicts with other Node.js builds).
extra_packages=(xvfb xdotool openbox poppler-utils zbar-tools cups clang-format lintian dpkg-dev python3)
command -v npm > /dev/null || extra_packages+=(npm)
source scripts/packages.sh
# One layout for the code, the one .clang-format gives (checked in a clone).
if git rev-parse --git-dir > /dev/null 2>&1; then
  git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run --Werror
fi
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAVOLARIA_WERROR=ON
cmake --build build -j"$(nproc)"
ctest --test-dir build --output-on-failure -j"$(nproc)"
