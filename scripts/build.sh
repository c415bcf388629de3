#!/usr/bin/env bash
# Installs the dependencies, fetches the pinned fonts and builds every target into build/.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
[ -d node_modules/@expo-google-fonts/rubik ] && [ -d node_modules/@expo-google-fonts/roboto-mono ] \
  || npm ci --no-audit --no-fund
export CCACHE_SLOPPINESS=time_macros
# Paths inside the checkout are hashed relative to it, so any clone or work tree reuses the cache.
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1 CCACHE_MAXSIZE=${CCACHE_MAXSIZE:-20G}
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build "$@"
