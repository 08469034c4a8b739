#!/usr/bin/env bash
# Builds the cell-text code for x86-64 and, statically, for 64-bit ARM, runs
# both (the ARM one under qemu-user) and compares what they print.
#   arm_selfcheck.sh SOURCE_DIR WORK_DIR
set -euo pipefail
source_dir=$1
work=$2
mkdir -p "$work"
sources=("$source_dir/station/cell_texts.cpp" "$source_dir/station/extended_float.cpp"
         "$source_dir/tests/cross/cell_texts_selfcheck.cpp")
flags=(-std=c++20 -O2 -Wall -Wextra -Werror -I "$source_dir")

g++ "${flags[@]}" "${sources[@]}" -o "$work/selfcheck-x86_64"
aarch64-linux-gnu-g++ "${flags[@]}" -static "${sources[@]}" -o "$work/selfcheck-aarch64"

"$work/selfcheck-x86_64" > "$work/x86_64.txt"
qemu-aarch64 "$work/selfcheck-aarch64" > "$work/aarch64.txt"
if ! cmp -s "$work/x86_64.txt" "$work/aarch64.txt"; then
  diff "$work/x86_64.txt" "$work/aarch64.txt" | head -20
  echo "the 64-bit ARM build's texts differ from the x86-64 build's" >&2
  exit 1
fi
echo "$(wc -l < "$work/x86_64.txt") lines the same on x86-64 and 64-bit ARM"
