#!/usr/bin/env bash
# Takes a screenshot of Corvale on a fresh program folder holding the
# delivered sample server (expanded, a directory selected) under a virtual X
# server; with "prompt" as second argument, of the first-connection prompt.
# Usage: tests/snapin/screenshot.sh [OUTPUT.png [prompt]]   (after a build)
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
out="${1:-$root/build/shell-screenshot.png}"
home="$(mktemp -d)"
trap 'rm -rf "$home"' EXIT
cp -r "$root/build/stage/." "$home/"
rm -f "$home/Corvale.ini" "$home/Sample/WorkArea/Serialize.srl"
CORVALE_HOME="$home" xvfb-run -a -s "-screen 0 1000x640x24" \
  "$root/build/tests/shell_screenshot" "$out" ${2:-}
echo "$out"
