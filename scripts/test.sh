#!/usr/bin/env bash
# Runs the named stages, all of the default ones when none is named. Each stage installs what it
# needs, builds through the presets and runs their CTest tests by label (CONTRIBUTING.md); what
# is left here is what needs more than one tree: the clean Debian builds and the releases.
#   linux     the documented plain build and first command, clang-tidy (run-clang-tidy); ctest:
#             the programs' hardening and install (posix), the Linux unit and end-to-end tests,
#             the manual pages and the sources' format and includes (test-posix)
#   windows   ctest: each build's hardening and .zip (win-i686, win-x86_64); the Windows
#             program's tests under Wine (test-windows-*)
#   package   ctest: the .deb (posix, label deb); the source package, lintian-clean, built by
#             sbuild in a clean bookworm chroot with its tests and again with nocheck, and its
#             autopkgtests run in another clean one; the release (scripts/release.sh) made
#             twice, in two folders and a day apart, and again as another user with another
#             umask, locale, time zone and build flags, the same to the byte (which also shows
#             the .deb and .zip reproducible), each checked by ctest (release-checks, label
#             release); an exported SOURCE_DATE_EPOCH; what it refuses and its last step
#   arm64     ctest: the aarch64 programs' hardening, install and .deb (arm64), every Linux test
#             built for 64-bit ARM and run under qemu-user (test-arm64)
#   sanitize  the Linux tests again under AddressSanitizer and UndefinedBehaviorSanitizer
#   tsan      every unit, end-to-end and random test under ThreadSanitizer (random texts against
#             one pass for 30 seconds), but those its runtime cannot run
#   fuzz      each libFuzzer target for QUINTREL_FUZZ_SECONDS (30) seconds
#   valgrind  (not a default stage) the end-to-end tests with the program under memcheck
# As root on Debian it first installs the packages that a stage needs and that are missing
# (packages are only added, never removed or replaced; the windows stage also adds the i386
# architecture to dpkg, for Wine's 32-bit loader, and the arm64 stage registers qemu-user with the
# kernel's binfmt_misc until the next boot). With --no-install, or as another user, or on
# another system, it installs nothing: it looks for the tools and, when one is missing, says
# which, for which stage, and stops.
# Usage: scripts/test.sh [--no-install] [STAGE]...
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

installing=yes
[ "$(id -u)" = 0 ] && command -v apt-get >/dev/null || installing=no
if [ "${1:-}" = --no-install ]; then
  installing=no
  shift
fi
default_stages=(linux windows package arm64 sanitize tsan fuzz)
stages=("$@")
[ ${#stages[@]} -gt 0 ] || stages=("${default_stages[@]}")
for i in "${!stages[@]}"; do
  case ${stages[$i]} in
    unit) stages[$i]=linux ;;
    linux | windows | package | arm64 | sanitize | tsan | fuzz | valgrind) ;;
    *) echo "unknown stage '${stages[$i]}'; the stages: ${default_stages[*]} valgrind" >&2; exit 2 ;;
  esac
done

# How to tell that a Debian package's tool is there without dpkg.
tool_of() {
  case $1 in
    libgtest-dev) echo "GoogleTest's headers" ;;
    g++-mingw-w64-i686-posix) echo i686-w64-mingw32-g++-posix ;;
    g++-mingw-w64-x86-64-posix) echo x86_64-w64-mingw32-g++-posix ;;
    wine32:i386) echo /usr/lib/wine/wine ;;
    wine64) echo /usr/lib/wine/wine64 ;;
    man-db) echo man ;;
    debhelper) echo dh ;;
    clang) echo clang++ ;;
    g++-aarch64-linux-gnu) echo aarch64-linux-gnu-g++ ;;
    qemu-user) echo qemu-aarch64 ;;
    qemu-user-static) echo qemu-aarch64-static ;;
    libclang-rt-*-dev) echo "clang's libFuzzer runtime" ;;
    uidmap) echo newuidmap ;;
    diffoscope-minimal) echo diffoscope ;;
    *) echo "$1" ;;
  esac
}

