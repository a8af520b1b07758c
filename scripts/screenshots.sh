#!/usr/bin/env bash
# Takes the pictures of docs/screenshots again, for people to look at: the
# dialogs and pages the picture programs draw, each shown on a virtual X
# server under a window manager (tests/support/in_real_windows.sh), so that a
# dialog's picture has its title bar and frame. Needs a build, and Xvfb and
# openbox (scripts/deps.sh installs them). A picture the window manager does
# not frame is not taken: the script names it and ends with 1.
# Usage: scripts/screenshots.sh [FOLDER]   (default docs/screenshots)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="$(mkdir -p "${1:-$root/docs/screenshots}" && cd "${1:-$root/docs/screenshots}" && pwd)"
tests="$root/build/tests"
home="$(mktemp -d)"
sample="$(mktemp -d)"
trap 'rm -rf "$home" "$sample"' EXIT

# The server pages show the delivered sample server, as a first start does.
cp -r "$root/build/stage/." "$sample/"
rm -f "$sample/Corvale.ini" "$sample/Sample/WorkArea/Serialize.srl"

# The server tuning dialogs read a small working copy of their own.
cp -r "$root/build/stage/." "$home/"
mkdir -p "$home/Shot/WorkArea"
printf '[%s]\nSERVER_NAME=%s\nAPACHE_VERSION=%s\nCONNECT_TYPE=0\nOS_TYPE=Linux / Unix\n' \
  Shot Shot 2.0.49 Shot13 Shot13 1.3.29 >"$home/Corvale.ini"
printf '%s\r\n' 'ServerRoot "/etc/apache2"' \
  'LoadModule status_module /usr/lib/apache2/modules/mod_status.so' \
  'LoadModule cache_module /usr/lib/apache2/modules/mod_cache.so' \
  'LoadModule mime_module /usr/lib/apache2/modules/mod_mime.so' \
  'ClearModuleList' 'AddModule mod_so.c' 'AddModule mod_mime.c' \
  'ExtendedStatus On' 'CacheRoot "/var/cache/apache2"' 'MaxClients 150' 'StartServers 5' \
  'MinSpareServers 5' 'MaxSpareServers 10' 'SetEnv APP_MODE production' 'SetEnv GREETING "hello world"' \
  'PassEnv LD_LIBRARY_PATH' 'PassEnv TZ' 'UnsetEnv PERL5LIB' \
  'BrowserMatch "MSIE 6" nokeepalive' 'SetEnvIf Request_URI "\.gif$" image-request' \
  'ScriptLog logs/cgi.log' 'ScriptLogBuffer 1024' \
  'AddHandler cgi-script .cgi' 'AddType text/x-odd .odd' 'Action cgi-script /cgi-bin/run.cgi' \
  'Script PUT /cgi-bin/put.cgi' 'ImapMenu formatted' 'XBitHack Full' 'SSIErrorMsg "[error]"' \
  'DeflateCompressionLevel 6' 'DeflateFilterNote Ratio ratio' 'KeepAlive On' 'KeepAliveTimeout 15' \
  'MaxKeepAliveRequests 100' >"$home/Shot/WorkArea/httpd.conf"

# Runs in real windows: each program that draws pictures, every one of them
# even when one misses some; a picture missed is named where it was missed.
cat >"$home/take.sh" <<TAKE
#!/usr/bin/env bash
set -uo pipefail
export CORVALE_SCREENSHOT_DIR="$out"
missed=()
take() { "\$@" >/dev/null || missed+=("\$(basename "\$1") \${*:2}"); }
for pictures in pictures_dialogs_mime_language pictures_dialogs_server_tuning pictures_pages_directory \\
                pictures_pages_server; do
  take "$tests/\$pictures"
done
CORVALE_HOME="$home" take "$tests/headers_screenshot" "$out"
CORVALE_HOME="$home" take "$tests/server_tuning_screenshot" "$home/Shot/WorkArea/httpd.conf" "$out"
page() { CORVALE_HOME="$sample" take "$tests/page_screenshot" "$out/\$1.png" "\${@:2}"; }
page ppgGlobalProperties ppgGlobalProperties Sample
page ppgGlobalProperties_1 ppgGlobalProperties_1 Sample
page frmPortConfiguration ppgGlobalProperties click=cmdPortConfig Sample
page ppgServerSettings ppgServerSettings Sample "Main Server"
page ppgDocuments ppgDocuments pick Sample "Main Server"
page frmIndexOptions ppgDocuments click=cmdIndexOptions Sample "Main Server"
page ppgUnSupportedDirectives ppgUnSupportedDirectives pick Sample "Main Server"
if [[ \${#missed[@]} -gt 0 ]]; then
  echo "screenshots: pictures not taken (each named above), by:" >&2
  printf '  %s\\n' "\${missed[@]}" >&2
  exit 1
fi
TAKE
chmod +x "$home/take.sh"
CORVALE_REAL_WINDOWS_LIMIT=1800 "$root/tests/support/in_real_windows.sh" "$home/take.sh"
echo "$out"
