#!/bin/sh
# The Debian package as scripts/build-deb.sh makes it (here with nocheck), in the build folder's
# deb/:
#   build    builds it with dpkg-buildpackage, and unpacks it into deb-unpacked/
#   files    it holds the programs, their manual pages and the package's texts, owned by root;
#            the README's links resolve among the documents beside it
#   control  its control data names the project's version and architecture, no dependency, and
#            the libraries built in (Built-Using), the C library among them
#   runs     the unpacked programs count the sample, and their manual pages render (native
#            builds only)
#   lintian  Debian's lintian --pedantic finds nothing
# Usage: deb.sh build|files|control|runs|lintian BUILD_FOLDER SOURCE_FOLDER VERSION ARCHITECTURE
set -eu
what=$1 build=$2 source=$3 version=$4 arch=$5
folder=$build/deb
deb=$folder/quintrel_${version}_$arch.deb
unpacked=$build/deb-unpacked
fail() {
  echo "FAILED: $*" >&2
  exit 1
}
case $what in
  build)
    DEB_BUILD_OPTIONS=nocheck "$source/scripts/build-deb.sh" "$folder" -a "$arch" -Pnocheck \
      >/dev/null
    [ -f "$deb" ] || fail "no package $deb"
    rm -rf "$unpacked" && dpkg-deb -x "$deb" "$unpacked"
    echo "built: $deb"
    ;;
  files)
    listing=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $2, $6}' | LC_ALL=C sort | tr '\n' ' ')
    [ "$listing" = "root/root ./usr/bin/quintrel root/root ./usr/bin/quintrel-each root/root ./usr/share/doc/quintrel/CONTRIBUTING.md.gz root/root ./usr/share/doc/quintrel/README.md.gz root/root ./usr/share/doc/quintrel/changelog.gz root/root ./usr/share/doc/quintrel/copyright root/root ./usr/share/doc/quintrel/docs/design.md.gz root/root ./usr/share/doc/quintrel/docs/performance.md.gz root/root ./usr/share/doc/quintrel/docs/testing.md.gz root/root ./usr/share/lintian/overrides/quintrel root/root ./usr/share/man/man1/quintrel-each.1.gz root/root ./usr/share/man/man1/quintrel.1.gz " ] ||
      fail "$deb holds: $listing"
    bash "$source/tests/lint/links.sh" "$unpacked/usr/share/doc/quintrel" >/dev/null ||
      fail "the packaged README's links"
    readelf -SW "$unpacked/usr/bin/quintrel" | grep -q '\.comment' &&
      fail "the packaged program keeps its .comment section"
    echo "$deb holds its files, owned by root"
    ;;
  control)
    [ "$(dpkg-deb -f "$deb" Package Version Architecture)" = "$(printf 'Package: quintrel\nVersion: %s\nArchitecture: %s' "$version" "$arch")" ] ||
      fail "control data: $(dpkg-deb -f "$deb" Package Version Architecture)"
    [ -z "$(dpkg-deb -f "$deb" Depends)" ] || fail "the static program depends on nothing"
    # The C library's source package: glibc's own, or the cross toolchain's that holds it.
    case $(dpkg-deb -f "$deb" Built-Using) in
      *"glibc (= "* | *"cross-toolchain-base (= "*) ;;
      *) fail "Built-Using names no C library: $(dpkg-deb -f "$deb" Built-Using)" ;;
    esac
    echo "control data: quintrel $version for $arch, no dependency; Built-Using:" \
      "$(dpkg-deb -f "$deb" Built-Using)"
    ;;
  runs)
    status=0
    report=$(cd "$source/samples" && "$unpacked/usr/bin/quintrel" notes.txt) || status=$?
    [ "$report" = "$(printf '\nQuintrel: 5 Tabs found in %s/samples/notes.txt' "$source")" ] &&
      [ "$status" = 1 ] || fail "the packaged quintrel said [$report], exit code $status"
    status=0
    report=$(cd "$source/samples" && "$unpacked/usr/bin/quintrel-each" notes.txt) || status=$?
    [ "$report" = "notes.txt: holds tabs" ] && [ "$status" = 1 ] ||
      fail "the packaged quintrel-each said [$report], exit code $status"
    for page in quintrel quintrel-each; do
      man -l "$unpacked/usr/share/man/man1/$page.1.gz" 2>/dev/null | grep -q "^ *$page - " ||
        fail "the packaged manual page of $page does not render"
    done
    echo "the packaged programs count the sample; their manual pages render"
    ;;
  lintian)
    findings=$(lintian --pedantic "$folder"/*.changes 2>&1 | grep -E '^[EWP]: ' || true)
    [ -z "$findings" ] || fail "lintian: $findings"
    echo "lintian --pedantic: clean"
    ;;
  *) fail "unknown check $what" ;;
esac
