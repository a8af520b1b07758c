#!/usr/bin/env bash
# Screenshots of the server tuning dialogs under a virtual X server, on a
# fresh program folder: one PNG per dialog, named by its object name.
# Usage: tests/dialogs/server_tuning/screenshot/screenshot.sh [OUTPUT_FOLDER]   (after a build)
set -euo pipefail
root="$(cd "$(dirname "$0")/../../../.." && pwd)"
out="${1:-$root/build/screenshots}"
mkdir -p "$out"
home="$(mktemp -d)"
trap 'rm -rf "$home"' EXIT
cp -r "$root/build/stage/." "$home/"
mkdir -p "$home/Shot/WorkArea"
printf '[Shot]\nSERVER_NAME=Shot\nAPACHE_VERSION=2.0.49\nCONNECT_TYPE=0\nOS_TYPE=Linux / Unix\n' >"$home/Corvale.ini"
printf '%s\r\n' 'ServerRoot "/etc/apache2"' \
  'LoadModule status_module /usr/lib/apache2/modules/mod_status.so' \
  'LoadModule cache_module /usr/lib/apache2/modules/mod_cache.so' \
  'LoadModule mime_module /usr/lib/apache2/modules/mod_mime.so' \
  'ExtendedStatus On' 'CacheRoot "/var/cache/apache2"' 'MaxClients 150' 'StartServers 5' \
  'MinSpareServers 5' 'MaxSpareServers 10' 'SetEnv APP_MODE production' 'SetEnv GREETING "hello world"' \
  'ScriptLog logs/cgi.log' 'ScriptLogBuffer 1024' \
  'AddHandler cgi-script .cgi' 'AddType text/x-odd .odd' 'Action cgi-script /cgi-bin/run.cgi' \
  'Script PUT /cgi-bin/put.cgi' 'ImapMenu formatted' 'XBitHack Full' 'SSIErrorMsg "[error]"' \
  'DeflateCompressionLevel 6' 'DeflateFilterNote Ratio ratio' 'KeepAlive On' 'KeepAliveTimeout 15' \
  'MaxKeepAliveRequests 100' >"$home/Shot/WorkArea/httpd.conf"
CORVALE_HOME="$home" xvfb-run -a -s "-screen 0 1000x700x24" \
  "$root/build/tests/server_tuning_screenshot" "$home/Shot/WorkArea/httpd.conf" "$out"
ls "$out"
