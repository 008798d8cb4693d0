#!/usr/bin/env bash
# Fetches the land outline the world maps are drawn from, the npm package world-atlas
# (Natural Earth, public domain), into a cache folder; only when it is not there yet.
#   fetch-map-data.sh <cache-dir>     leaves <cache-dir>/node_modules/world-atlas/land-50m.json
set -euo pipefail
version=2.0.2
cache=${1:?usage: $0 <cache-dir>}
target="$cache/node_modules/world-atlas/land-50m.json"
[[ -f $target ]] && grep -q "\"version\": \"$version\"" "$cache/node_modules/world-atlas/package.json" && exit 0
if ! command -v npm >/dev/null 2>&1; then
  echo "npm is needed to fetch the map data: apt-get install npm" >&2
  exit 1
fi
mkdir -p "$cache"
npm install --prefix "$cache" --no-save --no-package-lock --no-audit --no-fund "world-atlas@$version" >&2
[[ -f $target ]]
