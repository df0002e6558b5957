#!/usr/bin/env bash
# The WebDAV store of the price file for the demo and the tests: nginx over
# TLS with basic authentication, run as an ordinary user on a free loopback
# port. Everything it needs and writes (configuration, certificates, pid
# file, logs, htpasswd, the document folder) stays in one folder.
#
#   webdav-store.sh certs DIR
#       A test CA and a server certificate for 127.0.0.1/localhost signed by
#       it (DIR/ca.pem, DIR/server.pem, DIR/server.key), and a second,
#       unrelated CA with a server certificate of its own (DIR/other-ca.pem,
#       DIR/other.pem, DIR/other.key).
#   webdav-store.sh start DIR [--cert server|other] [--user U] [--password P]
#                             [--watch PID] [--limit-rate BYTES_PER_SECOND]
#       Starts nginx (making the certificates first when DIR has none) and
#       prints "port=<port> folder=<DIR/docs> pidfile=<DIR/nginx.pid>"; the
#       folder is served as https://127.0.0.1:<port>/dav/.
#       With --watch, nginx is stopped as soon as process PID ends, so that
#       a test that dies leaves nothing running.
#   webdav-store.sh stop DIR
#       Stops the nginx of DIR (by its pid file).
#   webdav-store.sh run DIR [start options] -- COMMAND...
#       Starts the store, runs COMMAND with QTX_DAV_PORT and QTX_DAV_FOLDER
#       set, and stops the store however COMMAND ends.
#
# User name and password default to the client's built-in store login.
set -euo pipefail

die() {
  echo "webdav-store: $*" >&2
  exit 2
}

default_user=qtxpreis
default_password='Pr31sDat31!'

usage() {
  sed -n '2,/^set -euo/p' "$0" | sed -e '$d' -e 's/^# \{0,1\}//' >&2
  exit 2
}

# A CA (name $2) in DIR/$1-ca.* and a server certificate signed by it in DIR/$3.*.
make_ca_and_server() {
  local dir=$1 ca=$2 subject=$3 server=$4
  openssl req -x509 -newkey rsa:2048 -nodes -days 30 -sha256 \
    -keyout "$dir/$ca.key" -out "$dir/$ca.pem" -subj "/CN=$subject" \
    -addext basicConstraints=critical,CA:TRUE -addext keyUsage=critical,keyCertSign,cRLSign \
    2>/dev/null
  openssl req -newkey rsa:2048 -nodes -sha256 -keyout "$dir/$server.key" -out "$dir/$server.csr" \
    -subj "/CN=localhost" 2>/dev/null
  printf '%s\n' "basicConstraints=CA:FALSE" "keyUsage=digitalSignature,keyEncipherment" \
    "extendedKeyUsage=serverAuth" "subjectAltName=IP:127.0.0.1,DNS:localhost" >"$dir/$server.ext"
  openssl x509 -req -in "$dir/$server.csr" -CA "$dir/$ca.pem" -CAkey "$dir/$ca.key" -CAcreateserial \
    -days 30 -sha256 -extfile "$dir/$server.ext" -out "$dir/$server.pem" 2>/dev/null
  rm -f "$dir/$server.csr" "$dir/$server.ext"
}

certs() {
  local dir=$1
  mkdir -p "$dir"
  make_ca_and_server "$dir" ca "qtx test CA" server
  make_ca_and_server "$dir" other-ca "unrelated test CA" other
}

pid_of() {
  local pidfile=$1/nginx.pid
  [ -s "$pidfile" ] && cat "$pidfile"
}

stop() {
  local dir=$1 pid
  pid=$(pid_of "$dir") || return 0
  kill -QUIT "$pid" 2>/dev/null || return 0
  for _ in $(seq 50); do
    kill -0 "$pid" 2>/dev/null || return 0
    sleep 0.1
  done
  kill -KILL "$pid" 2>/dev/null || true
}

