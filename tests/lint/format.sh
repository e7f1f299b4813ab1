#!/bin/sh
# Every C++ source and header as .clang-format lays it out.
# Usage: format.sh SOURCE_FOLDER CLANG_FORMAT
set -eu
cd "$1"
find src tests fuzz bench -name '*.cpp' -o -name '*.h' | LC_ALL=C sort |
  xargs "$2" --dry-run -Werror
echo "clang-format: every source as .clang-format lays it out"
