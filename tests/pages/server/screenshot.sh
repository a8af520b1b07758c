#!/usr/bin/env bash
# Saves the property sheet of a node of the delivered sample server, showing
# one page, to a PNG, with its frame: on a virtual X server under a window
# manager (tests/support/in_real_windows.sh).
# Usage: tests/pages/server/screenshot.sh OUTPUT.png PAGECLASS [pick] NODE...   (after a build)
#   e.g. screenshot.sh out.png ppgUnSupportedDirectives pick Sample "Main Server"
set -euo pipefail
root="$(cd "$(dirname "$0")/../../.." && pwd)"
out="$1"
shift
home="$(mktemp -d)"
trap 'rm -rf "$home"' EXIT
cp -r "$root/build/stage/." "$home/"
rm -f "$home/Corvale.ini" "$home/Sample/WorkArea/Serialize.srl"
CORVALE_HOME="$home" "$root/tests/support/in_real_windows.sh" --screen 1000x700 "$root/build/tests/page_screenshot" \
  "$out" "$@"
echo "$out"
