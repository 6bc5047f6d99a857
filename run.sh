#!/usr/bin/env bash
# Installs what is missing, builds Curvix and starts it. Arguments are passed on.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/setup.sh

curvix_install_packages
curvix_build dev

if [ -x build/dev/src/gui/curvix ]; then
  exec build/dev/src/gui/curvix "$@"
fi
# The windows are not built yet: the command-line tool is what there is.
build/dev/src/cli/curvix-cli --help