has_tool() {
  case $1 in
    libgtest-dev) echo '#include <gtest/gtest.h>' | c++ -x c++ -E - >/dev/null 2>&1 ;;
    libclang-rt-*-dev)
      echo 'extern "C" int LLVMFuzzerTestOneInput(const char*, long) { return 0; }' |
        clang++ -fsanitize=fuzzer -x c++ - -o /dev/null >/dev/null 2>&1 ;;
    *) command -v "$(tool_of "$1")" >/dev/null ;;
  esac
}

# The Debian packages that a stage needs: installed when missing, or, when installing nothing,
# looked for.
need() {
  local stage=$1 package missing=()
  shift
  if [ "$installing" = yes ]; then
    scripts/install-packages.sh "$@"
    return
  fi
  for package in "$@"; do
    has_tool "$package" || missing+=("$(tool_of "$package") (Debian: $package)")
  done
  [ ${#missing[@]} -eq 0 ] && return
  echo "The $stage stage needs what is not installed here:" >&2
  printf '  %s\n' "${missing[@]}" >&2
  echo "Install it, or name only the stages that can run here (scripts/test.sh STAGE...)." >&2
  exit 2
}

# clang's runtime libraries come in a package named by clang's major version.
clang_runtime_package() {
  local version
  version=$(clang++ --version 2>/dev/null | sed -n 's/.*clang version \([0-9]*\)\..*/\1/p')
  echo "libclang-rt-${version:-14}-dev"
}

# shellcheck source=scripts/wine.sh
source scripts/wine.sh
fail() { echo "FAILED: $*" >&2; exit 1; }
# Configures and builds one of the builds in CMakePresets.json, warnings as errors; further
# arguments go to the configure step.
build_preset() {
  local name=$1
  shift
  cmake --preset "$name" -DQUINTREL_WERROR=ON "$@" >/dev/null
  cmake --build --preset "$name"
}
export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}

# The documents that show commands a user or a contributor runs as they stand: the README, and
# CONTRIBUTING.md for building every preset and making packages and releases.
documents=(README.md CONTRIBUTING.md)

# A build command that the documents give, run as it stands there.
run_documented_build() {
  local command
  command=$(grep -h -m1 -x " *cmake --preset $1 && cmake --build --preset $1" "${documents[@]}" |
    head -n 1 | sed 's/^ *//')
  [ -n "$command" ] || fail "no document gives a build of $1"
  echo "\$ $command"
  (eval "$command") >/dev/null || fail "the documented build of $1"
}

stage_linux() {
  need linux g++ make cmake git libgtest-dev mandoc clang-format clang-tidy pre-commit
  echo "== The README's Linux build, which asks for no test tool, and its first command"
  run_documented_build posix
  local first report
  first=$(grep -m1 '^scripts/build.sh && ' README.md | sed 's/ *#.*//')
  report=$(eval "$first" | tail -n 1) || [ $? = 1 ] || fail "the README's first command: $first"
  [ "$report" = "Quintrel: 5 Tabs found in $root/samples/notes.txt" ] ||
    fail "the README's first command said [$report]"
  echo "== The programs' hardening, and the install from source and its removal (ctest -L)"
  ctest --preset posix -L 'hardening|install'
  ! ctest --preset posix -L no-such-label >/dev/null 2>&1 ||
    fail "a test preset that found no test passed"
  echo "== Linux unit and end-to-end tests"
  build_preset test-posix
  echo "== clang-tidy (.clang-tidy) on every source file of the Linux build (run-clang-tidy)"
  # Its count of the warnings it suppressed in system headers is noise: shown only on a finding.
  if ! run-clang-tidy -p build/test-posix -quiet -j "$(nproc)" >build/clang-tidy.log 2>&1; then
    sed 's/\x1b\[[0-9;]*m//g' build/clang-tidy.log |
      grep -vE '^[0-9]+ warnings? generated\.$|^Suppressed [0-9]+ warnings|^Use -header-filter|^clang-tidy'
    fail "clang-tidy: the findings above"
  fi
  echo "clang-tidy: no finding in $(grep -c '"file"' build/test-posix/compile_commands.json) files"
  echo "== Linux unit and end-to-end tests, the manual pages and the sources' format and includes"
  ctest --preset test-posix
}

stage_windows() {
  if [ "$installing" = yes ] && ! dpkg --print-foreign-architectures | grep -qx i386; then
    echo "Adding the i386 architecture to dpkg, for Wine's 32-bit loader (dpkg --add-architecture)"
    dpkg --add-architecture i386
    apt-get update -qq
  fi
  need windows g++ make cmake libgtest-dev unzip mandoc g++-mingw-w64-i686-posix \
    g++-mingw-w64-x86-64-posix wine wine32:i386 wine64
  echo "== The documented Windows build, which asks for no test tool"
  run_documented_build win-i686
  echo "== The Windows builds, for i686 and x86-64: their hardening, and each .zip packed,"
  echo "   unpacked and checked (ctest -L)"
  for arch in i686 x86_64; do
    build_preset "win-$arch"
    ctest --preset "win-$arch" -L 'hardening|zip'
  done

  choose_wine
  echo "== The Windows tests' helpers and unit tests, for $wine_arch"
  build_preset "win-tests-$wine_arch"

  echo "== Wine prefix for this run"
  start_wine "$root/build/wineprefix"

  echo "== The Windows program's tests under Wine"
  # The Linux test driver's build, with the Windows program's paths and the Wine prefix above;
  # they run the program as the .zip delivers it, unpacked by the zip checks.
  build_preset "test-windows-$wine_arch" -DQUINTREL_WINE_LOADER="$wine_loader" \
    -DQUINTREL_WINE_PREFIX="$WINEPREFIX"
  ctest --preset "test-windows-$wine_arch"
  /usr/lib/wine/wineserver -k >/dev/null 2>&1 || true
  echo "== The Linux test tree, configured after the Windows one: no Windows test in it"
  cmake --preset test-posix >/dev/null
  local registered
  registered=$(ctest --test-dir build/test-posix -N -L windows | grep -c 'Test *#' || true)
  [ "$registered" = 0 ] || fail "the Linux test tree registered $registered Windows tests"
  trap - EXIT
}

# Debian's lintian, pedantic, finds nothing on the packages that a .changes file lists.
expect_lintian_clean() {
  local findings
  findings=$(lintian --pedantic "$1" 2>&1 | grep -E '^[EWP]: ' || true)
  [ -z "$findings" ] || fail "lintian: $findings"
}

stage_package() {
  need package g++ make cmake git man-db lintian debhelper mandoc g++-mingw-w64-i686-posix \
    g++-mingw-w64-x86-64-posix g++-aarch64-linux-gnu qemu-user-static faketime unzip sbuild \
    mmdebstrap autopkgtest uidmap diffoscope-minimal
  register_arm64_binfmt
  run_documented_build posix
  # Here without its tests, which the clean build below runs; whether it is the same to the byte
  # when built again, the releases below show, which each build it from the source tarball.
  echo "== The Debian package as a packager builds it (dpkg-buildpackage): its files, control"
  echo "   data, programs and lintian (ctest --preset posix-deb)"
  build_preset posix
  ctest --preset posix-deb
  local version
  version=$(sed -n '1s/^quintrel (\(.*\)).*/\1/p' debian/changelog)
  check_clean_debian_builds "$version"
  check_release "$version"
}

# Two releases of one commit must give the same bytes; where they do not, diffoscope says where
# and how they differ.
expect_same_release() {
  if ! cmp -s "$1/SHA256SUMS" "$2/SHA256SUMS"; then
    diffoscope --text - "$1" "$2" | head -n 300 || true
    fail "two releases of one commit differ: $1 $2 (diffoscope above)"
  fi
}

# faketime's shared objects (/dev/shm), named by the pid of the process that made them.
faketime_objects() {
  find /dev/shm -maxdepth 1 \( -name 'faketime_shm_*' -o -name 'sem.faketime_sem_*' \) \
    -printf '%P\n' 2>/dev/null | LC_ALL=C sort
}

# Those that an earlier faketime run left behind for a process that no longer runs: a new
# faketime whose pid is the same would stop on them ("sem_open: File exists").
remove_stale_faketime_objects() {
  local object removed=0
  for object in $(faketime_objects); do
    [ ! -d "/proc/${object##*_}" ] && rm -f -- "/dev/shm/$object" 2>/dev/null &&
      removed=$((removed + 1))
  done
  [ "$removed" = 0 ] || echo "Removed $removed shared objects that earlier faketime runs left in /dev/shm"
}

# An example of the documents as it stands, indented as in a list.
documented_example() {
  local document
  for document in "${documents[@]}"; do
    sed -n "/^  <!-- example: $1 -->\$/,/^  \`\`\`\$/p" "$document" | sed '1,2d;$d;s/^  //'
  done
}

# The release as CONTRIBUTING.md makes it, twice, in a clone of the commit: in two folders, the
# second a day ahead, with the same checksums; once more as an ordinary user with another umask,
# locale, time zone, build flags and home, the same to the byte; each archive's files and the
# static programs run in an empty root (scripts/check-release.sh); an exported SOURCE_DATE_EPOCH
# honoured; installed as the README says; and what the command refuses, with nothing removed or
# left behind.
check_release() {
  local version=$1 clone=$root/build/release-clone first second example
  echo "== The documented release, as it stands, in a clone of the commit: twice, in two folders,"
  echo "   the second a day ahead (faketime)"
  rm -rf "$clone"
  git clone -q "$root" "$clone"
  example=$(documented_example release.sh)
  [ -n "$example" ] || fail "no document shows release.sh"
  first=$clone/dist second=$clone/build/again
  remove_stale_faketime_objects
  local faketime_before
  faketime_before=$(faketime_objects)
  if ! (cd "$clone" && bash -e -c "$example") >build/release.log 2>&1; then
    tail -n 40 build/release.log
    [ ! -e "$second/SHA256SUMS" ] || expect_same_release "$first" "$second"
    fail "the documented release"
  fi
  # Every process of the release shares the faketime wrapper's state, which it removes.
  [ "$(faketime_objects)" = "$faketime_before" ] ||
    fail "the release under faketime left shared objects in /dev/shm:" \
      "$(comm -13 <(echo "$faketime_before") <(faketime_objects) | tr '\n' ' ')"
  for folder in "$first" "$second"; do
    cmake --preset release-checks -DQUINTREL_RELEASE_FOLDER="$folder" \
      -DQUINTREL_RELEASE_REPOSITORY="$clone" >/dev/null
    ctest --preset release-checks -L '^release$'
  done
  echo "the release, made twice: $(tail -n 1 build/release.log); $(wc -l <"$first/SHA256SUMS") files"

  echo "== The release as another user (nobody, or this one when not root), from a shallow clone"
  echo "   with its HEAD detached, in a folder of its own, umask 077, another locale and time zone,"
  echo "   build flags, a home and the clone's own Git configuration (core.autocrlf, tar.umask)"
  echo "   that would change the bytes if they reached a build, a day ahead"
  local other=/var/tmp/quintrel-release-other runner=()
  rm -rf "$other" "$other-out" "$other-home"
  # A shallow clone, its HEAD detached: no history and no branch are needed.
  git clone -q --depth 1 "file://$root" "$other"
  git -C "$other" checkout -q --detach
  # The repository's own Git configuration, which the builder's environment does not carry,
  # must not reach the source tarball either.
  git -C "$other" config core.autocrlf true
  git -C "$other" config tar.umask 0077
  mkdir -p "$other-home/.config/dpkg"
  echo 'APPEND CXXFLAGS -O0' >"$other-home/.config/dpkg/buildflags.conf"
  if [ "$(id -u)" = 0 ]; then
    chown -R 65534:65534 "$other" "$other-home"
    runner=(setpriv --reuid=65534 --regid=65534 --clear-groups)
  fi
  (cd "$other" && umask 077 && "${runner[@]}" env HOME="$other-home" LANG=fr_FR.UTF-8 \
    TZ=Pacific/Auckland CXXFLAGS=-O0 LDFLAGS=-Wl,--build-id=sha1 DEB_CXXFLAGS_APPEND=-O0 \
    CMAKE_TOOLCHAIN_FILE=/nonexistent.cmake faketime -f '+1d' scripts/release.sh "$other-out") \
    >build/release-other.log 2>&1 || { tail -n 40 build/release-other.log; fail "the other user's release"; }
  expect_same_release "$first" "$other-out"
  echo "reproducible for $("${runner[@]}" id -un) with umask 077, fr_FR, Pacific/Auckland, build flags: the same SHA256SUMS"
  rm -rf "$other" "$other-out" "$other-home"

  echo "== An exported SOURCE_DATE_EPOCH, a day before the commit's, dates what the release packs"
  local epoch
  epoch=$(($(git -C "$clone" log -1 --format=%ct) - 86400))
  (cd "$clone" && SOURCE_DATE_EPOCH=$epoch scripts/release.sh build/dated) >build/release-dated.log 2>&1 ||
    { tail -n 40 build/release-dated.log; fail "the release with SOURCE_DATE_EPOCH"; }
  grep -q "SOURCE_DATE_EPOCH $epoch\$" "$clone/build/dated/BUILDINFO" ||
    fail "BUILDINFO does not name the exported SOURCE_DATE_EPOCH"
  [ "$(tar -tvzf "$clone/build/dated/quintrel-$version-linux-x86_64.tar.gz" --full-time |
    awk '{print $4 " " $5}' | sort -u)" = "$(TZ=UTC date -d "@$epoch" '+%Y-%m-%d %H:%M:%S')" ] ||
    fail "the Linux tarball is not dated by the exported SOURCE_DATE_EPOCH"
  echo "SOURCE_DATE_EPOCH $epoch: in BUILDINFO, and every time in the Linux tarball"

  echo "== The README's install on any Linux, as it stands, in a scratch home"
  local home report
  home=$(mktemp -d)
  cp -r "$first" "$home/downloads"
  example=$(documented_example any-linux.sh)
  [ -n "$example" ] || fail "no document shows any-linux.sh"
  (cd "$home/downloads" && HOME=$home bash -e -c "$example") >/dev/null ||
    fail "the README's install on any Linux"
  report=$(cd samples && "$home/.local/bin/quintrel-each" notes.txt) || true
  [ "$report" = "notes.txt: holds tabs" ] && [ -f "$home/.local/share/man/man1/quintrel.1" ] ||
    fail "installed as the README says, quintrel-each said [$report]"
  rm -rf "$home"

  echo "== What the release refuses, with exit code 2, removing nothing: the repository, a folder"
  echo "   above it, a home, a file, someone else's folder; uncommitted changes, versions that"
  echo "   disagree, attributes kept outside the commit; a previous release replaced only if it"
  echo "   is still no more than that, and put back if the new one cannot be moved in"
  echo "   (ctest -L release-refusals)"
  ctest --preset release-checks -L release-refusals
  local refused=$root/build/release-refused

  echo "== A step that fails late, in the aarch64 build only: the release stops there, its log"
  echo "   shown, with exit code 1 and nothing left behind"
  sed -i 's#cmake/aarch64-linux.cmake#cmake/no-such-toolchain.cmake#' "$clone/CMakePresets.json"
  git -C "$clone" -c user.name=T -c user.email=t@example.org commit -qam "an aarch64 step that fails"
  local status=0
  "$clone/scripts/release.sh" "$refused" >build/release-failed.log 2>&1 || status=$?
  [ "$status" = 1 ] && grep -q 'failed: the Linux programs for aarch64' build/release-failed.log &&
    grep -q 'no-such-toolchain' build/release-failed.log ||
    fail "a release whose aarch64 step fails ended with $status: $(tail -n 20 build/release-failed.log)"
  [ ! -e "$refused" ] && [ -z "$(find build -maxdepth 1 -name 'release-refused.partial-*')" ] ||
    fail "a failed release left a folder behind"
  git -C "$clone" reset -q --hard HEAD~1
  echo "refused: the repository, a folder above it, a home, a file, someone else's folder," \
    "a changed tree, versions that disagree, .git/info/attributes; a failed aarch64 step stopped the release with its" \
    "log and left nothing behind"
}

# A subordinate id range of the user's own in /etc/subuid and /etc/subgid, for the user
# namespaces of sbuild and autopkgtest: added after every range already there, and said aloud.
ensure_subordinate_ids() {
  local user=$1 file start
  for file in /etc/subuid /etc/subgid; do
    grep -q "^$user:" "$file" 2>/dev/null && continue
    if [ "$installing" = no ]; then
      echo "The package stage needs a subordinate id range for $user in $file; as root:" >&2
      echo "  usermod --add-subuids 100000-165535 --add-subgids 100000-165535 $user" >&2
      exit 2
    fi
    touch "$file"
    start=$(awk -F: 'BEGIN { end = 100000 } $2 + $3 > end { end = $2 + $3 } END { print end }' "$file")
    echo "Adding the subordinate ids $start-$((start + 65535)) for $user to $file, for the user" \
      "namespaces of sbuild and autopkgtest"
    echo "$user:$start:65536" >>"$file"
  done
}

# The source package as Debian's machines take it, by the commands of CONTRIBUTING.md as they
# stand: the source package, lintian-clean; built by sbuild in a clean chroot that holds only the essential
# packages and the Build-Depends, running the tests; installed into another clean system whose
# autopkgtests it passes. Then built again with nocheck, without GoogleTest.
check_clean_debian_builds() {
  local version=$1 example log seconds
  ensure_subordinate_ids "$(id -un)"
  echo "== The documented clean Debian build, as it stands: the source package, clean bookworm"
  echo "   chroots (mmdebstrap), sbuild with the package's tests, autopkgtest"
  example=$(documented_example clean-debian-build.sh)
  [ -n "$example" ] || fail "no document shows clean-debian-build.sh"
  seconds=$SECONDS
  bash -e -c "$example" >build/clean-debian-build.log 2>&1 ||
    { tail -n 60 build/clean-debian-build.log; fail "the documented clean Debian build"; }
  expect_lintian_clean build/dsc/*_source.changes
  log=build/dsc/quintrel_${version}_$(dpkg --print-architecture).build
  grep -qE '^100% tests passed, 0 tests failed out of [0-9]+' "$log" ||
    fail "the clean build ran no tests: $log"
  grep -aqE '^cli +PASS' build/clean-debian-build.log || fail "autopkgtest did not pass cli"
  echo "source package lintian --pedantic: clean; sbuild: $(grep -E '^100% tests passed' "$log");" \
    "autopkgtest: $(grep -aE -m1 '^cli +PASS' build/clean-debian-build.log); $((SECONDS - seconds)) s"
  echo "== sbuild again with DEB_BUILD_OPTIONS=nocheck: no GoogleTest, no test"
  seconds=$SECONDS
  DEB_BUILD_OPTIONS=nocheck sbuild_in_clean_chroot build/sbuild-nocheck \
    "$root/build/dsc/quintrel_$version.dsc" --profiles=nocheck
  log=build/sbuild-nocheck/quintrel_${version}_$(dpkg --print-architecture).build
  # The versions of every package in the chroot, listed in the log, name no GoogleTest.
  grep -q '^Package versions: ' "$log" && ! grep -qE 'libgtest-dev_|tests passed' "$log" ||
    fail "the nocheck build installed GoogleTest or ran tests: $log"
  echo "sbuild, nocheck: built without GoogleTest in $((SECONDS - seconds)) s"
}

# One sbuild in the clean chroot, its results in FOLDER.
sbuild_in_clean_chroot() {
  local folder=$root/$1 dsc=$2
  shift 2
  rm -rf "$folder" && mkdir -p "$folder"
  (cd "$folder" && sbuild --chroot-mode=unshare --chroot="$root/build/chroot/bookworm-buildd.tar" \
    -d bookworm --no-run-lintian --no-run-piuparts --no-run-autopkgtest --jobs="$(nproc)" \
    "$@" "$dsc" >sbuild.out 2>&1) || { tail -n 60 "$folder/sbuild.out"; fail "sbuild $dsc"; }
}

# Registers qemu-user for aarch64 programs with the kernel's binfmt_misc (until the next boot),
# so that an aarch64 program that a test starts runs as any other would.
register_arm64_binfmt() {
  local handlers=/proc/sys/fs/binfmt_misc
  [ -e "$handlers/qemu-aarch64" ] && return
  if [ "$installing" = no ]; then
    echo "The arm64 stage needs qemu-aarch64 registered with binfmt_misc; as root:" >&2
    echo "  cat /usr/lib/binfmt.d/qemu-aarch64.conf > $handlers/register" >&2
    exit 2
  fi
  echo "Registering qemu-aarch64 with binfmt_misc, so that aarch64 programs run here (until reboot)"
  mountpoint -q "$handlers" || mount -t binfmt_misc binfmt_misc "$handlers"
  cat /usr/lib/binfmt.d/qemu-aarch64.conf >"$handlers/register"
}

stage_arm64() {
  need arm64 g++ make cmake git libgtest-dev mandoc pre-commit g++-aarch64-linux-gnu qemu-user \
    qemu-user-static lintian debhelper
  register_arm64_binfmt
  echo "== The documented aarch64 build, run under qemu-user on the sample as the x86-64 one is"
  run_documented_build arm64
  run_documented_build posix
  local arm x86
  arm=$(build/arm64/quintrel samples/notes.txt) || [ $? = 1 ] || fail "the aarch64 program failed"
  x86=$(build/posix/quintrel samples/notes.txt) || [ $? = 1 ] || fail "the x86-64 program failed"
  [ "$arm" = "$x86" ] || fail "on the sample, aarch64 said [$arm] and x86-64 [$x86]"
  echo "== The aarch64 programs' hardening and install (ctest -L)"
  ctest --preset arm64 -L 'hardening|install'
  echo "== Every Linux unit and end-to-end test, built for aarch64, under qemu-user"
  # qemu-user takes descriptors and address space of its own in the program's process, so it
  # cannot start the program under a low limit of either: those tests run in the linux stage (the
  # preset leaves them out).
  echo "Left out under qemu-user: EndToEnd.TheDescriptorLimitIsTold, EndToEnd.UnderALimit*, QuintrelEach.UnderALimit* (qemu needs descriptors and address space of its own)"
  build_preset test-arm64
  ctest --preset test-arm64
  echo "== The arm64 .deb, cross-built by dpkg-buildpackage -a arm64: its files, control data"
  echo "   and lintian (ctest -L deb)"
  ctest --preset arm64-deb
}

stage_sanitize() {
  need sanitize g++ make cmake git libgtest-dev mandoc
  echo "== Linux tests under AddressSanitizer and UndefinedBehaviorSanitizer"
  # The sanitizers' runtime needs descriptors and address space of its own before the program
  # starts: under a low limit of either it cannot. Those tests run in the linux stage (the preset
  # leaves them out).
  echo "Left out under the sanitizers: EndToEnd.TheDescriptorLimitIsTold, EndToEnd.UnderALimit*, QuintrelEach.UnderALimit* (their runtime needs descriptors and address space of its own)"
  build_preset test-sanitize
  ctest --preset test-sanitize
}

# ThreadSanitizer ends a program that it found a race in with exit code 66, after its report on
# standard error: the end-to-end tests require an empty one.
stage_tsan() {
  need tsan g++ make cmake libgtest-dev
  echo "== Every unit, end-to-end and random test under ThreadSanitizer"
  echo "Left out under ThreadSanitizer, whose runtime cannot run there (the test preset names them):"
  echo "  a limit of three descriptors or of address space, a file size limit, failing allocations"
  build_preset test-tsan
  ctest --preset test-tsan
  echo "ThreadSanitizer found no race."
}

stage_fuzz() {
  need fuzz make cmake clang
  need fuzz "$(clang_runtime_package)"
  echo "== Fuzzing: each libFuzzer target for ${QUINTREL_FUZZ_SECONDS:=30} s (ctest -L fuzz)"
  export QUINTREL_FUZZ_SECONDS
  build_preset fuzz
  ctest --preset fuzz -L fuzz
  echo "Fuzzing found nothing."
}

# The wrapper, the program it runs and what it leaves out are the test preset's own
# (CMakePresets.json, test-valgrind).
stage_valgrind() {
  need valgrind g++ make cmake libgtest-dev valgrind
  echo "== The end-to-end tests with the program under valgrind's memcheck"
  build_preset test-valgrind
  ctest --preset test-valgrind
}

for stage in "${stages[@]}"; do
  started=$SECONDS
  "stage_$stage"
  echo "Stage $stage passed in $(((SECONDS - started + 30) / 60)) min"
done
echo "Stages passed: ${stages[*]}"
