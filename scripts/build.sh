#!/usr/bin/env bash
# Configures and builds into build/ (override with BUILD_DIR).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$here/build}
export CCACHE_DIR=${CCACHE_DIR:-$HOME/.cache/velmo-ccache}
# Paths relative to the checkout, so that several checkouts share cached objects.
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$here}
export CCACHE_NOHASHDIR=${CCACHE_NOHASHDIR:-1}
# The test programs share a precompiled header; ccache caches what is compiled
# with one only when told to (its own manual's settings for them).
export CCACHE_SLOPPINESS=${CCACHE_SLOPPINESS:-pch_defines,time_macros,include_file_mtime,include_file_ctime}
# A developer's build compiles through ccache and links with gold (setup
# installs both); the project leaves them off unless asked, as for a package.
dev_tools=(-DVELMO_USE_CCACHE=ON -DVELMO_USE_GOLD=ON)
if [[ ! -f "$build/build.ninja" ]]; then
  cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${dev_tools[@]}"
elif ! grep -qx 'VELMO_USE_CCACHE:BOOL=ON' "$build/CMakeCache.txt" \
    || ! grep -qx 'VELMO_USE_GOLD:BOOL=ON' "$build/CMakeCache.txt"; then
  cmake "${dev_tools[@]}" "$build" >/dev/null
fi
cmake --build "$build" -j"${BUILD_JOBS:-$(nproc)}"
