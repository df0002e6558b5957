#!/usr/bin/env bash
# Installs what is missing, builds and runs every test.
#   scripts/test.sh               CI preset: format check, build, all tests
#   scripts/test.sh --asan        the same tests under ASan and UBSan
#   scripts/test.sh --fuzz-smoke  also every fuzz target: its corpus replayed, then a short run
#   scripts/test.sh -L unit       extra arguments go to ctest
set -euo pipefail
cd "$(dirname "$0")/.."

preset=ci
fuzz=0
ctest_args=()
for a in "$@"; do
  case "$a" in
    --asan) preset=asan ;;
    --fuzz-smoke) fuzz=1 ;;
    *) ctest_args+=("$a") ;;
  esac
done

bash scripts/setup-deps.sh
jobs=$(nproc)
started=$SECONDS
stage() { echo "test.sh: $1 after $((SECONDS - started)) s"; }

# The tree keeps the checked-in style: a file that clang-format would change fails here.
bash scripts/format.sh --check
stage "format check"

cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j "$jobs"
stage "build ($preset)"

ctest --preset "$preset" -j "$jobs" "${ctest_args[@]}"
stage "tests"

if [ "$fuzz" = 1 ]; then
  bash scripts/fuzz.sh --smoke
  stage "fuzz smoke"
fi
