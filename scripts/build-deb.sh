#!/usr/bin/env bash
# Builds the Debian package as a Debian packager does, with dpkg-buildpackage -us -uc -b, in a
# copy of the sources (without Git's data and build folders) below FOLDER (build/deb unless
# named), where quintrel_<version>_<arch>.deb then stands; with -S, the source package instead
# (quintrel_<version>.dsc and its tarball). SOURCE_DATE_EPOCH, unless given, is the last
# commit's time, so that two builds of one commit give the same bytes.
# Usage: scripts/build-deb.sh [FOLDER] [dpkg-buildpackage options, such as -a arm64 or -S]
set -euo pipefail
cd "$(dirname "$0")/.."
out=$(realpath -m "${1:-build/deb}")
shift || true
if [ -z "${SOURCE_DATE_EPOCH:-}" ] && git rev-parse --git-dir >/dev/null 2>&1; then
  SOURCE_DATE_EPOCH=$(git log -1 --format=%ct)
  export SOURCE_DATE_EPOCH
fi
rm -rf "$out" && mkdir -p "$out/quintrel"
tar --exclude=./.git --exclude='./build*' --exclude=./obj-\* -cf - . | tar -xf - -C "$out/quintrel"
what=-b
for option in "$@"; do
  [ "$option" != -S ] || what=
done
if ! (cd "$out/quintrel" && dpkg-buildpackage -us -uc ${what:+"$what"} "$@") >"$out/build.log" 2>&1; then
  tail -n 40 "$out/build.log" >&2
  echo "dpkg-buildpackage failed; the whole log: $out/build.log" >&2
  exit 1
fi
find "$out" -maxdepth 1 \( -name '*.deb' -o -name '*.dsc' \)
