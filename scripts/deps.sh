#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, only when missing.
# Further package names given as arguments are installed the same way.
set -euo pipefail
packages=(
  cmake ninja-build g++ clang-14 libclang-rt-14-dev pkg-config clang-format
  qt6-base-dev libgl-dev libxcb1-dev
  libjpeg62-turbo-dev
  libgtest-dev libgmock-dev libbenchmark-dev mold
  fonts-noto-cjk poppler-utils
  fonts-dejavu-core locales
  qt6-translations-l10n
  "$@"
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
