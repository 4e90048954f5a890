#!/usr/bin/env bash
# Builds Quorvel with AddressSanitizer and UndefinedBehaviorSanitizer (clang) into its own
# build folder and runs the tests there.
#
#   scripts/test-sanitized.sh            the store tests and the GUI tests
#   scripts/test-sanitized.sh --store    the store tests only (what CI runs)
#
# Any report ends the test with an error: undefined behaviour is built without recovery,
# and ASan stops at its first report anyway.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${QUORVEL_ASAN_BUILD_DIR:-$root/build-asan}"
storeOnly=0
if [ "${1:-}" = "--store" ]; then
    storeOnly=1
    shift
fi

"$root/scripts/setup.sh"
if [ ! -f "$build/build.ninja" ]; then
    CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja \
        -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORVEL_SANITIZE=ON -DQUORVEL_BUILD_BENCH=OFF
fi

# The store tests run with leak detection: nothing of Qt's runs there but QtCore objects.
export ASAN_OPTIONS="detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

if [ "$storeOnly" -eq 1 ]; then
    cmake --build "$build" -j2 --target store_tests
    exec "$build/tests/store/store_tests" "$@"
fi

cmake --build "$build" -j2
export QT_QPA_PLATFORM=offscreen
# The web engine's browser side runs inside the test process. Chromium, libudev and
# fontconfig leave objects made once per process (the default profile and its tree, device
# monitors, font caches) unfreed at exit; LeakSanitizer cannot tell those from ours by a
# library alone, as every leak's stack passes through Qt. Leak detection is off there.
# Chromium inside libQt6WebEngineCore frees some of its own objects through a base class with
# a smaller size (new-delete-type-mismatch, every stack frame in that library). ASan cannot
# suppress that check per library, so it is off for the GUI tests; the store tests keep it.
export ASAN_OPTIONS="detect_leaks=0:new_delete_type_mismatch=0:strict_string_checks=1:check_initialization_order=1"
ctest --test-dir "$build" --output-on-failure -j2 "$@"
