#!/usr/bin/env bash
# Installs what is missing, checks the format, builds with every warning an
# error, and runs every test: the core, widget and window tests (window tests
# on a virtual display when there is none) and the benchmarks once in a short
# mode, while clang-tidy reads every layer; then everything built again with
# clang under AddressSanitizer and UBSan, whose core, service and widget tests
# run, and each fuzzer for a bounded time (VENTOREL_FUZZ_SECONDS, 15 by
# default). On x86-64 the programs are cross-built for 64-bit ARM, whose core
# tests and both programs' first reading run there under qemu-user, and the
# service and core for 32-bit ARM, whose core tests run there too. Last, the
# Debian packages, the service's and the window's, are built (dpkg-buildpackage) and checked, and an
# owner's whole path with this machine's package is walked under a real
# systemd booted in a container. Each configuration is built once.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

# Each step says when it starts, so that a slow run shows where its time went.
step() { printf '== %d:%02d %s\n' $((SECONDS / 60)) $((SECONDS % 60)) "$1"; }
trap 'step "end"' EXIT

step "installing what is missing"

"$repo/scripts/install-deps.sh" --tests
export CMAKE_GENERATOR=Ninja

step "format, Release build, and clang-tidy beside it"
# The house style (.clang-format), before anything is built.
(cd "$repo" && git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format-14 --dry-run -Werror)

cmake -S "$repo" -B "$build" -DCMAKE_BUILD_TYPE=Release -DVENTOREL_WERROR=ON -DVENTOREL_TESTS=ON \
  -DCMAKE_EXPORT_COMPILE_COMMANDS=ON
# The bugprone and performance checks of .clang-tidy on every layer, every
# finding an error: on one core from here on, beside the build and the tests,
# which mostly wait for the engine and the server. It reads no generated file.
tidy_log=$(mktemp)
(cd "$repo" && git ls-files -z 'base/*.cpp' 'station/*.cpp' 'upload/*.cpp' 'relay/*.cpp' 'app/*.cpp' 'service/*.cpp' |
  xargs -0 -n4 clang-tidy-14 -p "$build" --quiet) > "$tidy_log" 2>&1 &
tidy=$!
cmake --build "$build" -j"$(nproc)"
step "Release tests"
(cd "$build" && with_display ctest --output-on-failure -j2)
step "Weston"
# A Wayland desktop: the first reading and the second start under a headless Weston.
(cd "$build" && with_weston ctest --output-on-failure \
  -R '^(UploadEndToEndTest\.FirstReadingIsPostedAboutASecondAfterStart|ProgramStartTest\.ASecondStartOfTheSameFolder.*)$')

step "clang-tidy's end"
if ! wait "$tidy"; then cat "$tidy_log"; exit 1; fi

step "clang, AddressSanitizer and UBSan"
# Every file built with clang, every warning an error. The browser engine's
# own library reports mismatches of its own under the sanitizers: the tests
# that start it (label "browser") stay out of this run.
asan="$repo/build-asan"
CC=clang-14 CXX=clang++-14 cmake -S "$repo" -B "$asan" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVENTOREL_WERROR=ON \
  -DVENTOREL_SANITIZE=ON -DVENTOREL_TESTS=ON
cmake --build "$asan" -j"$(nproc)"
# No OpenGL there: Mesa's software driver, once unloaded, leaves an allocation
# that LeakSanitizer can only call a leak, even as the tests are listed.
(cd "$asan" && QT_XCB_GL_INTEGRATION=none with_display ctest --output-on-failure -j2 -L 'core|service|widgets')

step "fuzzers"
# libFuzzer targets (clang): arbitrary history files, settings files and form
# values, each checked for the properties that must always hold.
fuzz="$repo/build-fuzz"
CC=clang-14 CXX=clang++-14 cmake -S "$repo" -B "$fuzz" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVENTOREL_WERROR=ON \
  -DVENTOREL_FUZZ=ON -DVENTOREL_FUZZ_SECONDS="${VENTOREL_FUZZ_SECONDS:-15}"
