# Shared by run.sh and test.sh: install what is missing, configure, build.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${MESTOLIX_BUILD_DIR:-$ROOT/build}"

PACKAGES=(build-essential cmake ninja-build pkg-config qt6-base-dev libgl-dev
          libsqlcipher-dev sqlcipher libssl-dev libzip-dev libbenchmark-dev xdg-utils
          poppler-utils ccache fonts-dejavu-core qt6-translations-l10n
          xvfb xauth)

install_missing() {
  local missing=()
  for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    # (the names come from the fixed list above: nothing to quote)
    as_root "export DEBIAN_FRONTEND=noninteractive; apt-get update -q && apt-get install -y -q --no-install-recommends ${missing[*]}"
  fi
}

# as_root <command line>: runs it as root: directly when root already,
# through sudo where it is installed (the user's own password), otherwise
# through su (root's password: a Debian installed with a root password has
# no sudo).
as_root() {
  if [ "$(id -u)" -eq 0 ]; then
    sh -c "$1"
  elif command -v sudo >/dev/null 2>&1; then
    sudo sh -c "$1"
  else
    echo "sudo is not installed: root's password, please (su)"
    su root -c "$1"
  fi
}

# build [cmake options...]: everything, or only the targets $TARGETS names
build() {
  cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release "$@" >/dev/null
  cmake --build "$BUILD" --parallel "$(nproc)" ${TARGETS:+--target $TARGETS}
}
