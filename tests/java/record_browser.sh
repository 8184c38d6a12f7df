#!/bin/sh
# The browser of the window test: writes its one argument down (beside the game's data) and ends.
[ $# -eq 1 ] || { echo "record_browser: $# arguments" >&2; exit 2; }
printf '%s\n' "$1" >>"$TESSEL_BROWSER_LOG"
