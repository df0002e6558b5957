#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (only they and the libraries they
# link) and runs each one: first over its stored corpus, then for a bounded time.
#   scripts/fuzz.sh              120 seconds per target
#   scripts/fuzz.sh --smoke      the corpus replayed, then 10 seconds per target (CI)
#   scripts/fuzz.sh --campaign   10 minutes per target
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=120
case "${1:-}" in
  --smoke) seconds=10 ;;
  --campaign) seconds=600 ;;
esac
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)" --target qtx_fuzzers
shopt -s nullglob
targets=(build/fuzz/fuzz/fuzz_*)
if ((${#targets[@]} == 0)); then
  echo "fuzz: no targets built"
  exit 1
fi
options=(-timeout=5 -rss_limit_mb=2048 -print_final_stats=0)
for t in "${targets[@]}"; do
  [ -f "$t" ] && [ -x "$t" ] || continue
  name=$(basename "$t")
  corpus=fuzz/corpus/${name#fuzz_}
  work=$(mktemp -d)
  if [ -d "$corpus" ]; then
    # Every stored input once: a reader that broke on a known case fails here.
    echo "fuzz: $name replays $(find "$corpus" -type f | wc -l) stored inputs"
    "$t" "${options[@]}" -runs=0 "$corpus" 2>&1 | tail -n 1
    cp -r "$corpus"/. "$work"/
  fi
  echo "fuzz: $name for ${seconds}s"
  "$t" "${options[@]}" -max_total_time="$seconds" "$work" 2>&1 | tail -n 3
  rm -rf "$work"
done
echo "fuzz: all targets ran without a crash"
