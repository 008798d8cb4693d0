#!/usr/bin/env bash
# Builds Velmora Software Desktop (installing missing Debian packages first) and starts it; the
# program finds its data directory itself (see --help).
set -euo pipefail
top=$(cd "$(dirname "$0")" && pwd)
"$top/tools/ensure-packages.sh" build
cmake -S "$top" -B "$top/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$top/build" --target velmora-desktop
exec "$top/build/app/velmora-desktop" "$@"
