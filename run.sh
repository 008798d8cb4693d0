#!/usr/bin/env bash
# Builds Velmora Software Desktop (installing missing Debian packages first) and starts it in
# its data directory, where it keeps velds0.set and velds0.tnf.
set -euo pipefail
top=$(cd "$(dirname "$0")" && pwd)
"$top/tools/ensure-packages.sh" build
cmake -S "$top" -B "$top/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$top/build" --target velmora-desktop
data="${XDG_DATA_HOME:-$HOME/.local/share}/velmora"
mkdir -p "$data"
cd "$data"
exec "$top/build/app/velmora-desktop" "$@"
