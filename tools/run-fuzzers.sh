#!/usr/bin/env bash
# Builds the libFuzzer targets in the AddressSanitizer tree (tools/configure-tree.sh) and runs each
# for a bounded time (FUZZ_SECONDS, default 30), starting from its committed seeds, all of them at
# once (libFuzzer runs on one core, so the run takes FUZZ_SECONDS on any machine). Prints each
# target's coverage when it starts and when it ends, and fails when a target reports a crash, a leak,
# a time-out or running out of memory.
set -euo pipefail
cd "$(dirname "$0")/.."

build="${FUZZ_BUILD_DIR:-build-asan}"
seconds="${FUZZ_SECONDS:-30}"

bash tools/configure-tree.sh asan "$build" > /dev/null
cmake --build "$build" --parallel "$(nproc)" --target fuzzers

# Undefined behaviour in our code counts as a finding, as memory errors do.
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"

# run_fuzzer NAME MAX_LEN DICTIONARY SEED_FOLDER... (an empty DICTIONARY: none)
run_fuzzer()
{
    local fuzzer="$1" maxLen="$2" dictionary="$3"
    shift 3

    # The corpus grows during the run: it lives in the build folder, so the seeds stay as committed.
    local corpus="$build/corpus/$fuzzer"
    local log="$build/$fuzzer.log"
    rm -rf "$corpus"
    mkdir -p "$corpus"
    for seeds in "$@"; do
        cp "$seeds"/* "$corpus"/
    done

    local options=()
    if [ -n "$dictionary" ]; then
        options+=(-dict="$dictionary")
    fi

    echo "fuzzing $fuzzer for ${seconds}s from $(ls "$corpus" | wc -l) seeds"
    local status=0
    "$build/tests/$fuzzer" -max_total_time="$seconds" -max_len="$maxLen" -timeout=20 -rss_limit_mb=2048 \
        -print_final_stats=1 -artifact_prefix="$build/$fuzzer-" "${options[@]}" "$corpus" > "$log" 2>&1 || status=$?

    local first last
    first=$(grep -m1 -o 'cov: [0-9]*' "$log" || true)
    last=$(grep -o 'cov: [0-9]*' "$log" | tail -n1 || true)
    echo "$fuzzer: coverage at start ${first#cov: }, at end ${last#cov: } ($(ls "$corpus" | wc -l) corpus files)"

    if [ "$status" -ne 0 ] || grep -q -E '^==[0-9]+==ERROR|^SUMMARY: |runtime error:' "$log"; then
        echo "$fuzzer reported a finding (exit status $status); its log is $log:" >&2
        tail -n 60 "$log" >&2
        return 1
    fi
}

# The layout fuzzer's dictionary is made from the engine's identifier table each run, so it follows
# the table.
layoutDictionary="$build/layout_fuzzer.dict"
bash tools/layout-fuzzer-dict.sh > "$layoutDictionary"

# Each target's lines are printed together once it ends.
pids=()
summaries=()
fuzz_in_background()
{
    local summary="$build/$1.summary"
    summaries+=("$summary")
    run_fuzzer "$@" > "$summary" 2>&1 &
    pids+=($!)
}

fuzz_in_background input_report_fuzzer 128 "" tests/device/fuzz-seeds
fuzz_in_background layout_fuzzer 65536 "$layoutDictionary" tests/modules/vantor_gui_magic/fuzz-seeds resources/layouts
fuzz_in_background state_fuzzer 65536 "" tests/modules/vantor_gui_magic/state-fuzz-seeds

failed=0
for i in "${!pids[@]}"; do
    wait "${pids[$i]}" || failed=1
    cat "${summaries[$i]}"
done
exit "$failed"
