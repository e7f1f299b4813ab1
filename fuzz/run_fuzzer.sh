#!/bin/sh
# Runs a libFuzzer target for QUINTREL_FUZZ_SECONDS (30) seconds from its seeds; the inputs it
# finds go to a scratch folder, so that the seeds in the repository stay as they are.
# Usage: run_fuzzer.sh TARGET SEEDS_FOLDER
set -eu
target=$1 seeds=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
if ! "$target" -max_total_time="${QUINTREL_FUZZ_SECONDS:-30}" -print_final_stats=1 \
  "$scratch" "$seeds" >"$scratch.log" 2>&1; then
  tail -n 40 "$scratch.log"
  rm -f "$scratch.log"
  echo "FAILED: $(basename "$target")" >&2
  exit 1
fi
echo "$(basename "$target"): $(grep -E '^Done' "$scratch.log")"
rm -f "$scratch.log"
