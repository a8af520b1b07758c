#!/usr/bin/env bash
# Takes the pictures of docs/screenshots again, for people to look at: the
# dialogs and pages the picture programs draw, each shown on a virtual X
# server under a window manager (tests/support/in_real_windows.sh), so that a
# dialog's picture has its title bar and frame. Needs a build, and Xvfb and
# openbox (scripts/deps.sh installs them). Each picture waits for its window
# to stand framed, active and still, however loaded the machine, until one
# deadline for all of them (an hour: an idle machine takes a minute); one
# it did not take then is named, and the script ends with 1.
# Usage: scripts/screenshots.sh [FOLDER]   (default docs/screenshots)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="$(mkdir -p "${1:-$root/docs/screenshots}" && cd "${1:-$root/docs/screenshots}" && pwd)"
tests="$root/build/tests"
home="$(mktemp -d)"
sample="$(mktemp -d)"
windows="$(mktemp -d)"
trap 'rm -rf "$home" "$sample" "$windows"' EXIT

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

# The pages of the Main Server, a virtual host and a directory of a Windows
# server (ISAPI Extensions is shown for no other), each in its node's sheet.
cp -r "$root/build/stage/." "$windows/"
mkdir -p "$windows/Win/WorkArea"
printf '[%s]\nSERVER_NAME=%s\nAPACHE_VERSION=%s\nCONNECT_TYPE=0\nOS_TYPE=Windows\n' Win Win 2.0.49 \
  >"$windows/Corvale.ini"
printf '%s\r\n' 'ServerRoot "C:/Apache2"' \
  'LoadModule access_module modules/mod_access.so' 'LoadModule alias_module modules/mod_alias.so' \
  'LoadModule auth_module modules/mod_auth.so' 'LoadModule dir_module modules/mod_dir.so' \
  'LoadModule expires_module modules/mod_expires.so' 'LoadModule headers_module modules/mod_headers.so' \
  'LoadModule isapi_module modules/mod_isapi.so' 'LoadModule mime_module modules/mod_mime.so' \
  'LoadModule userdir_module modules/mod_userdir.so' \
  'DocumentRoot "C:/Apache2/htdocs"' 'UserDir "My Documents/My Website"' \
  'ErrorDocument 404 /missing.html' 'ErrorDocument 500 "Internal Server Error"' \
  'ErrorDocument 503 http://status.example.test/' 'ISAPICacheFile c:/isapi/one.dll two.dll' \
  'ISAPIReadAheadBuffer 49152' 'ISAPIFakeAsync Off' 'ExpiresActive On' 'ExpiresDefault "access plus 1 month"' \
  '<Directory "C:/Apache2/htdocs">' 'Options +Indexes FollowSymLinks' \
  'AllowOverride AuthConfig' 'Order Deny,Allow' 'Deny from all' 'Allow from 127.0.0.1 192.0.2.0/24' \
  'Require valid-user' 'AuthUserFile "C:/Apache2/users"' '</Directory>' \
  '<VirtualHost *>' 'ServerName img.example.test' \
  'RedirectMatch permanent ^/(.*)\.gif$ http://img.example.test/$1.png' '</VirtualHost>' \
  >"$windows/Win/WorkArea/httpd.conf"

# Runs in real windows: each program that draws pictures, every one of them
# even when one misses some; a picture missed is named where it was missed.
limit=3600
cat >"$home/take.sh" <<TAKE
#!/usr/bin/env bash
set -uo pipefail
export CORVALE_SCREENSHOT_DIR="$out"
export CORVALE_PICTURES_DEADLINE=$(($(date +%s) + limit))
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
windowsPage() { CORVALE_HOME="$windows" take "$tests/page_screenshot" "$out/\$1.png" "\${@:2}"; }
windowsPage ppgCustomErrors ppgCustomErrors Win "Main Server"
windowsPage ppgHomeDirectory ppgHomeDirectory Win "Main Server"
windowsPage ppgISAPIExtensions ppgISAPIExtensions Win "Main Server"
windowsPage ppgHTTPHeaders ppgHTTPHeaders Win "Main Server"
windowsPage ppgHomeDirectory-redirect ppgHomeDirectory Win "Main Server" img.example.test
windowsPage ppgDirectorySecurity ppgDirectorySecurity Win "Main Server" "C:/Apache2/htdocs"
if [[ \${#missed[@]} -gt 0 ]]; then
  echo "screenshots: pictures not taken (each named above), by:" >&2
  printf '  %s\\n' "\${missed[@]}" >&2
  exit 1
fi
TAKE
chmod +x "$home/take.sh"
# The programs end by themselves at the deadline; stopping them a while
# after it is only for one that hangs.
CORVALE_REAL_WINDOWS_LIMIT=$((limit + 300)) "$root/tests/support/in_real_windows.sh" "$home/take.sh"
echo "$out"
