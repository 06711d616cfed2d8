#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a bounded time (FUZZ_SECONDS, default 30).
set -euo pipefail
cd "$(dirname "$0")/.."

build="${FUZZ_BUILD_DIR:-build-fuzz}"
seconds="${FUZZ_SECONDS:-30}"

CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DVRX50_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" --parallel "$(nproc)" --target input_report_fuzzer layout_fuzzer

for fuzzer in input_report_fuzzer layout_fuzzer; do
    corpus="$build/corpus/$fuzzer"
    mkdir -p "$corpus"
    [ "$fuzzer" = layout_fuzzer ] && cp resources/layouts/*.xml "$corpus"/
    echo "fuzzing $fuzzer for ${seconds}s"
    "$build/tests/$fuzzer" -max_total_time="$seconds" -max_len=8192 -print_final_stats=1 \
        -artifact_prefix="$build/" "$corpus"
done
