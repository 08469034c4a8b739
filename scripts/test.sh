#!/usr/bin/env bash
# Installs what is missing, builds with every warning an error, and runs every
# test: the core, widget and window tests (window tests on a virtual display
# when there is none) and the benchmarks once in a short mode; then the core
# and widget tests again under AddressSanitizer and UBSan, and each fuzzer for
# a bounded time (VENTOREL_FUZZ_SECONDS, 15 by default).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

"$repo/scripts/install-deps.sh" --tests

cmake -S "$repo" -B "$build" -DCMAKE_BUILD_TYPE=Release -DVENTOREL_WERROR=ON -DVENTOREL_TESTS=ON
cmake --build "$build" -j"$(nproc)"
(cd "$build" && with_display ctest --output-on-failure -j2)

# The browser engine's own library reports mismatches of its own under the
# sanitizers: the tests that start it (label "browser") stay out of this run.
asan="$repo/build-asan"
cmake -S "$repo" -B "$asan" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVENTOREL_WERROR=ON -DVENTOREL_SANITIZE=ON
cmake --build "$asan" -j"$(nproc)" --target ventorel_core_tests ventorel_widget_tests
(cd "$asan" && with_display ctest --output-on-failure -j2 -L 'core|widgets')

# libFuzzer targets (clang): arbitrary history files, settings files and form
# values, each checked for the properties that must always hold.
fuzz="$repo/build-fuzz"
CC=clang-14 CXX=clang++-14 cmake -S "$repo" -B "$fuzz" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVENTOREL_WERROR=ON \
  -DVENTOREL_FUZZ=ON -DVENTOREL_FUZZ_SECONDS="${VENTOREL_FUZZ_SECONDS:-15}"
cmake --build "$fuzz" -j"$(nproc)" --target fuzz_history fuzz_settings fuzz_form
(cd "$fuzz" && ctest --output-on-failure -j2 -L fuzz)