cmake --build "$fuzz" -j"$(nproc)" --target fuzz_history fuzz_settings fuzz_form
(cd "$fuzz" && ctest --output-on-failure -j2 -L fuzz)

# 64-bit ARM, where char is unsigned and there is no x87: the core and its
# tests cross-built and run under qemu-user, both programs linked, the
# window program's first reading and direct send posted under qemu-user too,
# and the service's first reading.
# On an ARM machine the steps above already ran there.
if [ "$(dpkg --print-architecture)" = amd64 ]; then
  step "64-bit ARM"
  arm="$repo/build-arm64"
  cmake -S "$repo" -B "$arm" -DCMAKE_TOOLCHAIN_FILE="$repo/cmake/aarch64-linux-gnu.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DVENTOREL_WERROR=ON -DVENTOREL_TESTS=ON
  cmake --build "$arm" -j"$(nproc)" --target ventorel ventorel-service ventorel_core_tests ventorel_window_tests \
    ventorel_service_tests
  # qemu-user cannot start the engine's helper programs, so the engine keeps its
  # page in its own process; nor can a program run itself again, so the tests
  # start as the French user they would otherwise make themselves.
  arm_ctest=(env -u LC_ALL -u LC_NUMERIC -u LC_TIME -u LC_MESSAGES -u LANGUAGE LANG=fr_FR.UTF-8
    ctest --output-on-failure)
  (cd "$arm" && QTWEBENGINE_CHROMIUM_FLAGS=--single-process with_display "${arm_ctest[@]}" -j2 -L core)
  # The first reading and a direct send of the arm64 program, engine included.
  (cd "$arm" && QTWEBENGINE_CHROMIUM_FLAGS=--single-process with_display "${arm_ctest[@]}" \
    -R '^UploadEndToEndTest\.(FirstReadingIsPostedAboutASecondAfterStart|DirectSendWritesTheDataRowsThenPostsTheAccessWord)$')
  # The service's, which has no engine to keep in one process.
  (cd "$arm" && "${arm_ctest[@]}" -R '^Installed/FirstReadingTest\.PostsTheReadingAndTellsSystemdUntilItIsStopped/InItsFolder$')

  # 32-bit ARM (armhf), where only the service is packaged: the service and
  # the core, whose tests run under qemu-user.
  step "32-bit ARM"
  armhf="$repo/build-armhf"
  cmake -S "$repo" -B "$armhf" -DCMAKE_TOOLCHAIN_FILE="$repo/cmake/arm-linux-gnueabihf.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DVENTOREL_WERROR=ON -DVENTOREL_TESTS=ON
  cmake --build "$armhf" -j"$(nproc)" --target ventorel-service ventorel_core_tests ventorel_service_tests
  (cd "$armhf" && "${arm_ctest[@]}" -j2 -L core)
fi

step "packages, and an owner's path under systemd beside them"
# The packages, the service's and the window's, built with dpkg-buildpackage, each checked with
# lintian and each program posting the first reading on its architecture.
# The walk, which mostly waits on systemd, takes this machine's package
# while the others build.
native=$(dpkg --print-architecture)
version=$(dpkg-parsechangelog -l "$repo/debian/changelog" -S Version)
"$repo/scripts/package.sh" "$native"
walk_log=$(mktemp)
# It mounts and boots a container: root's work.
as_root=()
[ "$(id -u)" -eq 0 ] || { as_root=(sudo); sudo -v; }  # any password asked for here, not in the background
"${as_root[@]}" bash "$repo/tests/systemd_walk.sh" "$repo" "$build/packages/ventorel-service_${version}_$native.deb" \
  > "$walk_log" 2>&1 &
walk=$!
package_architectures=("$native")
if [ "$native" = amd64 ]; then
  "$repo/scripts/package.sh" arm64 armhf
  package_architectures+=(arm64 armhf)
fi
walk_status=0
wait "$walk" || walk_status=$?
cat "$walk_log"
bash "$repo/tests/package_test.sh" "$repo" "${package_architectures[@]}"
exit "$walk_status"
