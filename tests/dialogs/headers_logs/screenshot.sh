#!/usr/bin/env bash
# Draws the HTTP Headers page, its dialogs and the alias and log dialogs under a virtual X server.
# Usage: tests/dialogs/headers_logs/screenshot.sh [FOLDER]   (after a build)
set -euo pipefail
root="$(cd "$(dirname "$0")/../../.." && pwd)"
out="${1:-$root/build/screenshots}"
mkdir -p "$out"
QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1000x700x24" "$root/build/tests/headers_screenshot" "$out"
ls "$out"
