#!/usr/bin/env bash
# Builds the program and runs the whole test suite: the device link's tests under ThreadSanitizer,
# the tests of code that reads outside input under AddressSanitizer and UndefinedBehaviorSanitizer
# (CTest label "asan"), a bounded run of each fuzz target, then every test of the normal build. On a
# machine without a display it starts Xvfb for the tests that open windows.
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/install-deps.sh

build="${BUILD_DIR:-build}"
jobs="$(nproc)"

cmake -S . -B "$build" -G Ninja -DVRX50_BUILD_TESTS=ON -DVRX50_WARNINGS_AS_ERRORS=ON
cmake --build "$build" --parallel "$jobs"

echo "== device link tests under ThreadSanitizer"
cmake -S . -B "$build-tsan" -G Ninja -DVRX50_BUILD_TESTS=ON -DVRX50_SANITIZE=thread
cmake --build "$build-tsan" --parallel "$jobs" --target device_tests hid_tests simulated_vrx50_tests \
    vantor_eq_tests vantor_processor_state_tests vantor_plot_source_tests
(cd "$build-tsan" && TSAN_OPTIONS="halt_on_error=1" ctest -L tsan --output-on-failure --timeout 300 --parallel "$jobs")

echo "== tests of code that reads outside input, under AddressSanitizer and UndefinedBehaviorSanitizer"
cmake -S . -B "$build-asan" -G Ninja -DVRX50_BUILD_TESTS=ON -DVRX50_SANITIZE=address,undefined
cmake --build "$build-asan" --parallel "$jobs" --target platform_tests update_tests hid_tests vantor_hostile_input_tests \
    vantor_gui_magic_tests vantor_state_tests vantor_stylesheet_tests vantor_decorator_tests vantor_engine_tests \
    vantor_lookandfeel_tests vantor_value_item_tests vantor_button_item_tests vantor_eq_tests vantor_processor_state_tests vantor_editor_tests \
    vantor_plot_source_tests vantor_plot_view_tests vantor_interactive_item_tests \
    vantor_editor_rows_tests vantor_editor_colour_tests juce_clipboard_tests
(cd "$build-asan" && ASAN_OPTIONS="detect_leaks=1" UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1" \
    ctest -L asan --output-on-failure --timeout 300 --parallel "$jobs")

echo "== fuzz targets"
FUZZ_BUILD_DIR="$build-fuzz" FUZZ_SECONDS="${FUZZ_SECONDS:-30}" bash tools/run-fuzzers.sh

xvfb_pid=""
cleanup() { [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true; }
trap cleanup EXIT

if [ -z "${DISPLAY:-}" ]; then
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
fi

echo "== test suite"
cd "$build"
ctest --output-on-failure --timeout 300 --parallel "$jobs"
