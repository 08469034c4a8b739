#!/usr/bin/env bash
# Installs what is missing, builds with every warning an error, and runs every
# test (window tests on a virtual display when there is none) and the
# benchmarks once in a short mode.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

"$repo/scripts/install-deps.sh"
cmake -S "$repo" -B "$build" -DCMAKE_BUILD_TYPE=Release -DVENTOREL_WERROR=ON
cmake --build "$build" -j"$(nproc)"
cd "$build"
with_display ctest --output-on-failure -j2
