#!/usr/bin/env bash
# Installs the Debian packages that VELMORA needs to build and test (only those missing), then
# configures and builds it in Release in ./build. Used by run.sh and test.sh.
#   tools/setup.sh [--screenshots]   --screenshots: also what tools/screenshots/ needs (a
#                                    window manager, xdotool, imagemagick, the accessibility
#                                    bus); no build or test needs those, so CI goes without
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(cmake ninja-build g++ pkg-config qt6-base-dev libgl1-mesa-dev libgtest-dev libgmock-dev
          libbenchmark-dev nlohmann-json3-dev libeigen3-dev locales fonts-dejavu-core xvfb xauth
          python3-dev pybind11-dev python3-numpy python3-pytest python3-matplotlib python3-pandas
          python3-mypy python3-nbconvert python3-ipykernel python3-setuptools python3-pip python3-venv
          python3-pybind11 python3-wheel
          qt6-svg-dev libopenblas-dev liblapack-dev pandoc dpkg-dev lintian desktop-file-utils
          libxml2-utils man-db file shared-mime-info libglib2.0-bin clang libclang-rt-14-dev)
# tools/screenshots/shell.sh and a11y.py (xvfb is above): twm or openbox, the keys and
# pictures, the session bus, the accessibility bus and GObject's Atspi for Python.
screenshot_packages=(twm openbox xdotool imagemagick dbus at-spi2-core gir1.2-atspi-2.0 python3-gi)
case "${1:-}" in
  --screenshots) packages+=("${screenshot_packages[@]}") ;;
  "") ;;
  *) echo "usage: tools/setup.sh [--screenshots]" >&2; exit 2 ;;
esac
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing Debian packages: ${missing[*]}"
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
fi

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build --parallel "$(nproc)"
