#!/usr/bin/env bash
# The start as a user sees it: builds the program and bench_avvio, installs
# them into a private folder, starts a private X server (Xvfb) and launches
# the installed `mestolix` command (the one the desktop entry runs) on it
# again and again: the median times from the launch to the splash drawn and
# to the main window enabled (BM_AvvioSottoX). Aims: splash within 0.2 s,
# frame within 2.3 s. Extra arguments go to the benchmark (for example
# --benchmark_repetitions=3). Pin it with taskset on a busy machine.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${MESTOLIX_BUILD_DIR:-$ROOT/build}"
command -v Xvfb >/dev/null || { echo "Xvfb is missing (apt-get install xvfb)" >&2; exit 1; }
cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DMESTOLIX_BENCH=ON >/dev/null
cmake --build "$BUILD" --parallel "${MESTOLIX_JOBS:-4}" --target mestolix bench_avvio manuali jettext
PREFIX="$(mktemp -d)"
trap 'rm -rf "$PREFIX"' EXIT
cmake --install "$BUILD" --prefix "$PREFIX" >/dev/null
NUM=90
while [ -e "/tmp/.X$NUM-lock" ] || [ -e "/tmp/.X11-unix/X$NUM" ]; do NUM=$((NUM + 1)); done
Xvfb ":$NUM" -nolisten tcp -screen 0 1024x720x24 2>/dev/null &
XPID=$!
trap 'kill "$XPID" 2>/dev/null || true; rm -rf "$PREFIX"' EXIT
for _ in $(seq 100); do [ -e "/tmp/.X11-unix/X$NUM" ] && break; sleep 0.05; done
DISPLAY=":$NUM" MESTOLIX_PROGRAMMA_MISURATO="$PREFIX/bin/mestolix" "$BUILD/bench/app/bench_avvio" --benchmark_filter=BM_AvvioSottoX "$@"
