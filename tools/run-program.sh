#!/usr/bin/env bash
# Installs what is missing, builds the program (optimised) and starts build/bin/configurator.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DCFG_TESTS=OFF
cmake --build build --target configurator
exec build/bin/configurator
