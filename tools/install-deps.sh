#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need (only what is missing).
set -euo pipefail
pkgs=(cmake ninja-build g++ clang libclang-rt-dev qt6-base-dev libgl1-mesa-dev libpugixml-dev libjpeg62-turbo-dev
      libfontconfig-dev libgtest-dev libbenchmark-dev pkg-config fonts-dejavu-core
      fonts-dejavu-extra xvfb xauth)
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
