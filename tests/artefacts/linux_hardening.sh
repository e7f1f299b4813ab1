#!/bin/sh
# The Linux program's hardening, read off the built files: a static position-independent
# program, its relocated data read-only once it runs; our objects with the stack protector,
# checked copies and control-flow protection (x86: CET's IBT and SHSTK; aarch64: BTI and PAC).
# Usage: linux_hardening.sh PROGRAM OBJECTS_FOLDER CONTROL_FLOW_NOTE
set -eu
program=$1 objects=$2 control_flow=$3
fail() {
  echo "FAILED: $*" >&2
  exit 1
}
readelf -h "$program" | grep -q 'Type: *DYN' || fail "$program is not position-independent"
readelf -d "$program" | grep -q 'Flags: NOW PIE' || fail "$program binds lazily or is no PIE"
readelf -lW "$program" | grep -q GNU_RELRO || fail "$program has no read-only relocations"
! readelf -d "$program" | grep -q NEEDED || fail "$program needs a shared library"
symbols=$(nm -A "$objects"/*.a 2>/dev/null)
echo "$symbols" | grep -q ' U __stack_chk_fail$' || fail "no stack protector"
echo "$symbols" | grep -q ' U __snprintf_chk$' || fail "no checked copies"
readelf -n "$objects"/libquintrel_scan.a | grep -q "$control_flow" ||
  fail "no control-flow protection ($control_flow)"
echo "hardening: $program is a static PIE with BIND_NOW and RELRO; stack protector," \
  "_FORTIFY_SOURCE and control-flow protection ($control_flow) in our objects"
