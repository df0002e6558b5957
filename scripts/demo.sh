#!/usr/bin/env bash
# The demo: qtx-server with demo data, the price file's WebDAV store, the
# tenant resource library served as the real server serves it, and the client
# logged in as a demo user.
#
#   scripts/demo.sh
#       Installs what is missing, builds, and starts server and client. On a
#       desktop the client's window opens and everything ends with it;
#       without a display the client runs on a virtual display for a few
#       seconds and the script prints where the screenshot went.
#   scripts/demo.sh start [--soap] [--login KDNR/USER/PASSWORD] [--language NL]
#       A demo session to walk the program in, up until "stop": a virtual
#       display with a window manager, the server with its request log, the
#       client logged in over TCP (or SOAP). Prints the display, the PIDs and
#       the paths of logs, database and screenshots.
#   scripts/demo.sh shot [NAME]
#       A screenshot of the session's display (demo/shots/NAME.png).
#   scripts/demo.sh client
#       Starts the session's client again (after it was closed).
#   scripts/demo.sh stop
#       Ends exactly what "start" started.
#
# Environment: QTX_DEMO_TCP_PORT (52017), QTX_DEMO_SOAP_PORT (8080),
# QTX_DEMO_SECONDS (8, headless only), QTX_DEMO_DIR (demo/),
# QTX_DEMO_BUILD_DIR (use that build instead of building build/dev),
# QTX_DEMO_FAULT_FILE (the server's fault switches, one per line, read for
# every request), QTX_DEMO_DAV_RATE (the store's bytes per second, 0 =
# unlimited), QTX_DEMO_KUNDE / QTX_DEMO_USER / QTX_DEMO_PASSWORD and
# QTX_DEMO_LANGUAGE (what --login and --language set).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

command=run
case "${1:-}" in
  start | stop | shot | client) command=$1; shift ;;
  "") ;;
  -h | --help) sed -n '2,/^set -euo/p' "$0" | sed -e '$d' -e 's/^# \{0,1\}//'; exit 0 ;;
  *) ;;
esac

demo=${QTX_DEMO_DIR:-$root/demo}
state=$demo/session.env
demo_kdnr=${QTX_DEMO_KUNDE:-10000}
demo_user=${QTX_DEMO_USER:-DEMO}
demo_password=${QTX_DEMO_PASSWORD:-demo}
language=${QTX_DEMO_LANGUAGE:-}
soap=0
while (($#)); do
  case "$1" in
    --soap) soap=1 ;;
    --tcp) soap=0 ;;
    --login)
      IFS=/ read -r demo_kdnr demo_user demo_password <<<"${2:?--login KDNR/USER/PASSWORD}"
      shift ;;
    --language) language=${2:?--language NL}; shift ;;
    *) [ "$command" = shot ] && break; echo "demo: unknown argument $1" >&2; exit 2 ;;
  esac
  shift
done

# --- stop and shot work on a running session --------------------------------

stop_session() {
  [ -f "$state" ] || { echo "demo: no session in $demo"; return 0; }
  # shellcheck disable=SC1090
  source "$state"
  for pid in $client_pid $wm_pid $server_pid $xvfb_pid; do
    kill "$pid" 2>/dev/null || true
  done
  for pid in $client_pid $wm_pid $server_pid $xvfb_pid; do
    for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$pid" 2>/dev/null || true
  done
  bash scripts/webdav-store.sh stop "$demo/webdav" >/dev/null 2>&1 || true
  rm -f "$state"
  echo "demo: session ended (client $client_pid, window manager $wm_pid, server $server_pid, display $display)"
}

take_shot() {
  local name=$1
  mkdir -p "$demo/shots"
  local shot=$demo/shots/$name.png
  DISPLAY=$display import -window root "$shot"
  echo "$shot"
}

if [ "$command" = stop ]; then
  stop_session
  exit 0
fi
if [ "$command" = shot ]; then
  [ -f "$state" ] || { echo "demo: no session in $demo (scripts/demo.sh start)" >&2; exit 1; }
  # shellcheck disable=SC1090
  source "$state"
  take_shot "${1:-$(date +%H%M%S)}"
  exit 0
fi

# --- build -------------------------------------------------------------------

build=${QTX_DEMO_BUILD_DIR:-}
if [ -z "$build" ]; then
  bash scripts/setup-deps.sh
  cmake --preset dev >/dev/null
  # qtx-server brings the tenant resource libraries with it.
  cmake --build --preset dev -j "$(nproc)" --target qtx-client qtx-server
  build=$root/build/dev
fi
server=$build/bin/qtx-server

# --- the client's copy and its INI -------------------------------------------

