#!/usr/bin/env bash
# Runs a program in real windows: on a virtual X server of its own (Xvfb, on
# a display it picks free itself, so that runs side by side never meet) under
# the openbox window manager, on Qt's xcb platform, and stops both after it.
# The program gets DISPLAY and CORVALE_IN_REAL_WINDOWS=1 (the test mains then
# stay on that display instead of their offscreen one); the display the
# caller may have is never used. Exits with the program's status; with 77,
# and a line that says why, when the server or the window manager could not
# be had. The program is stopped after CORVALE_REAL_WINDOWS_LIMIT seconds
# (default 240, for a machine loaded far past its cores), everything else
# within seconds.
# Usage: in_real_windows.sh [--screen WIDTHxHEIGHT] PROGRAM [ARGUMENTS...]
set -uo pipefail
screen=1280x1024
if [[ "${1:-}" == --screen ]]; then
  screen=$2
  shift 2
fi
for tool in Xvfb openbox timeout; do
  command -v "$tool" >/dev/null || { echo "in real windows: $tool is missing (scripts/deps.sh installs it)"; exit 77; }
done

work=$(mktemp -d)
program=
wm=
xvfb=
stop() {
  for pid in $program $wm $xvfb; do
    kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
  done
  rm -rf "$work"
}
trap stop EXIT
# Stopped from outside (the test that started it ends), it stops everything.
trap 'exit 143' TERM INT HUP

limit=${CORVALE_REAL_WINDOWS_LIMIT:-240}
# Until the condition holds, however loaded the machine; given up when the
# process that is to make it hold has ended, or after the program's limit.
waitFor() {
  local until=$((SECONDS + limit))
  until eval "$1"; do
    kill -0 "$2" 2>/dev/null && ((SECONDS < until)) || return 1
    sleep 0.1
  done
}

# Xvfb writes the number of the display it took once it takes connections;
# it ends by itself at the latest a while after the program's limit (its
# start and the window manager's may take as long each). It repeats no key
# (-r): a key pressed through it is released a moment later, on a loaded
# machine a long moment, which it would take for a key held down.
timeout $((3 * limit + 200)) Xvfb -displayfd 3 -screen 0 "${screen}x24" -nolisten tcp -r 3>"$work/display" \
  >"$work/xvfb.log" 2>&1 &
xvfb=$!
if ! waitFor '[[ -s "$work/display" ]]' "$xvfb"; then
  echo "in real windows: Xvfb did not start: $(tail -n 3 "$work/xvfb.log" | tr '\n' ' ')"
  exit 77
fi
display=":$(tr -dc 0-9 <"$work/display")"
unset XAUTHORITY WAYLAND_DISPLAY
# Nor the caller's desktop: Qt would take its look and its order of dialog
# buttons (Apply, Cancel, OK on one desktop, OK, Cancel, Apply on another),
# and the tests and the pictures would differ from one desktop to the next.
unset XDG_CURRENT_DESKTOP DESKTOP_SESSION KDE_FULL_SESSION QT_QPA_PLATFORMTHEME QT_STYLE_OVERRIDE

# The window manager owns the screen before the program maps a window.
DISPLAY=$display timeout $((2 * limit + 200)) openbox --sm-disable --startup "touch $work/managed" \
  >/dev/null 2>&1 &
wm=$!
if ! waitFor '[[ -e "$work/managed" ]]' "$wm"; then
  echo "in real windows: openbox did not start on $display"
  exit 77
fi

DISPLAY=$display QT_QPA_PLATFORM=xcb CORVALE_IN_REAL_WINDOWS=1 timeout -k 5 "$limit" "$@" <&0 &
program=$!
wait "$program"
status=$?
program=
[[ $status -eq 124 || $status -eq 137 ]] && echo "in real windows: $1 was stopped after ${limit} s"
exit $status
