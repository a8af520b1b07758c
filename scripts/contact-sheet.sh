#!/usr/bin/env bash
# Builds docs/contact-sheet.png: every page of every node kind and every
# dialog a page's buttons open, as the help walk (tests/sweep/HelpTopicsTest)
# saves them under a virtual X server (the X platform, not the tests' own
# offscreen one, so windows size themselves to the virtual screen),
# assembled with ImageMagick's montage.
# The Windows server shows every page kind (ISAPI Extensions only there);
# the 1.3 server adds its gated server pages. Needs a build of test_sweep, xvfb-run and ImageMagick (not a test
# dependency: apt-get install imagemagick).
# Usage: scripts/contact-sheet.sh [OUTPUT.png]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="${1:-$root/docs/contact-sheet.png}"
shots="$(mktemp -d)"
trap 'rm -rf "$shots"' EXIT
CORVALE_SCREENSHOT_DIR="$shots" CORVALE_IN_REAL_WINDOWS=1 QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x1024x24" \
    "$root/build/tests/test_sweep" --gtest_filter='Corpus/HelpTopics.*' >/dev/null
montage -depth 8 -label '%t' -pointsize 11 -geometry '+6+6' -tile 6x \
    "$shots"/page_windows20_*.png "$shots"/page_unix13_server_*.png "$shots"/dialog_*.png "$out"
echo "$out"
