#!/usr/bin/env bash
# Builds docs/contact-sheet.png: every page of every node kind and every
# dialog a page's buttons open, as the help walk (tests/sweep/HelpTopicsTest)
# saves them under a virtual X server (the X platform, not the tests' own
# offscreen one, so windows size themselves to the virtual screen),
# assembled with ImageMagick (scripts/deps.sh installs it, with xvfb-run).
# The Windows server shows every page kind (ISAPI Extensions only there);
# the 1.3 server adds its gated server pages. Needs a build of test_sweep.
# Usage: scripts/contact-sheet.sh [OUTPUT.png]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="${1:-$root/docs/contact-sheet.png}"
for tool in xvfb-run convert montage identify; do
  command -v "$tool" >/dev/null || { echo "contact sheet: $tool is missing (scripts/deps.sh installs it)" >&2; exit 1; }
done
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir "$work/shots" "$work/tiles"
# The caller's desktop would give Qt its look and its order of dialog buttons.
env -u XDG_CURRENT_DESKTOP -u DESKTOP_SESSION -u KDE_FULL_SESSION -u QT_QPA_PLATFORMTHEME -u QT_STYLE_OVERRIDE \
  CORVALE_SCREENSHOT_DIR="$work/shots" CORVALE_IN_REAL_WINDOWS=1 QT_QPA_PLATFORM=xcb \
  xvfb-run -a -s "-screen 0 1280x1024x24" \
  "$root/build/tests/test_sweep" --gtest_filter='Corpus/HelpTopics.*' >/dev/null

# Each picture gets its name written under it, in the picture itself, as
# wide as the name needs: a label montage adds itself is placed from the
# row's first picture and may lie under the next row.
font=()
if command -v fc-match >/dev/null; then
  file="$(fc-match -f '%{file}' 'DejaVu Sans:style=Book' 2>/dev/null || true)"
  [[ -f "$file" ]] && font=(-font "$file")
fi
shopt -s nullglob
shots=("$work/shots"/page_windows20_*.png "$work/shots"/page_unix13_server_*.png "$work/shots"/dialog_*.png)
[[ ${#shots[@]} -gt 0 ]] || { echo "contact sheet: the help walk saved no picture" >&2; exit 1; }
n=0
for shot in "${shots[@]}"; do
  n=$((n + 1))
  convert "$shot" -background white -fill black "${font[@]}" -pointsize 13 -gravity center \
    label:"$(basename "$shot" .png)" -append -bordercolor white -border 4 \
    "$work/tiles/$(printf '%04d' "$n").png"
done
# Every cell as large as the largest labelled picture, so none is cut or
# covers its neighbour.
cell="$(identify -format '%w %h\n' "$work/tiles"/*.png |
        awk '$1 > w { w = $1 } $2 > h { h = $2 } END { print w "x" h }')"
montage -define png:exclude-chunk=date,time -depth 8 -background '#d8d8d8' -geometry "${cell}+6+6" -tile 6x "$work/tiles"/*.png "$out"
echo "$out"
