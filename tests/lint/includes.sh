#!/usr/bin/env bash
# A quoted include searches the including file's own folder first: one that climbs ("../") or
# that is found beside its file under src/ would reach a header past the layers' include roots,
# from which each names its layer ("platform/os/...", "scan/..."). The resource compiler finds
# what a .rc file includes beside it, so only C++ sources are held to it.
# Usage: includes.sh SOURCE_FOLDER
set -euo pipefail
cd "$1"
climbing=$(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"\.\./' src tests fuzz bench || true)
if [ -n "$climbing" ]; then
  echo "an include climbs out of its folder: $climbing" >&2
  exit 1
fi
beside=""
while IFS=: read -r file number include; do
  name=$(sed -E 's/^[^"]*"([^"]+)".*/\1/' <<<"$include")
  [ ! -e "$(dirname "$file")/$name" ] || beside+="$file:$number:$include"$'\n'
done < <(grep -rnE --include='*.cpp' --include='*.h' '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' src)
if [ -n "$beside" ]; then
  echo "an include is found beside its file, past the layers' roots: $beside" >&2
  exit 1
fi
echo "includes: none climbs, none under src/ is found beside its file"
