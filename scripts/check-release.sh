#!/usr/bin/env bash
# Checks a release folder as scripts/release.sh makes it: SHA256SUMS checks and lists exactly the
# artefacts and BUILDINFO; each archive holds exactly its files, owned by no builder (0 in the
# tarballs, no user or group recorded in the .zip), and the README's links resolve among the
# documents shipped beside it; the .deb are for their architectures; the
# static Linux programs, each alone in a root with the sample, count it (the aarch64 one where
# this kernel runs aarch64 programs, which is said either way). With REPOSITORY, the source
# tarball holds exactly the files of its commit. Exit code 1 and a line that names what is
# wrong, when anything is. --only runs one part: sums (the checksums and the folder's files),
# archives (each archive's files, owners and notices) or roots (the programs in an empty root).
# Usage: scripts/check-release.sh [--only sums|archives|roots] FOLDER [REPOSITORY]
set -euo pipefail
only=
if [ "${1:-}" = --only ]; then
  only=$2
  shift 2
fi
folder=$(realpath -- "$1")
repository=${2:-}
part() { [ -z "$only" ] || [ "$only" = "$1" ]; }
sample=$(realpath -- "$(dirname "$0")/../samples/notes.txt")
links=$(realpath -- "$(dirname "$0")/../tests/lint/links.sh")
fail() {
  echo "check-release: $*" >&2
  exit 1
}
unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT

source_tarball=
for tarball in "$folder"/quintrel-*.tar.gz; do
  case $tarball in
    *-linux-*) ;;
    *) source_tarball=$(basename "$tarball") ;;
  esac
