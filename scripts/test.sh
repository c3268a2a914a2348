#!/usr/bin/env bash
# Sets up, builds and runs every test: unit, integration (real engine,
# offscreen) and end to end (the executable under Xvfb with a window manager).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
echo "Testing..."
cd build
ctest --output-on-failure --timeout 300 "$@"
