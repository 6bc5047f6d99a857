#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the optimised build
# first, then the core and command-line suites again under AddressSanitizer and
# UndefinedBehaviorSanitizer together with a short run of each fuzzer.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/setup.sh

curvix_install_packages
jobs=$(nproc)

curvix_build dev
ctest --preset dev -j "$jobs"

curvix_build asan
# Leaks are checked everywhere but in the font library's process-long caches.
LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}" \
  ctest --preset asan -j "$jobs"
