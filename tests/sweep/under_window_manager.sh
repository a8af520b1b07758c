#!/usr/bin/env bash
# Runs a test program in real windows: on a virtual X server of its own, under
# the openbox window manager (scripts/deps.sh installs both), on Qt's xcb
# platform. The tests it runs skip themselves on the offscreen platform.
# Usage: under_window_manager.sh PROGRAM [ARGUMENTS...]
set -euo pipefail
command -v openbox >/dev/null || { echo "openbox is needed: scripts/deps.sh" >&2; exit 1; }
inside=$(mktemp)
trap 'rm -f "$inside"' EXIT
cat >"$inside" <<'INSIDE'
#!/usr/bin/env bash
openbox >/dev/null 2>&1 &
wm=$!
trap 'kill $wm 2>/dev/null' EXIT
# The window manager owns the screen before the first window is mapped.
sleep 1
QT_QPA_PLATFORM=xcb "$@"
INSIDE
chmod +x "$inside"
xvfb-run -a -s "-screen 0 1280x1024x24" "$inside" "$@"
