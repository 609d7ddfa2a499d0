#!/usr/bin/env bash
# Sets up the machine, builds Memoral and starts it. Arguments go to the program
# (the word "start" starts a quiz at once).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bash "$top/scripts/setup.sh"
cmake -S "$top" -B "$top/build/release" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DMEMORAL_TESTS=OFF -DMEMORAL_BENCH=OFF >/dev/null
cmake --build "$top/build/release" --target memoral
exec "$top/build/release/app/memoral" "$@"
