#!/usr/bin/env bash
# clang-format over our own C++ sources.
#   scripts/format.sh          rewrites the files in place
#   scripts/format.sh --check  lists the files it would change and fails if there are any
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files --cached --others --exclude-standard -- '*.cpp' '*.h')
if [ "${1:-}" = "--check" ]; then
  if ! clang-format --style=file --dry-run --Werror "${files[@]}" 2>/tmp/format.$$; then
    grep -o '^[^:]*:[0-9]*:[0-9]*: error' /tmp/format.$$ | cut -d: -f1 | sort -u | sed 's/^/format: not clang-format clean: /'
    rm -f /tmp/format.$$
    echo "format: run scripts/format.sh to mend them"
    exit 1
  fi
  rm -f /tmp/format.$$
  echo "format: ${#files[@]} files clean"
else
  clang-format --style=file -i "${files[@]}"
fi
