#!/usr/bin/env bash
# Saves the property sheet of a node of the delivered sample server, showing
# one page, to a PNG, under a virtual X server.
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
CORVALE_HOME="$home" xvfb-run -a -s "-screen 0 1000x700x24" "$root/build/tests/page_screenshot" "$out" "$@"
echo "$out"
