#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (only they and the libraries they
# link) and runs each one: first over its stored corpus, then for a bounded
# time, as many at once as the machine has cores.
#   scripts/fuzz.sh              120 seconds per target
#   scripts/fuzz.sh --smoke      the corpus replayed, then 5 seconds per target (CI)
#   scripts/fuzz.sh --campaign   10 minutes per target
#   --build-only / --no-build    only build, or only run what is built
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=120
build=1
run=1
for a in "$@"; do
  case "$a" in
    --smoke) seconds=5 ;;
    --campaign) seconds=600 ;;
    --build-only) run=0 ;;
    --no-build) build=0 ;;
    *) echo "fuzz: unknown argument $a" >&2; exit 2 ;;
  esac
done
if [ "$build" = 1 ]; then
  cmake --preset fuzz >/dev/null
  cmake --build --preset fuzz -j "$(nproc)" --target qtx_fuzzers
fi
[ "$run" = 1 ] || exit 0
shopt -s nullglob
targets=(build/fuzz/fuzz/fuzz_*)
if ((${#targets[@]} == 0)); then
  echo "fuzz: no targets built"
  exit 1
fi
options=(-timeout=5 -rss_limit_mb=2048 -print_final_stats=0)
logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT

# One target: every stored input once (a reader that broke on a known case
# fails here), then a run from the corpus for the given time.
fuzz_one() {
  local t=$1 name corpus work rc=0
  name=$(basename "$t")
  corpus=fuzz/corpus/${name#fuzz_}
  work=$(mktemp -d)
  {
    if [ -d "$corpus" ]; then
      echo "fuzz: $name replays $(find "$corpus" -type f | wc -l) stored inputs"
      "$t" "${options[@]}" -runs=0 "$corpus" 2>&1 | tail -n 1 || rc=1
      cp -r "$corpus"/. "$work"/
    fi
    if [ "$rc" = 0 ]; then
      echo "fuzz: $name for ${seconds}s"
      "$t" "${options[@]}" -max_total_time="$seconds" "$work" 2>&1 | tail -n 3 || rc=1
    fi
  } >"$logs/$name.log" 2>&1
  rm -rf "$work"
  echo "$rc" >"$logs/$name.rc"
}

names=()
for t in "${targets[@]}"; do
  [ -f "$t" ] && [ -x "$t" ] || continue
  while (($(jobs -rp | wc -l) >= $(nproc))); do wait -n || true; done
  fuzz_one "$t" &
  names+=("$(basename "$t")")
done
wait
failed=0
for name in "${names[@]}"; do
  cat "$logs/$name.log"
  if [ "$(cat "$logs/$name.rc" 2>/dev/null)" != 0 ]; then
    failed=1
    echo "fuzz: $name FAILED"
  fi
done
if [ "$failed" = 1 ]; then
  echo "fuzz: a target found a fault"
  exit 1
fi
echo "fuzz: all targets ran without a crash"
