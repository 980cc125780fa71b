#!/usr/bin/env bash
# Builds every library with all of its sources in one batch (in build-batches,
# or MESTOLIX_BATCH_BUILD_DIR): a file-local name two sources of a library
# share, or a using-directive that reaches another source, fails here instead
# of waiting for the day a new source moves the batches' borders.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
BUILD="${MESTOLIX_BATCH_BUILD_DIR:-$ROOT/build-batches}"
install_missing
cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DMESTOLIX_UNITY=ON \
      -DMESTOLIX_UNITY_BATCH=0 -DMESTOLIX_BENCH=OFF >/dev/null
# The program links every library.
cmake --build "$BUILD" --parallel "$(nproc)" --target mestolix
