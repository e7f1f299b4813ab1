#!/usr/bin/env bash
# What scripts/release.sh refuses, with exit code 2 and its reason, before it builds anything:
# each refusal leaves the folder named as it was and no partial folder beside it. Run in a
# clone of the commit, which it changes and puts back.
# Usage: refusals.sh CLONE
set -euo pipefail
clone=$1
log=$(mktemp)
scratch=$(mktemp -d)
trap 'rm -rf "$log" "$scratch"' EXIT
fail() {
  echo "FAILED: $*" >&2
  exit 1
}
listing() { { find "$1" 2>/dev/null || true; } | LC_ALL=C sort | md5sum; }
expect_refused() {  # folder, reason
  local folder=$1 reason=$2 before status=0
  before=$(listing "$folder")
  "$clone/scripts/release.sh" "$folder" >"$log" 2>&1 || status=$?
  [ "$status" = 2 ] && grep -q "$reason" "$log" ||
    fail "the release into $folder ended with $status, not refused for '$reason': $(cat "$log")"
  [ "$before" = "$(listing "$folder")" ] || fail "a refused release changed $folder"
  [ -z "$(find "$(dirname "$folder")" -maxdepth 1 -name "$(basename "$folder").partial-*")" ] ||
    fail "a refused release left a partial folder beside $folder"
  echo "refused, $reason: $folder"
}
commit() { git -C "$clone" -c user.name=T -c user.email=t@example.org commit -qam "$1"; }

home=$scratch/home
mkdir "$home"
echo "a file of the user's own" >"$home/notes"
new=$scratch/release
expect_refused "$clone" "holds this repository"
expect_refused "$(dirname "$clone")" "holds this repository"
expect_refused "$clone/debian/.." "holds this repository"
# A relative name is taken from the repository's root, wherever the release is started.
status=0
(cd "$scratch" && "$clone/scripts/release.sh" ..) >"$log" 2>&1 || status=$?
[ "$status" = 2 ] && grep -q "holds this repository" "$log" ||
  fail "the release into .. (from the root) ended with $status: $(cat "$log")"
echo "refused, holds this repository: .., taken from the repository's root"
expect_refused "$home" "is not what release.sh made"
expect_refused "$clone/README.md" "is not a folder"
if [ "$(id -u)" = 0 ]; then
  chown 65534:65534 "$home"
  expect_refused "$home" "is someone else's"
fi
status=0
"$clone/scripts/build-deb.sh" "$clone" >"$log" 2>&1 || status=$?
[ "$status" = 2 ] && grep -q 'holds this repository' "$log" ||
  fail "build-deb.sh took the repository for its folder: $(cat "$log")"
echo "refused, holds this repository: build-deb.sh into $clone"

echo "# a change" >>"$clone/README.md"
expect_refused "$new" "uncommitted changes"
git -C "$clone" checkout -q README.md
sed -i '1s/^quintrel ([^)]*)/quintrel (0.9)/' "$clone/debian/changelog"
commit "another version"
expect_refused "$new" "versions disagree"
git -C "$clone" reset -q --hard HEAD~1
sed -i '1s/^quintrel ([^)]*)/quintrel ()/' "$clone/debian/changelog"
sed -i 's/^project(quintrel VERSION [^ )]*/project(quintrel/' "$clone/CMakeLists.txt"
commit "no version"
expect_refused "$new" "versions disagree"
git -C "$clone" reset -q --hard HEAD~1
attributes=$(git -C "$clone" rev-parse --absolute-git-dir)/info/attributes
mkdir -p "$(dirname "$attributes")"
echo '*.md export-ignore' >"$attributes"
expect_refused "$new" "attributes of its own"
rm -f "$attributes"
