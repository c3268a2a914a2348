#!/usr/bin/env bash
# Sets up, builds and runs every test: unit, integration (real engine,
# offscreen) and end to end (the executable under Xvfb with a window manager).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
echo "Testing..."
cd build
# Most tests wait on a shell, a display or a server far more than they
# compute: one more at a time than there are cores keeps the cores busy.
ctest --output-on-failure --timeout 300 -j"$(($(nproc) + 1))" "$@"
