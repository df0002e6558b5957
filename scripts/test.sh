#!/usr/bin/env bash
# Installs what is missing, builds and runs every test.
#   scripts/test.sh               CI preset: format check, build, all tests
#   scripts/test.sh --asan        the same tests under ASan and UBSan
#   scripts/test.sh --fuzz-smoke  also every fuzz target: its corpus replayed, then a short run
# The benchmarks (and the fuzz targets) build while the tests run.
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

# The tests leave about a quarter of the processors idle: the benchmarks and
# the fuzz targets build meanwhile, at the lowest priority, so that they take
# only what the tests leave.
side_log=$(mktemp)
(
  if [ "$preset" = ci ]; then
    nice -n 19 cmake --build --preset "$preset" -j "$jobs" --target qtx_benches
  fi
  if [ "$fuzz" = 1 ]; then
    nice -n 19 bash scripts/fuzz.sh --build-only
  fi
) >"$side_log" 2>&1 &
side=$!

tests_rc=0
ctest --preset "$preset" -j "$jobs" "${ctest_args[@]}" || tests_rc=$?
stage "tests"

side_rc=0
wait "$side" || side_rc=$?
if [ "$side_rc" != 0 ]; then
  cat "$side_log"
  echo "test.sh: building the benchmarks or the fuzz targets failed"
fi
rm -f "$side_log"
stage "benchmarks and fuzz targets built"
[ "$tests_rc" = 0 ] && [ "$side_rc" = 0 ] || exit 1

if [ "$fuzz" = 1 ]; then
  bash scripts/fuzz.sh --smoke --no-build
  stage "fuzz smoke"
fi
