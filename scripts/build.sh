#!/usr/bin/env bash
# Installs the dependencies, fetches the pinned fonts and builds every target into build/.
# PLIM_BUILD_DIR, PLIM_BUILD_TYPE and PLIM_SANITIZE choose another build folder, configuration
# and sanitizers (scripts/test.sh uses them for its sanitizer builds).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
[ -d node_modules/@expo-google-fonts/rubik ] && [ -d node_modules/@expo-google-fonts/roboto-mono ] \
  || npm ci --no-audit --no-fund
export CCACHE_SLOPPINESS=time_macros
# Paths inside the checkout are hashed relative to it, so any clone or work tree reuses the cache.
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1 CCACHE_MAXSIZE=${CCACHE_MAXSIZE:-20G}
build_dir=${PLIM_BUILD_DIR:-build}
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE="${PLIM_BUILD_TYPE:-Release}" \
  -DPLIM_SANITIZE="${PLIM_SANITIZE:-}"
cmake --build "$build_dir" "$@"
