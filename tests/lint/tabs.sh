#!/usr/bin/env bash
# No file holds a tab but those that must: the repository's own pre-commit hook, run by the
# pre-commit framework over every file of the tree with the quintrel-each just built, as a
# contributor's commit runs it (.pre-commit-config.yaml).
# Usage: tabs.sh SOURCE_FOLDER QUINTREL_EACH
set -euo pipefail
cd "$1"
export PATH="$(dirname "$2"):$PATH"
# The framework's own cache and settings, apart from the user's.
PRE_COMMIT_HOME=$(mktemp -d)
export PRE_COMMIT_HOME
trap 'rm -rf "$PRE_COMMIT_HOME"' EXIT
# Files not yet added to Git are in the tree too: the framework lists only Git's.
untracked=$(git ls-files --others --exclude-standard)
files=$( { git ls-files; printf '%s\n' "$untracked"; } | sed '/^$/d')
mapfile -t all <<<"$files"
pre-commit run quintrel --config .pre-commit-config.yaml --files "${all[@]}"
