#!/usr/bin/env bash
# Makes a release of the commit checked out, into FOLDER (dist/ unless named; a relative name is
# taken from the repository's root): the .deb for amd64 and arm64, the Windows program's .zip for
# i686 and x86-64, a tarball of the static Linux programs for x86-64 and aarch64 with their
# third-party notices, the source as `git archive` gives it, BUILDINFO (the compilers and the
# packages that made them, with their versions) and SHA256SUMS over them.
#
# The same toolchain gives the same bytes, whoever builds, wherever and whenever: everything is
# built from that source tarball, unpacked in a scratch folder, in an environment of the
# release's own (none of the builder's variables, build flags, toolchain file or home reaches a
# build; umask 022, the C locale, UTC); every time in the artefacts is SOURCE_DATE_EPOCH, as
# exported, or else the commit's time; no archive records the builder's user or group.
#
# Refused with exit code 2, with nothing built or removed: a tree with uncommitted changes, one
# whose versions disagree, and a FOLDER that exists but is not a previous release of this
# command (its SHA256SUMS and exactly the files listed there), such as the repository, a folder
# above it, a file or someone else's folder. A missing tool is named with its Debian package. A
# step that fails stops the release with exit code 1 and its log shown. The release is checked
# (scripts/check-release.sh) before it is moved into place; FOLDER is left as it was, and no
# partial folder is left behind, unless all of it succeeds.
# Usage: scripts/release.sh [FOLDER]
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

# The builder's environment stops here. faketime's clock comes through, for the tests that show
# that the clock plays no part, with the state its wrapper shares: without it, every process
# would make shared objects of its own, left behind by those that exec.
if [ -z "${QUINTREL_RELEASE_ENVIRONMENT:-}" ]; then
  kept=()
  case ${LD_PRELOAD:-} in
    *libfaketime*)
      kept+=("LD_PRELOAD=$LD_PRELOAD" "FAKETIME=${FAKETIME:-}")
      [ -z "${FAKETIME_SHARED:-}" ] || kept+=("FAKETIME_SHARED=$FAKETIME_SHARED")
      ;;
  esac
  exec env -i QUINTREL_RELEASE_ENVIRONMENT=1 PATH=/usr/sbin:/usr/bin:/sbin:/bin \
    ${SOURCE_DATE_EPOCH:+"SOURCE_DATE_EPOCH=$SOURCE_DATE_EPOCH"} "${kept[@]}" \
    bash "$root/scripts/release.sh" "$@"
fi
unset QUINTREL_RELEASE_ENVIRONMENT
export LC_ALL=C TZ=UTC
umask 022
# Every processor builds: the order in which objects are made plays no part in the bytes.
jobs=$(nproc)
export CMAKE_BUILD_PARALLEL_LEVEL=$jobs

# shellcheck source=scripts/output-folder.sh
source scripts/output-folder.sh
refuse() {
  echo "release: $*" >&2
  exit 2
}
out=$(realpath -m -- "${1:-dist}")
refuse_unless_replaceable release.sh "$out" SHA256SUMS checksummed_names "$root"

# The version comes from CMake's project(); the changelog must name the same.
version=$(sed -n 's/^project(quintrel VERSION \([^ )]*\).*/\1/p' CMakeLists.txt)
changelog_version=$(sed -n '1s/^quintrel (\(.*\)).*/\1/p' debian/changelog)
[ -n "$version" ] && [ "$version" = "$changelog_version" ] ||
  refuse "the versions disagree: CMakeLists.txt has '$version', debian/changelog '$changelog_version'"
[ -z "$(git status --porcelain)" ] ||
  refuse "the tree has uncommitted changes; a release is made from a commit only"
# Attributes kept outside the commit would change what git archive puts in the source tarball.
[ ! -s "$(git rev-parse --git-path info/attributes)" ] ||
  refuse "the repository has attributes of its own (.git/info/attributes); a release is made" \
    "from what the commit holds only"

for tool in git:git cmake:cmake make:make gzip:gzip tar:tar sha256sum:coreutils mandoc:mandoc \
  dpkg-buildpackage:dpkg-dev dh:debhelper fakeroot:fakeroot unzip:unzip chroot:coreutils \
  unshare:util-linux g++:g++ aarch64-linux-gnu-g++:g++-aarch64-linux-gnu \
  i686-w64-mingw32-g++-posix:g++-mingw-w64-i686-posix \
  x86_64-w64-mingw32-g++-posix:g++-mingw-w64-x86-64-posix; do
  command -v "${tool%%:*}" >/dev/null || refuse "${tool%%:*} is missing (Debian: ${tool#*:})"
done

commit=$(git rev-parse HEAD)
SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct)}
export SOURCE_DATE_EPOCH

