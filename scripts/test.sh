#!/usr/bin/env bash
# Sets up the machine, builds Memoral with its tests and runs every test with CTest.
#   --sanitize   build and run with AddressSanitizer and UndefinedBehaviorSanitizer
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bash "$top/scripts/setup.sh"
bash "$top/scripts/check-layers.sh"

folder="$top/build/test"
options=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
if [[ "${1:-}" == "--sanitize" ]]; then
  folder="$top/build/sanitize"
  options=(-DCMAKE_BUILD_TYPE=Debug -DMEMORAL_SANITIZE=ON)
  export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1"
  export LSAN_OPTIONS="suppressions=$top/scripts/lsan.supp:print_suppressions=0"
  export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
fi
cmake -S "$top" -B "$folder" -G Ninja "${options[@]}" >/dev/null
cmake --build "$folder" -j "$(nproc)"
cd "$folder"
ctest --output-on-failure -j "$(nproc)" --timeout 300
