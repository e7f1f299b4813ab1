#!/bin/sh
# The program under test run by valgrind's memcheck: any error it finds, a leak among them,
# changes the exit code, which every end-to-end test checks. Its log goes beside the build.
# Set by the test preset (test-valgrind): QUINTREL_MEMCHECK_PROGRAM, QUINTREL_MEMCHECK_LOGS.
# The preset runs the EndToEnd and QuintrelEach tests and leaves out those it cannot stand in
# for: the runs of another program (fault injection, failing allocation, a copy run as nobody);
# the outputs that cannot be written (a closed standard output, whose descriptor valgrind's own
# log would take, and file size limits, under which it cannot write its log); limits of
# descriptors and address space, which valgrind cannot start under; a working folder that was
# removed, in which this shell complains of getcwd() before valgrind starts.
exec valgrind -q --error-exitcode=99 --leak-check=full --errors-for-leak-kinds=definite,indirect \
  --log-file="$QUINTREL_MEMCHECK_LOGS/memcheck.%p" "$QUINTREL_MEMCHECK_PROGRAM" "$@"
