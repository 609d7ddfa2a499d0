#!/usr/bin/env bash
# Builds the fuzzers with clang (libFuzzer + ASan + UBSan) and runs each for a few seconds:
# the text cipher, the question file reader (and its fast path against the libxml2 reader,
# and the reader against a walk over libxml2's tree), the settings file decoder, the table
# import, the KVTML reader and the reader of Anki's text export.
# Usage: scripts/fuzz.sh [build folder, default build-fuzz]
# Exits non-zero when a fuzzer finds a crash. Without clang++ it skips (exit 0), except in CI
# (CI=true), where a missing tool fails the run.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-build-fuzz}"
seconds="${FUZZ_SECONDS:-5}"

if ! command -v clang++ >/dev/null 2>&1; then
    if [ "${CI:-}" = true ]; then
        echo "fuzz.sh: FAILED: clang++ not found (MEMORAL_WITH_CLANG=1 scripts/setup.sh installs it)"
        exit 1
    fi
    echo "fuzz.sh: clang++ not found, fuzzing skipped"
    exit 0
fi

generator=()
if [ ! -f "$build/CMakeCache.txt" ] && command -v ninja >/dev/null 2>&1; then
    generator=(-G Ninja)
fi

cmake -S "$root" -B "$build" "${generator[@]}" \
    -DCMAKE_CXX_COMPILER=clang++ -DMEMORAL_FUZZ=ON -DMEMORAL_TESTS=OFF -DMEMORAL_BENCH=OFF
cmake --build "$build" -j "$(nproc)" --target memoral_cipher_fuzz memoral_reader_fuzz \
    memoral_fastpath_fuzz memoral_treewalk_fuzz memoral_settings_fuzz memoral_table_fuzz \
    memoral_kvtml_fuzz memoral_ankitext_fuzz memoral_fuzz_seeds

# Seeds are written afresh by the program's own writers, so they follow the current format.
seeds="$build/fuzz-seeds"
rm -rf "$seeds"
"$build/fuzz/memoral_fuzz_seeds" "$seeds"

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"

# Each corpus stays in the build folder, so later runs start from what earlier ones found;
# crash files land there too. Seed folders after the corpus are read, never written.
run() {
    local name="$1"
    shift
    local corpus="$build/fuzz-corpus/$name"
    mkdir -p "$corpus"
    echo "fuzz.sh: $name, ${seconds}s"
    "$build/fuzz/memoral_${name}_fuzz" -max_total_time="$seconds" -print_final_stats=1 \
        -artifact_prefix="$build/$name-" "$@" "$corpus" ${extra_corpus:-}
}

extra_corpus="" run cipher
extra_corpus="$seeds/reader" run reader -dict="$root/fuzz/questionfile.dict"
extra_corpus="$seeds/reader" run fastpath -dict="$root/fuzz/questionfile.dict"
extra_corpus="$seeds/reader" run treewalk -dict="$root/fuzz/questionfile.dict"
extra_corpus="$seeds/settings" run settings
extra_corpus="$seeds/table" run table
extra_corpus="$seeds/kvtml" run kvtml
extra_corpus="$seeds/ankitext" run ankitext
