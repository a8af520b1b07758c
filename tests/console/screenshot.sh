#!/usr/bin/env bash
# Takes a screenshot of the console with the test snap-in (a tree, a result
# list and an open property sheet) under a virtual X server.
# Usage: tests/console/screenshot.sh [OUTPUT.png]   (after a build)
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
out="${1:-$root/build/console-screenshot.png}"
home="$(mktemp -d)"
trap 'rm -rf "$home"' EXIT
CORVALE_HOME="$home" xvfb-run -a -s "-screen 0 1280x800x24" \
  "$root/build/tests/console_screenshot" "$out"
echo "$out"
