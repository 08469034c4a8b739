#!/usr/bin/env bash
# Installs what the programs need, builds them in Release, installs it into
# build/demo with a demo setup (ventorel.ini and a history file of a few
# thousand readings), starts the demo receiving server on 127.0.0.1 and then
# the program, on a virtual display when there is none. The server stops when
# the program exits.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

"$repo/scripts/install-deps.sh"
cmake -S "$repo" -B "$build" -DCMAKE_BUILD_TYPE=Release -DVENTOREL_TESTS=OFF
cmake --build "$build" -j"$(nproc)" --target ventorel ventorel-service ventorel_make_history
cmake --install "$build" --prefix "$demo"

"$build/ventorel_make_history" "$demo/history.dat" 4000

port_file=$(mktemp)
python3 "$repo/tools/demo_server.py" --port 0 --port-file "$port_file" &
server=$!
trap 'kill $server 2>/dev/null; rm -f "$port_file"' EXIT
for _ in $(seq 100); do [ -s "$port_file" ] && break; sleep 0.1; done
[ -s "$port_file" ] || { echo "the demo server did not start" >&2; exit 1; }

cat > "$demo/ventorel.ini" <<INI
[serveur]
adresse=http://127.0.0.1:$(cat "$port_file")
fichier=history.dat
codeimport=demo
INI

echo "Demo server on http://127.0.0.1:$(cat "$port_file"); starting $demo/ventorel"
with_display "$demo/ventorel"
