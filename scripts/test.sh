#!/usr/bin/env bash
# Installs what is missing, builds, runs every test.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
install_missing
# The benchmarks are built too, and each runs once (one iteration) among the
# tests for its own checks, so a change cannot break them unseen.
build -DMESTOLIX_BENCH=ON
cd "$BUILD"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel "$(nproc)" "$@"
