#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, and nothing
# else: run it as root (or with sudo) once, then build and run the program
# as the cook's own user.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
install_missing
