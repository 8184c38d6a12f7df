#!/bin/sh
# Runs HostThreadsTest (the arguments are its java command line) and checks that the careless
# host's calls left a bounded log: refusals and forged handles get a few lines, not one per call.
log=$(mktemp)
"$@" 2>"$log"
status=$?
count() { grep -c "$1" "$log"; }
forged=$(count "is not a pending rating call-back")
executes=$(count "nativeExecute S")
offthread=$(count "off the GL thread")
surfaces=$(count "surface refused\|offscreen frame not resized")
echo "log: $(wc -l <"$log") lines; forged handles $forged, nativeExecute $executes, off-thread $offthread, surfaces $surfaces"
fail=0
[ "$status" -eq 0 ] || { echo "FAIL the host test exited with $status"; fail=1; }
[ "$forged" -ge 1 ] && [ "$forged" -le 8 ] || { echo "FAIL forged handles logged $forged lines"; fail=1; }
[ "$executes" -le 16 ] || { echo "FAIL nativeExecute logged $executes lines"; fail=1; }
[ "$offthread" -ge 1 ] && [ "$offthread" -le 32 ] || { echo "FAIL off-thread calls logged $offthread lines"; fail=1; }
[ "$surfaces" -ge 3 ] || { echo "FAIL the refused surfaces were not logged ($surfaces)"; fail=1; }
grep "not logged" "$log" | head -3
rm -f "$log"
exit $fail
