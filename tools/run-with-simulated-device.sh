#!/usr/bin/env bash
# Runs the program against the simulated VRX50 microphone instead of a real one: builds the program and
# the stand-in libhidapi-hidraw.so.0 when needed and points the dynamic loader at the stand-in.
# Arguments go to the program. Environment, all optional:
#   VRX50_SIM_DEVICES  devices plugged in at start (default 1)
#   VRX50_SIM_LOG      file that receives one line per report the program writes (default: under the
#                      build folder, emptied at each start; its name is printed on stderr)
#   VRX50_SIM_CONTROL  file polled by the simulator: "unplug" pulls the devices, "plug" plugs them back
#   VRX50_SIM_WRITE_STALL_MS  every report written stalls this long (a device that takes no reports)
#   VRX50_SIM_WRITE_FAILS     1: a stalled write then fails, as the kernel's write time-out does
#   BUILD_DIR          build folder (default build)
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/install-deps.sh

build="${BUILD_DIR:-build}"
# Configured as the other commands configure it (the stand-in library comes with the tests), so that
# none of them throws this tree's cache away.
if ! grep -qs '^VRX50_BUILD_TESTS:BOOL=ON' "$build/CMakeCache.txt"; then
    bash tools/configure-tree.sh normal "$build"
fi
cmake --build "$build" --parallel "$(nproc)" --target vrx50 simulated_vrx50_shared

program="$(ls -t "$build"/app/vrx50_artefacts/*/vrx50 2>/dev/null | head -n 1)"
if [ -z "$program" ]; then
    echo "run-with-simulated-device: no program found under $build/app/vrx50_artefacts" >&2
    exit 1
fi

library_dir="$(cd "$build/simulated-hidapi" && pwd)"
if [ -z "${VRX50_SIM_LOG:-}" ]; then
    VRX50_SIM_LOG="$(cd "$build" && pwd)/simulated-device-writes.log"
    : > "$VRX50_SIM_LOG"
fi
export VRX50_SIM_LOG
echo "run-with-simulated-device: reports written to the device are logged in $VRX50_SIM_LOG" >&2

export LD_LIBRARY_PATH="$library_dir${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}"
exec "$program" "$@"
