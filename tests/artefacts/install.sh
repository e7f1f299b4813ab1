#!/bin/sh
# The README's install from source into a scratch prefix, and its removal by
# install_manifest.txt, which must leave no file behind. cmake --install writes the build's
# install_manifest.txt: the one a user's own install left there is put back afterwards, so that
# the README's uninstall still removes what that install put. The installed README's links
# resolve among the documents installed beside it.
# Usage: install.sh BUILD_FOLDER
set -eu
build=$1
fail() {
  echo "FAILED: $*" >&2
  exit 1
}
manifest=$build/install_manifest.txt
scratch=$(mktemp -d)
prefix=$scratch/prefix
trap 'rm -rf "$scratch"' EXIT
if [ -f "$manifest" ]; then cp -p "$manifest" "$scratch/users-manifest"; fi
put_back_users_manifest() {
  if [ -f "$scratch/users-manifest" ]; then
    cp -p "$scratch/users-manifest" "$manifest"
  else
    rm -f "$manifest"
  fi
}
cmake --install "$build" --strip --prefix "$prefix" >/dev/null
installed=$(cd "$prefix" && find . -type f | LC_ALL=C sort | tr '\n' ' ')
[ "$installed" = "./bin/quintrel ./bin/quintrel-each ./share/doc/quintrel/CONTRIBUTING.md ./share/doc/quintrel/LICENSE ./share/doc/quintrel/README.md ./share/doc/quintrel/docs/design.md ./share/doc/quintrel/docs/performance.md ./share/doc/quintrel/docs/testing.md ./share/man/man1/quintrel-each.1.gz ./share/man/man1/quintrel.1.gz " ] ||
  fail "cmake --install put: $installed"
bash "$(dirname "$0")/../lint/links.sh" "$prefix/share/doc/quintrel" >/dev/null ||
  fail "the installed README's links"
cp "$manifest" "$scratch/scratch-manifest"
put_back_users_manifest
xargs -d '\n' rm -- <"$scratch/scratch-manifest"
[ -z "$(find "$prefix" -type f)" ] || fail "install_manifest.txt left files behind"
if [ -f "$manifest" ] && grep -qF "$prefix" "$manifest"; then
  fail "the build's install_manifest.txt names the scratch prefix, not the user's install"
fi
echo "installed: $installed; removed by install_manifest.txt; the build's own manifest kept"