write_config() {
  local dir=$1 port=$2 cert=$3 user_line=$4 rate=${5:-0}
  cat >"$dir/nginx.conf" <<EOF
$user_line
daemon on;
worker_processes 1;
pid $dir/nginx.pid;
error_log $dir/error.log warn;
events { worker_connections 64; }
http {
  access_log $dir/access.log;
  client_body_temp_path $dir/tmp/body;
  proxy_temp_path $dir/tmp/proxy;
  fastcgi_temp_path $dir/tmp/fastcgi;
  uwsgi_temp_path $dir/tmp/uwsgi;
  scgi_temp_path $dir/tmp/scgi;
  types { application/zip zip; text/csv csv; }
  default_type application/octet-stream;
  server {
    listen 127.0.0.1:$port ssl;
    server_name localhost;
    ssl_certificate $dir/$cert.pem;
    ssl_certificate_key $dir/$cert.key;
    ssl_protocols TLSv1.2 TLSv1.3;
    location /dav/ {
      alias $dir/docs/;
      auth_basic "QTX Preisdatei";
      auth_basic_user_file $dir/htpasswd;
      dav_methods PUT DELETE MKCOL COPY MOVE;
      create_full_put_path on;
      autoindex on;
      client_max_body_size 0;
      limit_rate $rate;
    }
  }
}
EOF
}

start() {
  local dir=$1
  shift
  local cert=server user=$default_user password=$default_password watch="" rate=0
  while (($#)); do
    case "$1" in
      --cert) cert=$2; shift 2 ;;
      --user) user=$2; shift 2 ;;
      --password) password=$2; shift 2 ;;
      --watch) watch=$2; shift 2 ;;
      --limit-rate) rate=$2; shift 2 ;;
      *) die "unknown option $1" ;;
    esac
  done
  case "$cert" in server | other) ;; *) die "--cert is server or other" ;; esac
  command -v nginx >/dev/null || die "nginx is not installed"
  mkdir -p "$dir/docs" "$dir/tmp"
  dir=$(cd "$dir" && pwd)
  [ -s "$dir/$cert.pem" ] || certs "$dir"
  printf '%s:%s\n' "$user" "$(openssl passwd -apr1 "$password")" >"$dir/htpasswd"

  # Never as root: under root the whole folder goes to nobody, and nginx
  # runs as nobody.
  local run=() user_line=""
  if [ "$(id -u)" -eq 0 ]; then
    chmod 755 "$dir"
    chown -R nobody:nogroup "$dir"
    run=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
  fi

  local port="" attempt
  for attempt in $(seq 20); do
    port=$((20000 + RANDOM % 40000))
    write_config "$dir" "$port" "$cert" "$user_line" "$rate"
    rm -f "$dir/nginx.pid"
    if "${run[@]}" nginx -p "$dir" -c "$dir/nginx.conf" -e "$dir/error.log" 2>>"$dir/start.log"; then
      break
    fi
    grep -q "Address already in use" "$dir/start.log" "$dir/error.log" 2>/dev/null ||
      die "nginx did not start: $(tail -n 3 "$dir/start.log")"
    port=""
  done
  [ -n "$port" ] || die "no free port found"
  for _ in $(seq 50); do
    [ -s "$dir/nginx.pid" ] && break
    sleep 0.1
  done
  [ -s "$dir/nginx.pid" ] || die "nginx wrote no pid file"

  if [ -n "$watch" ]; then
    # Detached from our output, so that whoever reads it sees its end.
    (
      while kill -0 "$watch" 2>/dev/null && [ -s "$dir/nginx.pid" ]; do sleep 1; done
      stop "$dir"
    ) </dev/null >/dev/null 2>&1 &
    disown
  fi
  echo "port=$port folder=$dir/docs pidfile=$dir/nginx.pid"
}

run() {
  local dir=$1
  shift
  local opts=()
  while (($#)) && [ "$1" != "--" ]; do
    opts+=("$1")
    shift
  done
  [ "${1:-}" = "--" ] || die "run needs -- COMMAND"
  shift
  trap 'stop "$dir"' EXIT INT TERM
  local line
  line=$(start "$dir" "${opts[@]}")
  echo "$line"
  export QTX_DAV_PORT QTX_DAV_FOLDER
  QTX_DAV_PORT=$(sed -n 's/^port=\([0-9]*\) .*/\1/p' <<<"$line")
  QTX_DAV_FOLDER=$(sed -n 's/.* folder=\(.*\) pidfile=.*/\1/p' <<<"$line")
  "$@"
}

(($# >= 2)) || usage
mode=$1
dir=$2
shift 2
case "$mode" in
  certs) certs "$dir" ;;
  start) start "$dir" "$@" ;;
  stop) stop "$dir" ;;
  run) run "$dir" "$@" ;;
  *) usage ;;
esac
