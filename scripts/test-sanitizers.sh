#!/usr/bin/env bash
# Builds with AddressSanitizer and UndefinedBehaviorSanitizer in a build
# folder of its own (build-sanitizers, or MESTOLIX_SANITIZER_BUILD_DIR) and
# runs every test; a test stops at the first fault either finds.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
BUILD="${MESTOLIX_SANITIZER_BUILD_DIR:-$ROOT/build-sanitizers}"
install_missing
# (the headers compiled on their own are the plain build's check: nothing of
# them runs here)
cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DMESTOLIX_SANITIZERS=ON \
      -DMESTOLIX_BENCH=OFF -DMESTOLIX_CONTROLLO_INTESTAZIONI=OFF >/dev/null
cmake --build "$BUILD" --parallel "${MESTOLIX_JOBS:-$(nproc)}"
cd "$BUILD"
# Qt keeps some allocations to the end of the program on purpose: leaks are
# not what this run looks for.
export ASAN_OPTIONS="detect_leaks=0:abort_on_error=1:${ASAN_OPTIONS:-}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:${UBSAN_OPTIONS:-}"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel "${MESTOLIX_JOBS:-$(nproc)}" "$@"
