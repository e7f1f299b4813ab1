#!/usr/bin/env bash
# The last step of a release (scripts/output-folder.sh, replace_folder): the finished folder takes
# the place of a previous release only if that is still no more than the release made, and the
# previous one comes back when the new one cannot be moved in.
# Usage: replace-folder.sh
set -euo pipefail
cd "$(dirname "$0")/../.."
# shellcheck source=scripts/output-folder.sh
source scripts/output-folder.sh
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() {
  echo "FAILED: $*" >&2
  exit 1
}
listing() { (cd "$1" && find . -type f -exec sha256sum {} + | LC_ALL=C sort); }
# A release folder as release.sh leaves it: its files and SHA256SUMS over them.
make_release() {
  mkdir -p "$1"
  echo "$2" >"$1/quintrel.tar.gz"
  (cd "$1" && sha256sum -- * >SHA256SUMS)
}
# Runs replace_folder in a shell of its own, as release.sh ends with it; prints its exit code.
replace() {
  local status=0
  (replace_folder release.sh "$1" "$2" "$3" SHA256SUMS checksummed_names "$scratch/repository") \
    >"$scratch/log" 2>&1 || status=$?
  echo "$status"
}

# Nothing there yet, and a previous release: the new one takes the place.
for previous in none release; do
  rm -rf "$scratch/out" "$scratch/work" && mkdir "$scratch/work"
  make_release "$scratch/work/dist" new
  [ "$previous" = none ] || make_release "$scratch/out" old
  expected=$(listing "$scratch/work/dist")
  [ "$(replace "$scratch/work/dist" "$scratch/out" "$scratch/work/previous")" = 0 ] ||
    fail "the new release did not replace $previous: $(cat "$scratch/log")"
  [ "$(listing "$scratch/out")" = "$expected" ] || fail "the folder does not hold the new release"
done
echo "replaced: no folder, a previous release"

# A file put into the previous release while the new one was made: refused, nothing moved.
rm -rf "$scratch/out" "$scratch/work" && mkdir "$scratch/work"
make_release "$scratch/work/dist" new
make_release "$scratch/out" old
echo "the user's own" >"$scratch/out/notes.txt"
before=$(listing "$scratch/out")
status=$(replace "$scratch/work/dist" "$scratch/out" "$scratch/work/previous")
[ "$status" = 2 ] && grep -q 'holds more than release.sh made' "$scratch/log" ||
  fail "a folder changed meanwhile was not refused ($status): $(cat "$scratch/log")"
[ "$(listing "$scratch/out")" = "$before" ] && [ -d "$scratch/work/dist" ] ||
  fail "the refusal moved a folder"
echo "refused: a file put into the previous release meanwhile"

# A symbolic link where the release goes, to a folder or to nothing, is not a release: refused,
# nothing moved.
for target in "$scratch/elsewhere" "$scratch/gone"; do
  rm -rf "$scratch/out" "$scratch/work" "$scratch/elsewhere" && mkdir "$scratch/work"
  make_release "$scratch/work/dist" new
  [ "$target" != "$scratch/elsewhere" ] || make_release "$scratch/elsewhere" old
  ln -s "$target" "$scratch/out"
  status=$(replace "$scratch/work/dist" "$scratch/out" "$scratch/work/previous")
  [ "$status" = 2 ] && grep -q 'is not a folder' "$scratch/log" && [ -L "$scratch/out" ] &&
    [ -d "$scratch/work/dist" ] ||
    fail "a link to $target where the release goes ended with $status: $(cat "$scratch/log")"
  rm "$scratch/out"
done
echo "refused: a link where the release goes, to a previous release and to nothing"

# The new release cannot be moved in (the move of NEW fails, as on a full or read-only file
# system): the previous release is put back.
rm -rf "$scratch/out" "$scratch/work" && mkdir "$scratch/work"
make_release "$scratch/work/dist" new
make_release "$scratch/out" old
before=$(listing "$scratch/out")
mv() {
  if [ "${*: -2:1}" = "$scratch/work/dist" ]; then
    echo "mv: cannot move '$scratch/work/dist': Read-only file system" >&2
    return 1
  fi
  command mv "$@"
}
status=$(replace "$scratch/work/dist" "$scratch/out" "$scratch/work/previous")
unset -f mv
[ "$status" = 1 ] && grep -q 'could not be moved' "$scratch/log" ||
  fail "a failed move ended with $status: $(cat "$scratch/log")"
[ -d "$scratch/out" ] && [ "$(listing "$scratch/out")" = "$before" ] ||
  fail "the previous release was not put back after a failed move"
echo "put back: the previous release, when the new one could not be moved in"

# A folder of someone else's appears where the release goes, after the check and before the move:
# the release is not moved into it, and nothing of it is touched.
rm -rf "$scratch/out" "$scratch/work" && mkdir "$scratch/work"
make_release "$scratch/work/dist" new
mv() {
  if [ "${*: -2:1}" = "$scratch/work/dist" ]; then
    mkdir "$scratch/out" && echo "the user's own" >"$scratch/out/notes.txt"
  fi
  command mv "$@"
}
status=$(replace "$scratch/work/dist" "$scratch/out" "$scratch/work/previous")
unset -f mv
[ "$status" = 1 ] && [ ! -e "$scratch/out/dist" ] &&
  [ "$(ls -A "$scratch/out")" = notes.txt ] && [ -d "$scratch/work/dist" ] ||
  fail "a folder that appeared before the move ended with $status, holding: $(ls -A "$scratch/out")"
echo "refused: a folder that appeared where the release goes, after the check"
