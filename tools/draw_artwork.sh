#!/usr/bin/env bash
# Redraws every image listed in tools/artwork/artwork.txt into
# resources/theme_default/, and the program's icons of tools/artwork/icons.txt
# into packaging/icons/. The images are our own, drawn by tools/artwork/drawart.cpp.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$here/build}
"$here/scripts/build.sh" >/dev/null
cmake --build "$build" --target velmo_drawart
QT_QPA_PLATFORM=offscreen "$build/tools/velmo_drawart" "$here/tools/artwork/artwork.txt" "$here/resources/theme_default"
QT_QPA_PLATFORM=offscreen "$build/tools/velmo_drawart" "$here/tools/artwork/icons.txt" "$here/packaging/icons"
