#!/usr/bin/env bash
# Installs what is missing, builds, makes a fresh archive when none exists and
# starts the program.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
install_missing
build
PROGRAM="$BUILD/bin"
ARCHIVE="${MESTOLIX_ARCHIVE:-$HOME/.local/share/Mestolix/Archivio}"
mkdir -p "$ARCHIVE"
if [ ! -f "$ARCHIVE/VorkanaFC.mdb" ] && [ -f "$PROGRAM/VorkanaFC.mdb" ]; then
  cp "$PROGRAM/VorkanaFC.mdb" "$ARCHIVE/VorkanaFC.mdb"
  echo "New archive in $ARCHIVE"
fi
# The archive-folder report templates: new ones arrive, the user's edits stay.
if [ -d "$PROGRAM/archivio" ]; then
  cp -n "$PROGRAM"/archivio/*.rpt "$ARCHIVE"/ 2>/dev/null || true
fi
export MESTOLIX_ARCHIVE="$ARCHIVE"
exec "$PROGRAM/mestolix" "$@"