mkdir -p "$demo/client" "$demo/config" "$demo/runtime"
chmod 700 "$demo/runtime"
tcp_port=${QTX_DEMO_TCP_PORT:-52017}
soap_port=${QTX_DEMO_SOAP_PORT:-8080}
db=$demo/demo.sqlite
store=$demo/webdav
ini=$demo/client/qtx-client.ini

# The client's scrambled form of a secret: four hex digits of the sum of the
# character codes, then two hex digits of twice each code (ASCII only).
scramble() {
  local text=$1 sum=0 out="" i code
  for ((i = 0; i < ${#text}; i++)); do
    code=$(printf '%d' "'${text:i:1}")
    sum=$((sum + code))
    out+=$(printf '%02X' $((2 * code)))
  done
  printf '%04X%s' "$sum" "$out"
}

write_client() {
  # The client keeps INI, log and counters beside its executable: the demo has its own copy.
  cp "$build/bin/qtx-client" "$demo/client/qtx-client"
  # Written afresh on every run, so that the client logs in by itself as the
  # chosen demo user: customer, user and the stored password ("***" in the
  # password field). The password is bound to the registry GUID; the demo's
  # registry starts without one and the INI carries no USER/ID, so both agree.
  # A login whose password is not plain ASCII is typed by hand.
  local password_line=""
  if LC_ALL=C grep -q '^[ -~]*$' <<<"$demo_password"; then
    password_line="$(scramble PWD)=$(scramble "$demo_password")"
  fi
  local is_soap=OFF
  [ "$soap" = 1 ] && is_soap=ON
  rm -f "$demo/config/qtx-client/registry.ini"
  cat >"$ini" <<INI
[RUNTIME]
SERVERIP=127.0.0.1
SERVERPORT=$tcp_port
IP_VON_INI=ON
IS_SOAP=$is_soap
CONNECT_ADR=http://127.0.0.1:$soap_port/QTX_M6/QTX_Server.dll/soap/IQTX_SoapServer
[OPTIONS]
AUTOLOGIN=ON
LOGIN_PASSWORT_SPEICHERN=ON
[PREISDATEI]
CA_DATEI=$store/ca.pem
[USER]
Kundennr=$demo_kdnr
KALDO_ID=$demo_user
$password_line
INI
  # --language NL: the client fetches and uses the Dutch texts.
  if [ -n "$language" ]; then
    printf '[LANGUAGE]\nLANGUAGE_FILENAME=%s.lng\n' "$language" >>"$ini"
  fi
  rm -f "$demo/client/"*.lng
}

# --- the server ----------------------------------------------------------------

# Starts the WebDAV store and qtx-server; sets server_pid. The store ends with
# the process watch_pid.
start_server() {
  local watch_pid=$1
  # The demo data (fixed seed) is built when there is none yet, or when the
  # server is newer than the database: its schema or demo data may have changed.
  if [ ! -f "$db" ] || [ "$server" -nt "$db" ]; then
    "$server" --init-demo "$db" >/dev/null
  fi
  # The tenant resource libraries of the build, offered as the real server offers them.
  local files=()
  if [ -f "$build/tenantlib/served.txt" ]; then
    while IFS= read -r line; do
      [ -n "$line" ] && [ -f "${line#*=}" ] && files+=(--add-file "$line")
    done <"$build/tenantlib/served.txt"
  fi
  ((${#files[@]})) || echo "demo: warning: no tenant resource library in $build/tenantlib" >&2
  local store_info store_port store_folder
  store_info=$(bash scripts/webdav-store.sh start "$store" --watch "$watch_pid" \
    --limit-rate "${QTX_DEMO_DAV_RATE:-0}")
  store_port=$(sed -n 's/^port=\([0-9]*\).*/\1/p' <<<"$store_info")
  store_folder=$(sed -n 's/.* folder=\([^ ]*\).*/\1/p' <<<"$store_info")
  [ -n "$store_port" ] || { echo "demo: the WebDAV store did not start: $store_info" >&2; exit 1; }
  : >"$demo/requests.log"
  ${detach:-} "$server" --db "$db" --tcp-port "$tcp_port" --soap-port "$soap_port" "${files[@]}" \
    --request-log "$demo/requests.log" \
    --webdav-folder "$store_folder" --webdav-root "https://127.0.0.1:$store_port/dav/" \
    ${QTX_DEMO_FAULT_FILE:+--fault-file "$QTX_DEMO_FAULT_FILE"} >"$demo/server.log" 2>&1 &
  server_pid=$!
  sleep 1
  kill -0 "$server_pid" 2>/dev/null || { echo "demo: qtx-server did not start, see $demo/server.log" >&2; exit 1; }
}

client_environment() {
  export XDG_CONFIG_HOME=$demo/config XDG_RUNTIME_DIR=$demo/runtime
  # The embedded browser (newsletter, help pages) refuses its sandbox under root.
  if [ "$(id -u)" -eq 0 ]; then
    export QTWEBENGINE_DISABLE_SANDBOX=1
  fi
}

# A free display number: no X server holds its lock.
free_display() {
  local n
  for n in $(seq 90 199); do
    [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] || { echo ":$n"; return; }
  done
  echo "demo: no free display" >&2
  exit 1
}

# --- start: a session that stays up --------------------------------------------

if [ "$command" = start ] || [ "$command" = client ]; then
  if [ "$command" = client ]; then
    [ -f "$state" ] || { echo "demo: no session in $demo (scripts/demo.sh start)" >&2; exit 1; }
    # shellcheck disable=SC1090
    source "$state"
    client_environment
    DISPLAY=$display setsid "$demo/client/qtx-client" >>"$demo/client.out" 2>&1 &
    sed -i "s/^client_pid=.*/client_pid=$!/" "$state"
    echo "demo: client started again on $display (PID $!)"
    exit 0
  fi
  if [ -f "$state" ]; then
    echo "demo: a session runs already ($state); end it with scripts/demo.sh stop" >&2
    exit 1
  fi
  command -v openbox >/dev/null || bash scripts/setup-deps.sh
  write_client
  display=$(free_display)
  # Each in a session of its own, so that they outlive this script.
  setsid Xvfb "$display" -screen 0 1440x900x24 -nolisten tcp >"$demo/xvfb.log" 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 50); do DISPLAY=$display xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
  # A window manager: frames, and the focus back on the window after a box closes.
  DISPLAY=$display setsid openbox --sm-disable >"$demo/openbox.log" 2>&1 &
  wm_pid=$!
  detach=setsid start_server "$xvfb_pid"
  client_environment
  DISPLAY=$display setsid "$demo/client/qtx-client" >"$demo/client.out" 2>&1 &
  client_pid=$!
  transport=TCP
  [ "$soap" = 1 ] && transport=SOAP
  cat >"$state" <<STATE
display=$display
xvfb_pid=$xvfb_pid
wm_pid=$wm_pid
server_pid=$server_pid
client_pid=$client_pid
transport=$transport
login=$demo_kdnr/$demo_user
STATE
  cat <<INFO
demo: session up until "scripts/demo.sh stop"
  display      $display   (DISPLAY=$display xdotool ... to type and click)
  login        $demo_kdnr / $demo_user over $transport
  PIDs         Xvfb $xvfb_pid, openbox $wm_pid, qtx-server $server_pid, qtx-client $client_pid
  ports        TCP $tcp_port, SOAP $soap_port
  requests     $demo/requests.log   (every request: code and parameter lines)
  server log   $demo/server.log
  client log   $demo/client/qtx-client.log
  database     $db   (sqlite3 or: $server --help)
  screenshots  scripts/demo.sh shot NAME  ->  $demo/shots/NAME.png
INFO
  exit 0
fi

# --- run: the README's one command -----------------------------------------------

write_client
pids=()
cleanup() {
  kill "${pids[@]}" 2>/dev/null || true
  bash scripts/webdav-store.sh stop "$store" >/dev/null 2>&1 || true
}
trap cleanup EXIT
start_server $$
pids+=("$server_pid")
client_environment
if [ -n "${DISPLAY:-}" ]; then
  echo "demo: qtx-server on tcp $tcp_port / soap $soap_port; starting the client"
  "$demo/client/qtx-client"
  exit 0
fi

display=$(free_display)
Xvfb "$display" -screen 0 1280x860x24 -nolisten tcp >"$demo/xvfb.log" 2>&1 &
pids+=($!)
for _ in $(seq 50); do DISPLAY=$display xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
if command -v openbox >/dev/null; then
  DISPLAY=$display openbox --sm-disable >"$demo/openbox.log" 2>&1 &
  pids+=($!)
fi
DISPLAY=$display QTX_AUTO_DIALOGS=1 "$demo/client/qtx-client" >"$demo/client.out" 2>&1 &
pids+=($!)
sleep "${QTX_DEMO_SECONDS:-8}"
shot=$demo/screenshot.png
DISPLAY=$display import -window root "$shot"
caption=$(DISPLAY=$display xwininfo -root -tree 2>/dev/null |
  sed -n 's/^[^"]*"\(.*für Kunde.*\)": (.*/\1/p' | head -n 1 || true)
caption=${caption% — *}
echo "demo: no display, the client ran under Xvfb; screenshot: $shot"
echo "demo: window caption: ${caption:-(not logged in, see the client log)}"
echo "demo: client log: $demo/client/qtx-client.log, server log: $demo/server.log, requests: $demo/requests.log"
