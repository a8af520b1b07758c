#!/usr/bin/env bash
# Saves a picture of one property page of the delivered sample server, taken
# on a fresh program folder under a virtual X server.
# Usage: tests/pages/server/screenshot.sh OUTPUT.png PAGE_CLASS[>BUTTON] NODE [NODE...]   (after a build)
#   e.g. screenshot.sh out.png ppgServerSettings Sample "Main Server"
#        screenshot.sh out.png "ppgGlobalProperties>cmdPortConfig" Sample
set -euo pipefail
root="$(cd "$(dirname "$0")/../../.." && pwd)"
home="$(mktemp -d)"
trap 'rm -rf "$home"' EXIT
cp -r "$root/build/stage/." "$home/"
rm -f "$home/Corvale.ini" "$home/Sample/WorkArea/Serialize.srl"
CORVALE_HOME="$home" xvfb-run -a -s "-screen 0 1000x700x24" \
  "$root/build/tests/pages_server_screenshot" "$@"
echo "$1"
