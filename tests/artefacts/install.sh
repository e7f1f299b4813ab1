#!/bin/sh
# The README's install from source into a scratch prefix, and its removal by
# install_manifest.txt, which must leave no file behind.
# Usage: install.sh BUILD_FOLDER
set -eu
build=$1
fail() {
  echo "FAILED: $*" >&2
  exit 1
}
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --strip --prefix "$prefix" >/dev/null
installed=$(cd "$prefix" && find . -type f | LC_ALL=C sort | tr '\n' ' ')
[ "$installed" = "./bin/quintrel ./bin/quintrel-each ./share/doc/quintrel/LICENSE ./share/doc/quintrel/README.md ./share/man/man1/quintrel-each.1.gz ./share/man/man1/quintrel.1.gz " ] ||
  fail "cmake --install put: $installed"
xargs -d '\n' rm -- <"$build/install_manifest.txt"
[ -z "$(find "$prefix" -type f)" ] || fail "install_manifest.txt left files behind"
echo "installed: $installed; removed by install_manifest.txt"
