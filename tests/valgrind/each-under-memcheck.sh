#!/bin/sh
# quintrel-each under valgrind's memcheck, as under-memcheck.sh runs quintrel; its helper threads
# run one at a time there, which changes no answer. Set by the test preset (test-valgrind):
# QUINTREL_MEMCHECK_EACH_PROGRAM.
QUINTREL_MEMCHECK_PROGRAM=$QUINTREL_MEMCHECK_EACH_PROGRAM
export QUINTREL_MEMCHECK_PROGRAM
exec "$(dirname "$0")/under-memcheck.sh" "$@"
