#!/bin/sh
# Runs ExitWhileDrawing RUNS times per mode at exit times spread over the start, the menu and
# Classic; every run must end with its own status 7 and no crash report.
# Usage: exit_while_drawing.sh RUNS MODES ASSETS WORK_DIR JAVA ARGS... (MODES: "offscreen window")
runs=$1 modes=$2 assets=$3 work=$4
shift 4
mkdir -p "$work"
fail=0
for mode in $modes; do
  crashed=0
  for i in $(seq 1 "$runs"); do
    delay=$((300 + i * 3000 / runs))
    log="$work/$mode-$i.log"
    rm -rf "$work/data-$mode"
    "$@" ExitWhileDrawing "$mode" "$assets" "$work/data-$mode" "$delay" >"$log" 2>&1
    status=$?
    if [ "$status" -ne 7 ] ||
        grep -q "SIGSEGV\|SIGABRT\|SIGBUS\|A fatal error has been detected\|double free\|corrupted\|AddressSanitizer\|terminate called" "$log"; then
      echo "FAIL $mode run $i (exit after $delay ms): status $status"
      grep -m 5 "SIG\|fatal\|free\|corrupted\|Sanitizer\|terminate" "$log"
      crashed=$((crashed + 1))
    fi
  done
  echo "$mode: $crashed of $runs exits crashed"
  [ "$crashed" -eq 0 ] || fail=1
done
exit $fail