mkdir -p "$(dirname "$out")"
work=$(mktemp -d "$out.partial-XXXXXX")
trap 'rm -rf "$work"' EXIT
dist=$work/dist
mkdir "$dist" "$work/logs" "$work/home"
export HOME=$work/home
steps=0
# Runs a step in a shell of its own that stops at its first failing command, its output in a
# log of its own, shown when it fails.
step() {
  local what=$1 log status
  shift
  steps=$((steps + 1))
  log=$work/logs/$steps.log
  echo "release: $what"
  set +e
  (
    set -e
    "$@"
  ) >"$log" 2>&1
  status=$?
  set -e
  if [ "$status" != 0 ]; then
    echo "release: failed: $what (exit code $status); the end of its log:" >&2
    tail -n 60 "$log" >&2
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
# No system or user configuration, and the repository's own overridden, where it shapes the
# archive: line ends, the files' modes, attributes from elsewhere.
GIT_CONFIG_NOSYSTEM=1 GIT_CONFIG_GLOBAL=/dev/null git -c core.autocrlf=false -c core.eol=lf \
  -c core.attributesFile=/dev/null -c tar.umask=0002 \
  archive --format=tar --prefix="quintrel-$version/" HEAD | gzip -9n >"$source_tarball"
tar -xzf "$source_tarball" -C "$work"
cd "$work/quintrel-$version"

build() {
  cmake --preset "$1"
  cmake --build --preset "$1"
}

# The static Linux programs, with their manual pages, texts and notices, in one folder.
linux_tarball() {
  local preset=$1 arch=$2 compiler=$3 folder=quintrel-$version-linux-$2 built_using
  build "$preset"
  cmake --install "build/$preset" --strip --prefix "$work/install-$arch"
  mkdir "$work/$folder"
  install -m 755 "$work/install-$arch/bin/quintrel" "$work/install-$arch/bin/quintrel-each" \
    "$work/$folder/"
  for page in quintrel quintrel-each; do
    gzip -dc "$work/install-$arch/share/man/man1/$page.1.gz" >"$work/$folder/$page.1"
  done
  # The README, the documents it links to and the licence, as the install lays them out.
  cp -R "$work/install-$arch/share/doc/quintrel/." "$work/$folder/"
  built_using=$(sh debian/built-using "$compiler")
  sed -e "s/@VERSION@/$version/" -e "/@BUILT_USING@/Q" \
    packaging/THIRD-PARTY-NOTICES-Linux.txt.in >"$work/$folder/THIRD-PARTY-NOTICES.txt"
  sed 's/, /\n/g' <<<"$built_using" | sed 's/^/  /' >>"$work/$folder/THIRD-PARTY-NOTICES.txt"
  chmod 644 "$work/$folder"/*.1 "$work/$folder/THIRD-PARTY-NOTICES.txt"
  pack "$work" "$folder" "$dist/$folder.tar.gz"
}
step "the Linux programs for x86-64" linux_tarball posix x86_64 g++
step "the Linux programs for aarch64" linux_tarball arm64 aarch64 aarch64-linux-gnu-g++

# CPack records the packing user's and group's ids in the .zip: packed as root, under fakeroot,
# they are 0 for every builder.
windows_zip() {
  build "win-$1"
  (cd "build/win-$1" && fakeroot cpack)
  cp "build/win-$1/quintrel-$version-win-$1.zip" "$dist/"
}
step "the Windows programs for i686" windows_zip i686
step "the Windows programs for x86-64" windows_zip x86_64

debian_package() {
  DEB_BUILD_OPTIONS="nocheck parallel=$jobs" scripts/build-deb.sh "$work/deb-$1" -a "$1" -Pnocheck
  cp "$work/deb-$1/quintrel_${version}_$1.deb" "$dist/"
}
step "the Debian package for amd64" debian_package amd64
step "the Debian package for arm64" debian_package arm64

# What made the bytes: the same toolchain gives the same ones.
buildinfo() {
  local compiler
  echo "Quintrel $version, commit $commit, SOURCE_DATE_EPOCH $SOURCE_DATE_EPOCH"
  echo "Compilers:"
  for compiler in g++ aarch64-linux-gnu-g++ i686-w64-mingw32-g++-posix \
    x86_64-w64-mingw32-g++-posix; do
    echo "  $compiler: $("$compiler" --version | head -n 1)"
  done
  echo "Packages:"
  # Those that are not installed are left out: dpkg-query names them on standard error.
  dpkg-query -W -f '  ${Package}:${Architecture} ${Version}\n' binutils \
    binutils-aarch64-linux-gnu binutils-mingw-w64-i686 binutils-mingw-w64-x86-64 cmake \
    debhelper dpkg-dev fakeroot g++-12 g++-12-aarch64-linux-gnu g++-mingw-w64-i686-posix \
    g++-mingw-w64-x86-64-posix gcc-12 gzip libc6-dev libc6-dev-arm64-cross \
    libstdc++-12-dev libstdc++-12-dev-arm64-cross mandoc mingw-w64-common mingw-w64-i686-dev \
    mingw-w64-x86-64-dev tar 2>/dev/null | LC_ALL=C sort || true
}
buildinfo >"$dist/BUILDINFO"
(cd "$dist" && sha256sum -- * >SHA256SUMS)
step "the release checked" scripts/check-release.sh "$dist" "$root"

# Only a previous release of this command is in the way, and it goes only once the new one is
# complete and checked.
replace_folder release.sh "$dist" "$out" "$work/previous" SHA256SUMS checksummed_names "$root"
echo "release: $out"
cat "$out/SHA256SUMS"
