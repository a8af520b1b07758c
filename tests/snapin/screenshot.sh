#!/usr/bin/env bash
# Takes a screenshot of Corvale on a fresh program folder holding the
# delivered sample server (expanded, a directory selected) under a virtual X
# server; with "prompt" as second argument, of the first-connection prompt;
# with "menu" or "sheet", of the context menu or the property sheet of a
# remote server "Web" made from the sample.
# Usage: tests/snapin/screenshot.sh [OUTPUT.png [prompt|menu|sheet]]   (after a build)
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
out="${1:-$root/build/shell-screenshot.png}"
home="$(mktemp -d)"
trap 'rm -rf "$home"' EXIT
cp -r "$root/build/stage/." "$home/"
rm -f "$home/Corvale.ini" "$home/Sample/WorkArea/Serialize.srl"
if [[ "${2:-}" == menu || "${2:-}" == sheet ]]; then
  cp -r "$home/Sample" "$home/Web"
  printf '[Web]\nSERVER_NAME=Web\nAPACHE_VERSION=2.0.49\nCONNECT_TYPE=1\nREMOTE_HOST=ftp.example.org\nPORT_NUMBER=21\nUSERNAME=webadmin\nREMOTE_FOLDER=/etc/apache2\nOS_TYPE=Linux / Unix\n' >"$home/Corvale.ini"
fi
CORVALE_HOME="$home" xvfb-run -a -s "-screen 0 1000x640x24" \
  "$root/build/tests/shell_screenshot" "$out" ${2:-}
echo "$out"
