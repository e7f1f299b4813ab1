#!/bin/sh
# The Windows program's hardening, read off the built program: placed anywhere, data never run,
# terminal-server aware, large addresses (32-bit) or high-entropy placement (64-bit), the stack
# protector linked in, and no time stamp.
# Usage: windows_hardening.sh PROGRAM.exe i686|x86_64
set -eu
exe=$1 arch=$2
fail() {
  echo "FAILED: $*" >&2
  exit 1
}
headers=$(x86_64-w64-mingw32-objdump -p "$exe")
for flag in DYNAMIC_BASE NX_COMPAT TERMINAL_SERVICE_AWARE; do
  echo "$headers" | grep -q "^[[:space:]]*$flag\$" || fail "$exe lacks $flag"
done
if [ "$arch" = i686 ]; then
  echo "$headers" | grep -q 'large address aware' || fail "$exe is not large address aware"
else
  echo "$headers" | grep -q "^[[:space:]]*HIGH_ENTROPY_VA\$" || fail "$exe lacks HIGH_ENTROPY_VA"
fi
echo "$headers" | grep -q 'Time/Date.*1970' || fail "$exe carries a time stamp"
x86_64-w64-mingw32-nm "$exe" | grep -q '__stack_chk_guard$' || fail "$exe has no stack protector"
echo "hardening: $exe placed at random with DEP, terminal-server aware, with the stack protector" \
  "and no time stamp$([ "$arch" = i686 ] && echo ', large address aware')"
