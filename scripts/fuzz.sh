#!/usr/bin/env bash
# Builds the cipher fuzzer with clang (libFuzzer + ASan + UBSan) and runs it for a few
# seconds. Usage: scripts/fuzz.sh [build folder, default build-fuzz]
# Exits non-zero when the fuzzer finds a crash; skips (exit 0) when clang++ is missing.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-build-fuzz}"

if ! command -v clang++ >/dev/null 2>&1; then
    echo "fuzz.sh: clang++ not found, fuzzing skipped"
    exit 0
fi

generator=()
if [ ! -f "$build/CMakeCache.txt" ] && command -v ninja >/dev/null 2>&1; then
    generator=(-G Ninja)
fi

cmake -S "$root" -B "$build" "${generator[@]}" \
    -DCMAKE_CXX_COMPILER=clang++ -DMEMORAL_FUZZ=ON -DMEMORAL_TESTS=OFF -DMEMORAL_BENCH=OFF
cmake --build "$build" --target memoral_cipher_fuzz

# The corpus stays in the build folder, so later runs start from what earlier ones found;
# crash files land there too.
corpus="$build/fuzz-corpus/cipher"
mkdir -p "$corpus"
"$build/protect/memoral_cipher_fuzz" -max_total_time=5 -artifact_prefix="$build/" "$corpus"