done
[ -f "$folder/$source_tarball" ] || fail "no source tarball in $folder"
version=${source_tarball#quintrel-}
version=${version%.tar.gz}

if part sums; then
  (cd "$folder" && sha256sum --quiet --strict -c SHA256SUMS) || fail "SHA256SUMS does not check"
  expected="BUILDINFO quintrel-$version-linux-aarch64.tar.gz quintrel-$version-linux-x86_64.tar.gz"
  expected+=" quintrel-$version-win-i686.zip quintrel-$version-win-x86_64.zip"
  expected+=" quintrel-$version.tar.gz quintrel_${version}_amd64.deb quintrel_${version}_arm64.deb "
  [ "$(awk '{print $2}' "$folder/SHA256SUMS" | tr '\n' ' ')" = "$expected" ] ||
    fail "SHA256SUMS lists: $(awk '{print $2}' "$folder/SHA256SUMS" | tr '\n' ' ')"
  held=$(find "$folder" -mindepth 1 -maxdepth 1 -printf '%P\n' | LC_ALL=C sort | tr '\n' ' ')
  # shellcheck disable=SC2086 # the names, one word each
  [ "$held" = "$(printf '%s\n' SHA256SUMS $expected | LC_ALL=C sort | tr '\n' ' ')" ] ||
    fail "$folder holds: $held"
  grep -q '^Compilers:' "$folder/BUILDINFO" && grep -q '^Packages:' "$folder/BUILDINFO" ||
    fail "BUILDINFO names no compilers or packages"

fi

if part archives; then
  for arch in x86_64 aarch64; do
    name=quintrel-$version-linux-$arch
    listing=$(tar -tvzf "$folder/$name.tar.gz" | awk '{print $1, $2, $6}' | tr '\n' ';')
    [ "$listing" = "drwxr-xr-x 0/0 $name/;-rw-r--r-- 0/0 $name/CONTRIBUTING.md;-rw-r--r-- 0/0 $name/LICENSE;-rw-r--r-- 0/0 $name/README.md;-rw-r--r-- 0/0 $name/THIRD-PARTY-NOTICES.txt;drwxr-xr-x 0/0 $name/docs/;-rw-r--r-- 0/0 $name/docs/design.md;-rw-r--r-- 0/0 $name/docs/performance.md;-rw-r--r-- 0/0 $name/docs/testing.md;-rwxr-xr-x 0/0 $name/quintrel;-rwxr-xr-x 0/0 $name/quintrel-each;-rw-r--r-- 0/0 $name/quintrel-each.1;-rw-r--r-- 0/0 $name/quintrel.1;" ] ||
      fail "$name.tar.gz holds: $listing"
    tar -xzf "$folder/$name.tar.gz" -C "$unpacked" "$name"
    bash "$links" "$unpacked/$name" >/dev/null || fail "$name.tar.gz: a link of its documents"
    notices=$(tar -xzOf "$folder/$name.tar.gz" "$name/THIRD-PARTY-NOTICES.txt")
    # At least the C library's and the compiler's source packages, each with its version.
    [ "$(grep -cE '^  [a-z0-9.+-]+ \(= [^)]+\)$' <<<"$notices")" -ge 2 ] ||
      fail "$name.tar.gz's notices name no Debian source packages: $notices"
  done
  for arch in i686 x86_64; do
    zip=$folder/quintrel-$version-win-$arch.zip
    listing=$(unzip -Z1 "$zip" | LC_ALL=C sort | tr '\n' ' ')
    [ "$listing" = "LICENSE.txt README-Windows.txt THIRD-PARTY-NOTICES.txt quintrel-each.bat quintrel-each.exe quintrel-each.html quintrel.exe quintrel.html " ] ||
      fail "quintrel-$version-win-$arch.zip holds: $listing"
    # Info-ZIP's "ux" field (0x7875) holds a user and a group, 4 bytes each: any but 0 is the
    # builder's.
    owners=$(unzip -Z -v "$zip" | grep -A1 'ID 0x7875' | grep -vE 'ID 0x7875|^--' | sort -u |
      tr -s ' ' | sed 's/^ //')
    [ -z "$owners" ] || [ "$owners" = "01 04 00 00 00 00 04 00 00 00 00." ] ||
      fail "quintrel-$version-win-$arch.zip records a user and group of the builder's: $owners"
  done
  for arch in amd64 arm64; do
    deb=$folder/quintrel_${version}_$arch.deb
    listing=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $2, $6}' | LC_ALL=C sort | tr '\n' ' ')
    [ "$listing" = "root/root ./usr/bin/quintrel root/root ./usr/bin/quintrel-each root/root ./usr/share/doc/quintrel/CONTRIBUTING.md.gz root/root ./usr/share/doc/quintrel/README.md.gz root/root ./usr/share/doc/quintrel/changelog.gz root/root ./usr/share/doc/quintrel/copyright root/root ./usr/share/doc/quintrel/docs/design.md.gz root/root ./usr/share/doc/quintrel/docs/performance.md.gz root/root ./usr/share/doc/quintrel/docs/testing.md.gz root/root ./usr/share/lintian/overrides/quintrel root/root ./usr/share/man/man1/quintrel-each.1.gz root/root ./usr/share/man/man1/quintrel.1.gz " ] ||
      fail "quintrel_${version}_$arch.deb holds: $listing"
    dpkg-deb -x "$deb" "$unpacked/deb-$arch"
    bash "$links" "$unpacked/deb-$arch/usr/share/doc/quintrel" >/dev/null ||
      fail "quintrel_${version}_$arch.deb: a link of its documents"
    [ "$(dpkg-deb -f "$deb" Architecture)" = "$arch" ] || fail "quintrel_${version}_$arch.deb is not for $arch"
  done
  if [ -n "$repository" ]; then
    listing=$(tar -tzf "$folder/$source_tarball" | grep -v '/$' | LC_ALL=C sort)
    [ "$listing" = "$(git -C "$repository" ls-files | sed "s#^#quintrel-$version/#" | LC_ALL=C sort)" ] ||
      fail "the source tarball is not the commit's files"
  fi

fi

# What a program alone in a root of its own says of the sample beside it, as root or in a user
# namespace: nothing of the host's is there. Its exit code ends what it says.
run_in_empty_root() {
  local program=$1 empty code=0
  empty=$(mktemp -d)
  cp "$program" "$empty/quintrel"
  cp "$sample" "$empty/notes.txt"
  if [ "$(id -u)" = 0 ]; then
    chroot "$empty" /quintrel /notes.txt || code=$?
  else
    unshare -r chroot "$empty" /quintrel /notes.txt || code=$?
  fi
  rm -rf "$empty"
  echo "exit code $code"
}
if part roots; then
  for arch in x86_64 aarch64; do
    if [ "$arch" = aarch64 ] && [ "$(uname -m)" != aarch64 ] &&
      ! grep -qs '^flags: .*F' /proc/sys/fs/binfmt_misc/qemu-aarch64; then
      echo "check-release: the aarch64 program not run: this kernel runs no aarch64 program in an" \
        "empty root (qemu-user-static, registered with binfmt_misc)"
      continue
    fi
    tar -xzf "$folder/quintrel-$version-linux-$arch.tar.gz" -C "$unpacked"
    report=$(run_in_empty_root "$unpacked/quintrel-$version-linux-$arch/quintrel")
    [ "$report" = "$(printf '\nQuintrel: 5 Tabs found in /notes.txt\nexit code 1')" ] ||
      fail "the $arch program alone in a root said [$report]"
    echo "check-release: $arch, alone in its root: $(sed -n 2p <<<"$report"), exit code 1"
  done
fi
echo "check-release: $folder: ${only:-every part} checked"
