#!/usr/bin/env bash
# Configures a build tree: tools/configure-tree.sh normal|asan|tsan FOLDER [CMAKE OPTION...]
#   normal: the program, the test suite and the benchmarks, at -O2.
#   asan:   AddressSanitizer with UndefinedBehaviorSanitizer; it also holds the libFuzzer targets.
#   tsan:   ThreadSanitizer.
# Every tree is built with clang, with line tables only for debug information: backtraces and
# sanitizer reports need function names and lines, not a debugger's whole view, and the JUCE headers
# are compiled once per tree as precompiled headers. The sanitizer trees are built at -O1; each builds the
# test programs of its label with the target tests_asan or tests_tsan, and runs them with
# `ctest -L asan` or `ctest -L tsan`.
set -euo pipefail

usage() { echo "usage: $0 normal|asan|tsan FOLDER [CMAKE OPTION...]" >&2; exit 2; }

kind="${1:-}"
folder="${2:-}"
[ -n "$folder" ] || usage
shift 2

case "$kind" in
    normal) flags="-O2 -g1 -DNDEBUG" options=() ;;
    asan) flags="-O1 -g1 -DNDEBUG" options=(-DVRX50_SANITIZE=address,undefined -DVRX50_FUZZ=ON) ;;
    tsan) flags="-O1 -g1 -DNDEBUG" options=(-DVRX50_SANITIZE=thread) ;;
    *) usage ;;
esac

cmake -S "$(dirname "$0")/.." -B "$folder" -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DVRX50_BUILD_TESTS=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    "-DCMAKE_C_FLAGS_RELWITHDEBINFO=$flags" "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=$flags" "${options[@]}" "$@"
