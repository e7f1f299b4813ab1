#!/usr/bin/env bash
# Makes a release of the commit checked out, into FOLDER (dist/ unless named): the .deb for amd64
# and arm64, the Windows program's .zip for i686 and x86-64, a tarball of the static Linux
# program for x86-64 and aarch64, the source as `git archive` gives it, and SHA256SUMS over them.
# Everything is built from that source tarball, unpacked in a scratch folder, and every time in
# the artefacts is the commit's (SOURCE_DATE_EPOCH): two releases of one commit give the same
# bytes wherever and whenever they are made. A tree with uncommitted changes, or whose versions
# disagree, is refused with exit code 2; a missing tool is named with its Debian package; a
# release that fails leaves FOLDER as it was.
# Usage: scripts/release.sh [FOLDER]
set -euo pipefail
cd "$(dirname "$0")/.."
out=$(realpath -m "${1:-dist}")
refuse() {
  echo "release: $*" >&2
  exit 2
}

for tool in git:git cmake:cmake make:make gzip:gzip sha256sum:coreutils mandoc:mandoc \
  dpkg-buildpackage:dpkg-dev dh:debhelper g++:g++ aarch64-linux-gnu-g++:g++-aarch64-linux-gnu \
  i686-w64-mingw32-g++-posix:g++-mingw-w64-i686-posix \
  x86_64-w64-mingw32-g++-posix:g++-mingw-w64-x86-64-posix; do
  command -v "${tool%%:*}" >/dev/null || refuse "${tool%%:*} is missing (Debian: ${tool#*:})"
done

# The version comes from CMake's project(); the changelog must name the same.
version=$(sed -n 's/^project(quintrel VERSION \([^ )]*\).*/\1/p' CMakeLists.txt)
changelog_version=$(sed -n '1s/^quintrel (\(.*\)).*/\1/p' debian/changelog)
[ -n "$version" ] && [ "$version" = "$changelog_version" ] ||
  refuse "the versions disagree: CMakeLists.txt has '$version', debian/changelog '$changelog_version'"
[ -z "$(git status --porcelain)" ] ||
  refuse "the tree has uncommitted changes; a release is made from a commit only"
SOURCE_DATE_EPOCH=$(git log -1 --format=%ct)
export SOURCE_DATE_EPOCH LC_ALL=C TZ=UTC
umask 022

mkdir -p "$(dirname "$out")"
work=$(mktemp -d "$out.partial-XXXXXX")
trap 'rm -rf "$work"' EXIT
dist=$work/dist
mkdir "$dist"
build_log=$work/build.log
# Runs a step with its output in the log, shown only when it fails.
step() {
  echo "release: $1"
  shift
  if ! "$@" >>"$build_log" 2>&1; then
    tail -n 40 "$build_log" >&2
    echo "release: failed: $*" >&2
    exit 1
  fi
}

# A folder packed as a tarball the same way every time: sorted names, owner and group 0, the
# commit's time, gzip without a name or time of its own.
pack() {
  tar -C "$1" --sort=name --owner=0 --group=0 --numeric-owner --mtime="@$SOURCE_DATE_EPOCH" \
    --format=gnu -cf - "$2" | gzip -9n >"$3"
}

source_tarball=$dist/quintrel-$version.tar.gz
git archive --format=tar --prefix="quintrel-$version/" HEAD | gzip -9n >"$source_tarball"
tar -xzf "$source_tarball" -C "$work"
cd "$work/quintrel-$version"

build() {
  cmake --preset "$1" && cmake --build --preset "$1"
}

# The static Linux program, with its companion, manual pages and texts, in one folder.
linux_tarball() {
  local preset=$1 arch=$2 folder=quintrel-$version-linux-$2
  build "$preset"
  cmake --install "build/$preset" --strip --prefix "$work/install-$arch"
  mkdir "$work/$folder"
  install -m 755 "$work/install-$arch/bin/quintrel" "$work/install-$arch/bin/quintrel-each" \
    "$work/$folder/"
  for page in quintrel quintrel-each; do
    gzip -dc "$work/install-$arch/share/man/man1/$page.1.gz" >"$work/$folder/$page.1"
  done
  install -m 644 README.md LICENSE "$work/$folder/"
  chmod 644 "$work/$folder"/*.1
  pack "$work" "$folder" "$dist/$folder.tar.gz"
}
step "the Linux program for x86-64" linux_tarball posix x86_64
step "the Linux program for aarch64" linux_tarball arm64 aarch64

windows_zip() {
  build "win-$1"
  (cd "build/win-$1" && cpack)
  cp "build/win-$1/quintrel-$version-win-$1.zip" "$dist/"
}
step "the Windows program for i686" windows_zip i686
step "the Windows program for x86-64" windows_zip x86_64

debian_package() {
  DEB_BUILD_OPTIONS=nocheck scripts/build-deb.sh "$work/deb-$1" -a "$1" -Pnocheck
  cp "$work/deb-$1/quintrel_${version}_$1.deb" "$dist/"
}
step "the Debian package for amd64" debian_package amd64
step "the Debian package for arm64" debian_package arm64

(cd "$dist" && sha256sum -- * >SHA256SUMS)
rm -rf "$out"
mv "$dist" "$out"
echo "release: $out"
cat "$out/SHA256SUMS"
