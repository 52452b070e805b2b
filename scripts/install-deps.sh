#!/usr/bin/env bash
# Installs every Debian package the project needs. Safe to run again: packages already present are skipped.
#   ./scripts/install-deps.sh            what the build, the tests and scripts/format.sh need
#   ./scripts/install-deps.sh --fuzz     and clang with libFuzzer's runtime, for scripts/fuzz.sh
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  qt6-base-dev libgl-dev
  libcurl4-openssl-dev libpugixml-dev libsqlite3-dev libssl-dev
  libgtest-dev libgmock-dev libcpp-httplib-dev libbenchmark-dev
  libjpeg62-turbo-dev fonts-wqy-microhei sqlite3
  # The real-window test: an X server of its own, a key sent to the window, a dump of the screen.
  xvfb xdotool x11-apps
  # scripts/format.sh: the formatting the sources are kept in.
  clang-format
  # The ini tests' disk whose file system reserves no room (mkfs.ext2).
  e2fsprogs
  # scripts/read-log.py: the reader of the debug log that the demo and the README name.
  python3
)
case "${1:-}" in
  "") ;;
  --fuzz) packages+=(clang libclang-rt-dev) ;;
  *)
    echo "usage: $0 [--fuzz]" >&2
    exit 2
    ;;
esac

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
