#!/usr/bin/env bash
# Configures and builds Korvo in build/ (the folder runs as it is): the
# targets named as arguments, everything without any.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/steps.sh
bash scripts/setup.sh
targets=()
for target in "$@"; do targets+=(--target "$target"); done
step "Configuring..." cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
step "Building..." cmake --build build -j"$(nproc)" "${targets[@]}"
