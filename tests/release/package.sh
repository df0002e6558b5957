#!/usr/bin/env bash
# The Debian package as a user gets it: made by CPack from this build,
# lintian without errors, its files where a Debian desktop looks for them,
# and both programs starting from the unpacked tree through their installed
# paths. Usage: package.sh BUILD_DIR
set -euo pipefail
build=$1
work=$(mktemp -d)
client=""
cleanup() {
  [ -n "$client" ] && kill "$client" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

(cd "$work" && cpack --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1) ||
  { cat "$work/cpack.log" >&2; fail "cpack"; }
deb=$(ls "$work"/out/*.deb)
echo "package: $(basename "$deb"), $(du -k "$deb" | cut -f1) KiB"

dpkg-deb --contents "$deb" | awk '{print $NF}' >"$work/contents"
for f in ./usr/bin/qtx-client ./usr/bin/qtx-server ./usr/lib/qtx-client/qtx-client \
  ./usr/share/applications/qtx-client.desktop ./usr/share/icons/hicolor/scalable/apps/qtx-client.svg \
  ./usr/share/man/man1/qtx-client.1.gz ./usr/share/man/man1/qtx-server.1.gz \
  ./usr/share/doc/qtx-client/copyright ./usr/share/doc/qtx-client/changelog.Debian.gz; do
  grep -qx -- "$f" "$work/contents" || fail "missing in the package: $f"
done
dpkg-deb --field "$deb" Depends | grep -q libqt6sql6-sqlite || fail "Depends lacks the SQLite driver"
dpkg-deb --field "$deb" Depends | grep -q libqt6widgets6 || fail "Depends lacks the shared libraries"

# Errors fail the test; warnings are printed.
lintian --allow-root --fail-on error "$deb" | tee "$work/lintian.txt" || fail "lintian reports errors"

root=$work/root
dpkg-deb -x "$deb" "$root"
"$root/usr/bin/qtx-server" --version | grep -q "$(dpkg-deb --field "$deb" Version | cut -d- -f1)" ||
  fail "qtx-server --version"
zcat "$root/usr/share/man/man1/qtx-server.1.gz" >"$work/qtx-server.1"
grep -q 'tcp\\-port' "$work/qtx-server.1" || fail "man page lacks the options"

# The client: the launcher makes the user's copy and starts it; the copy
# writes its log beside itself.
export HOME=$work/home XDG_DATA_HOME=$work/data XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/run
export QT_QPA_PLATFORM=offscreen QTX_AUTO_DIALOGS=1
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
"$root/usr/bin/qtx-client" >"$work/client.out" 2>&1 &
client=$!
log=$XDG_DATA_HOME/qtx-client/qtx-client.log
for _ in $(seq 1 100); do
  grep -qs " START " "$log" && break
  kill -0 "$client" 2>/dev/null || { cat "$work/client.out" >&2; fail "the client ended"; }
  sleep 0.2
done
grep -qs " START $XDG_DATA_HOME/qtx-client/qtx-client" "$log" || { cat "$work/client.out" >&2; fail "no start line in $log"; }
cmp -s "$root/usr/lib/qtx-client/qtx-client" "$XDG_DATA_HOME/qtx-client/qtx-client" || fail "the user's copy differs"
echo "client started from $root/usr/bin/qtx-client, running as $XDG_DATA_HOME/qtx-client/qtx-client"
