# Shared by ./test and ./run: installs the Debian packages the build needs
# when they are missing, then configures and builds one build folder.
set -euo pipefail

QUELBO_PACKAGES=(
  build-essential cmake ninja-build pkg-config ccache lld
  libgtest-dev libgmock-dev libbenchmark-dev
  libfreetype-dev libfontconfig-dev libharfbuzz-dev libfribidi-dev libicu-dev fonts-dejavu-core fonts-wqy-microhei fonts-symbola fonts-noto-core fonts-noto-color-emoji libstb-dev libsdl2-dev libx11-dev libpugixml-dev
  libsndfile1-dev libmpg123-dev libsamplerate0-dev libcurl4-openssl-dev
  libavformat-dev libavcodec-dev libswscale-dev
  libsoundtouch-dev
  unicode-data unicode-cldr-core
  libespeak-ng-dev espeak-ng-data
  xvfb xdotool
  clang-format
  python3
)

install_missing_packages() {
  local missing=()
  for p in "${QUELBO_PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed"; then
      missing+=("$p")
    fi
  done
  if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    local sudo=""
    if [ "$(id -u)" != 0 ]; then sudo="sudo"; fi
    $sudo apt-get update
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
  fi
}

# QUELBO_JOBS caps the parallel jobs when several builds share a machine.
jobs() {
  echo "${QUELBO_JOBS:-$(nproc 2>/dev/null || echo 2)}"
}

# configure_and_build BUILD_DIR [cmake options...]
configure_and_build() {
  local dir="$1"; shift
  export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/quelbo-ccache}"
  # Hits across clones of the tree: paths are made relative to it.
  export CCACHE_BASEDIR="$ROOT_DIR"
  # The build folder is not part of an object's identity, so clones share hits.
  export CCACHE_NOHASHDIR=1
  # The test programs share a precompiled header, which ccache takes only so.
  export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
  cmake -S "$ROOT_DIR" -B "$dir" -G Ninja "$@"
  cmake --build "$dir" -j "$(jobs)"
}
