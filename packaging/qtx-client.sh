#!/bin/sh
# Starts the ordering client. The client keeps its INI, log and counters
# beside its executable and updates itself in place, so every user runs a
# copy of the installed program in a folder of his own. A new installed
# version replaces the copy; an update the client fetched itself stays until
# then.
set -e
installed=$(dirname "$(readlink -f "$0")")/../lib/qtx-client/qtx-client
folder=${XDG_DATA_HOME:-$HOME/.local/share}/qtx-client
stamp=$(stat -c '%Y %s' "$installed")
mkdir -p "$folder"
if [ ! -x "$folder/qtx-client" ] || [ "$(cat "$folder/installed" 2>/dev/null)" != "$stamp" ]; then
  cp "$installed" "$folder/qtx-client.new"
  mv -f "$folder/qtx-client.new" "$folder/qtx-client"
  printf '%s\n' "$stamp" >"$folder/installed"
fi
exec "$folder/qtx-client" "$@"
