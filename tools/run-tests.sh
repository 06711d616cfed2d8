#!/usr/bin/env bash
# Builds the program and its tests and runs the whole test suite. On a machine without a display it
# starts Xvfb for the tests that open windows.
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/install-deps.sh

build="${BUILD_DIR:-build}"
cmake -S . -B "$build" -G Ninja -DVRX50_BUILD_TESTS=ON
cmake --build "$build" --parallel "$(nproc)"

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

cd "$build"
ctest --output-on-failure --timeout 300 --parallel "$(nproc)"
