#!/bin/bash
# Runs a Windows program under wine, for ctest and the build's steps that run the test programs:
#   cmake/wine.sh PROGRAM.exe [ARGUMENT]...
# Now and then wine loses a start: the program's process dies before any of its code has run, and wine
# exits with 1 having written nothing. Such a run is made again, twice at most, and told on standard
# error. The test programs write to standard output before they can end with 1, so a run that wrote
# nothing there and exited with 1 never ran; any other run is left as it ended. Standard output goes
# through as it comes.
set -u
written=$(mktemp)
trap 'rm -f "$written"' EXIT
for attempt in 1 2 3; do
  wine "$@" | tee "$written"
  status=${PIPESTATUS[0]}
  if [ "$status" != 1 ] || [ -s "$written" ] || [ "$attempt" = 3 ]; then
    exit "$status"
  fi
  echo "wine lost the start of $1 (exit status 1, nothing written); starting it again" >&2
done
