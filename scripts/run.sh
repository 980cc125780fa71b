#!/usr/bin/env bash
# Installs what is missing, builds the program (not the tests), makes a
# fresh archive when none exists and starts the program (through the same
# start command an installation has).
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
install_missing
# The program and what it needs beside it; the tests are test.sh's.
TARGETS=programma build
exec "$BUILD/mestolix-avvio" "$@"
