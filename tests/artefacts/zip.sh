#!/bin/sh
# The Windows program's .zip, as cpack packs it in the build folder:
#   pack       packs it, and unpacks it into the build folder's unpacked/, as a user would
#   files      it holds the programs, the manual, the licence, the notices and the batch file
#   texts      every line of its texts ends in CR LF
#   resources  each program carries a version resource (type 16) and a manifest (24)
# Usage: zip.sh pack|files|texts|resources BUILD_FOLDER ZIP_NAME
set -eu
what=$1 build=$2 zip=$3
unpacked=$build/unpacked
fail() {
  echo "FAILED: $*" >&2
  exit 1
}
case $what in
  pack)
    (cd "$build" && cpack >/dev/null)
    rm -rf "$unpacked" && mkdir -p "$unpacked"
    unzip -q "$build/$zip" -d "$unpacked"
    echo "packed and unpacked: $zip"
    ;;
  files)
    held=$(cd "$unpacked" && LC_ALL=C ls | tr '\n' ' ')
    [ "$held" = "LICENSE.txt README-Windows.txt THIRD-PARTY-NOTICES.txt quintrel-each.bat quintrel-each.exe quintrel-each.html quintrel.exe quintrel.html " ] ||
      fail "the .zip holds: $held"
    echo "the .zip holds: $held"
    ;;
  texts)
    for text in LICENSE.txt README-Windows.txt THIRD-PARTY-NOTICES.txt quintrel-each.bat; do
      # Every line ends in CR LF: no LF stands without its CR.
      ! grep -q "$(printf '[^\r]$')" "$unpacked/$text" || fail "$text has a line without CR LF"
    done
    echo "every text in the .zip ends its lines in CR LF"
    ;;
  resources)
    for exe in quintrel.exe quintrel-each.exe; do
      resources=$(x86_64-w64-mingw32-objdump -p "$unpacked/$exe" |
        sed -n '/The .rsrc Resource Directory/,$p' |
        grep -oE '^0[0-9a-f]{2}   Entry: ID: 0x0000[0-9a-f]{2}')
      echo "$resources" | grep -q 'ID: 0x000010' && echo "$resources" | grep -q 'ID: 0x000018' ||
        fail "$exe lacks its version resource or its manifest: $resources"
    done
    echo "both programs carry a version resource and a manifest"
    ;;
  *) fail "unknown check $what" ;;
esac
