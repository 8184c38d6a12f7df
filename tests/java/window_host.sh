#!/bin/sh
# Runs WindowHostTest (the arguments are its java command line, the data directory last but one)
# and checks how the program ended: status 0 from the window's own exit, no crash report, the key
# names all known to the library, and the game sent to the background on the way out (its pause
# time stored).
log=$(mktemp)
"$@" >"$log" 2>&1
status=$?
data=$(eval echo "\${$(($# - 1))}")
grep -v "^ALSA" "$log"
fail=0
[ "$status" -eq 0 ] || { echo "FAIL the window test exited with $status"; fail=1; }
if grep -q "SIGSEGV\|SIGABRT\|A fatal error has been detected\|double free\|terminate called" "$log"; then
  echo "FAIL a crash was reported"
  fail=1
fi
unknown=$(grep -c "is no key name" "$log")
[ "$unknown" -eq 1 ] && grep -q '"no such key" is no key name' "$log" ||
  { echo "FAIL key names the library does not know: $unknown lines"; fail=1; }
grep -A1 "<key>PauseTime</key>" "$data/settings.plist" | grep -q "<string>[1-9-]" ||
  { echo "FAIL closing the window did not send the game to the background"; fail=1; }
rm -f "$log"
exit $fail
