#!/usr/bin/env bash
# Builds the Debian package as a Debian packager does, with dpkg-buildpackage -us -uc -b, in a
# copy of the sources (without Git's data and build folders) below FOLDER (build/deb unless
# named), where quintrel_<version>_<arch>.deb then stands; with -S, the source package instead
# (quintrel_<version>.dsc and its tarball). SOURCE_DATE_EPOCH, unless given, is the last
# commit's time, so that two builds of one commit give the same bytes. FOLDER is replaced only
# when an earlier build made it (its MADE-BY-BUILD-DEB lists what it holds); anything else is
# refused with exit code 2.
# Usage: scripts/build-deb.sh [FOLDER] [dpkg-buildpackage options, such as -a arm64 or -S]
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=scripts/output-folder.sh
source scripts/output-folder.sh
# The first argument names the folder unless it is one of dpkg-buildpackage's options.
folder=build/deb
if [ $# -gt 0 ] && [[ $1 != -* ]]; then
  folder=$1
  shift
fi
out=$(realpath -m -- "$folder")
made_list=MADE-BY-BUILD-DEB
refuse_unless_replaceable build-deb.sh "$out" "$made_list" cat "$PWD"
if [ -z "${SOURCE_DATE_EPOCH:-}" ] && git rev-parse --git-dir >/dev/null 2>&1; then
  SOURCE_DATE_EPOCH=$(git log -1 --format=%ct)
  export SOURCE_DATE_EPOCH
fi
rm -rf "$out" && mkdir -p "$out/quintrel"
echo quintrel >"$out/$made_list"
tar --exclude=./.git --exclude='./build*' --exclude=./obj-\* --exclude=./dist -cf - . |
  tar -xf - -C "$out/quintrel"
what=-b
for option in "$@"; do
  [ "$option" != -S ] || what=
done
status=0
(cd "$out/quintrel" && dpkg-buildpackage -us -uc ${what:+"$what"} "$@") >"$out/build.log" 2>&1 ||
  status=$?
find "$out" -mindepth 1 -maxdepth 1 ! -name "$made_list" -printf '%P\n' | LC_ALL=C sort >"$out/$made_list"
if [ "$status" != 0 ]; then
  tail -n 40 "$out/build.log" >&2
  echo "dpkg-buildpackage failed; the whole log: $out/build.log" >&2
  exit 1
fi
find "$out" -maxdepth 1 \( -name '*.deb' -o -name '*.dsc' \)
