#!/usr/bin/env bash
# Installs what is missing, builds, makes a fresh archive when none exists and
# starts the program (through the same start command an installation has).
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
install_missing
build
exec "$BUILD/mestolix-avvio" "$@"
