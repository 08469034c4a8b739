#!/usr/bin/env bash
# Installs what is missing, builds in Release, writes a demo setup beside the
# program (ventorel.ini and a history file of a few thousand readings) and
# starts the program, on a virtual display when there is none.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

"$repo/scripts/install-deps.sh"
cmake -S "$repo" -B "$build" -DCMAKE_BUILD_TYPE=Release -DVENTOREL_TESTS=OFF
cmake --build "$build" -j"$(nproc)" --target ventorel ventorel_make_history

"$build/ventorel_make_history" "$build/history.dat" 4000
cat > "$build/ventorel.ini" <<INI
[serveur]
adresse=http://127.0.0.1:8080
fichier=history.dat
codeimport=demo
INI

with_display "$build/ventorel"
