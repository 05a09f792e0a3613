#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need (only what is missing). The workbook, document
# and database tests check files with openpyxl, python-docx, LibreOffice headless and the sqlite3 tool.
set -euo pipefail
pkgs=(cmake ninja-build g++ clang libclang-rt-dev qt6-base-dev libgl1-mesa-dev libpugixml-dev libjpeg62-turbo-dev
      libfontconfig-dev libgtest-dev libbenchmark-dev pkg-config fonts-dejavu-core
      fonts-dejavu-extra
      libxlsxwriter-dev libzip-dev libfreexl-dev mdbtools-dev libqt6sql6-sqlite
      # Other programs' readers of the files the grid writes (CSV, HTML, XML, PDF, workbooks, documents,
      # databases) and a real X server for drags between windows, used by the tests, with a window manager
      # for the windows' frames, close boxes and work area.
      python3 python3-lxml python3-openpyxl python3-docx libreoffice-calc-nogui libreoffice-writer-nogui
      sqlite3 poppler-utils xvfb xauth xdotool openbox
      # The start-up benchmark reads the X screen.
      libxcb1-dev)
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
