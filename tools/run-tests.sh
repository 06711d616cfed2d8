#!/usr/bin/env bash
# Checks the house rules (tools/check-floors.py: the code's includes keep its floors, the engine's
# umbrella header includes every engine header, docs/floors.png is current), builds the program and
# runs the whole test suite: the tests labelled "tsan" under ThreadSanitizer, those labelled "asan"
# under AddressSanitizer and UndefinedBehaviorSanitizer (each tree configured by
# tools/configure-tree.sh and built with the target of its label), a bounded run of each fuzz target,
# then every test of the normal build. On a machine without a display it starts Xvfb for the tests
# that open windows. At the end, also when a phase fails, it prints each phase's wall time.
set -euo pipefail
cd "$(dirname "$0")/.."

build="${BUILD_DIR:-build}"
jobs="$(nproc)"

phaseNames=()
phaseSeconds=()
runStart=$(date +%s)

# phase NAME COMMAND...: runs the command as one timed phase of the run; a failed phase ends the run.
phase()
{
    local name="$1" start status=0
    shift
    echo "== $name"
    start=$(date +%s)
    "$@" || status=$?
    phaseNames+=("$name$([ "$status" -eq 0 ] || echo ", failed")")
    phaseSeconds+=($(( $(date +%s) - start )))
    return "$status"
}

xvfb_pid=""
finish()
{
    local status=$?
    if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
    echo
    echo "== wall time per phase ($jobs jobs)"
    local i
    for i in "${!phaseNames[@]}"; do
        printf '%-44s %5d s\n' "${phaseNames[$i]}" "${phaseSeconds[$i]}"
    done
    printf '%-44s %5d s\n' "whole run$([ "$status" -eq 0 ] || echo ", failed")" $(( $(date +%s) - runStart ))
}
trap finish EXIT

build_normal()
{
    bash tools/configure-tree.sh normal "$build" -DVRX50_WARNINGS_AS_ERRORS=ON
    cmake --build "$build" --parallel "$jobs"
}

# build_sanitizer_tree LABEL: the tree's test programs, and in the asan tree the fuzz targets.
build_sanitizer_tree()
{
    local label="$1" targets=("tests_$1")
    [ "$label" = asan ] && targets+=(fuzzers)
    bash tools/configure-tree.sh "$label" "$build-$label"
    cmake --build "$build-$label" --parallel "$jobs" --target "${targets[@]}"
}

# run_labelled LABEL: the tests of the label in its sanitizer tree; the first report ends a test.
run_labelled()
(
    export TSAN_OPTIONS="halt_on_error=1" ASAN_OPTIONS="detect_leaks=1" UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
    cd "$build-$1"
    ctest -L "$1" --output-on-failure --timeout 300 --parallel "$jobs"
)

start_display()
{
    [ -z "${DISPLAY:-}" ] || return 0
    local n display=""
    for n in $(seq 90 120); do
        [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || { display=":$n"; break; }
    done
    Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb_pid=$!
    export DISPLAY="$display"
    for _ in $(seq 1 50); do
        xdpyinfo >/dev/null 2>&1 && break
        sleep 0.1
    done
}

phase "install packages" bash tools/install-deps.sh
phase "include floors and house rules" python3 tools/check-floors.py
phase "build: normal tree" build_normal
phase "build: tsan tree" build_sanitizer_tree tsan
# The sanitizer trees hold tests that open windows as well (drags, menus, the clipboard).
start_display
phase "tests: tsan" run_labelled tsan
phase "build: asan tree and fuzz targets" build_sanitizer_tree asan
phase "tests: asan" run_labelled asan
phase "fuzz targets" env FUZZ_BUILD_DIR="$build-asan" FUZZ_SECONDS="${FUZZ_SECONDS:-30}" bash tools/run-fuzzers.sh
phase "tests: normal tree" ctest --test-dir "$build" --output-on-failure --timeout 300 --parallel "$jobs"
