#!/usr/bin/env bash
# Builds the fuzz targets with clang (apart from the gcc build) and fuzzes the project reader
# under AddressSanitizer for a bounded time, starting from the corpus kept in fuzz/corpus, then
# runs a few large generated inputs under a memory limit. Fails on any crash, failed check or
# input that passes the limit. Usage: scripts/fuzz.sh [seconds, default 45]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-45}
build="$root/build-fuzz"
cmake -S "$root/fuzz" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build"

# New inputs go to a scratch corpus; the kept corpus is only read.
work="$build/corpus/project_file"
artifacts="$build/artifacts/"
mkdir -p "$work" "$artifacts"
# The target writes its input to a file; memory-backed storage keeps that fast.
scratch_parent=/dev/shm
[[ -d $scratch_parent && -w $scratch_parent ]] || scratch_parent="$build"
scratch=$(mktemp -d "$scratch_parent/ezu-fuzz.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
export TMPDIR="$scratch"
log="$build/project_file_fuzz.log"
if ! "$build/project_file_fuzz" \
  -max_total_time="$seconds" -max_len=8192 -timeout=10 -rss_limit_mb=2048 \
  -dict="$root/fuzz/project_file.dict" -artifact_prefix="$artifacts" -print_final_stats=1 \
  "$work" "$root/fuzz/corpus/project_file" >"$log" 2>&1; then
  tail -n 80 "$log"
  echo "Project file fuzzing FAILED; the input that failed is in $artifacts" >&2
  exit 1
fi
grep -E '^(Done|stat::number_of_executed_units|stat::new_units_added)' "$log" || true
echo "Project file fuzzing: no crash in ${seconds} s"

# A few large generated inputs, each run once through the same target under a memory limit:
# each must be refused (the target checks that nothing changed) without using memory in
# proportion to the file. libFuzzer itself holds two copies of an input.
large="$build/large-inputs"
mkdir -p "$large"
limit_mb=768
large_input() { # name, then the generator's command
  local name=$1 file="$large/$1.orx" run_log="$build/large-$1.log"
  shift
  "$@" >"$file"
  if ! "$build/project_file_fuzz" -rss_limit_mb=$limit_mb -malloc_limit_mb=$limit_mb \
    -timeout=120 -print_final_stats=1 "$file" >"$run_log" 2>&1; then
    tail -n 40 "$run_log"
    echo "Large input $name FAILED under a ${limit_mb} MB limit" >&2
    exit 1
  fi
  echo "Large input $name ($(($(stat -c %s "$file") / 1048576)) MB): refused," \
    "peak $(sed -n 's/^stat::peak_rss_mb: *//p' "$run_log") MB"
  rm -f "$file"
}
one_long_line() { printf 'ORX_ENERGY|010\n'; head -c 100000000 /dev/zero | tr '\0' '|'; printf '\n'; }
long_profile() {
  printf 'ORX_ENERGY|010\nSIM|24|0.5|0|0.4\nHUBS|1\nR|0|0|P1|10|10|0|10|1\nPER|0|0|0|24\n'
  awk 'BEGIN { for (i = 0; i < 10000000; ++i) print "S|0|0|0|0|0" }'
  printf 'END\n'
}
many_resources() {
  printf 'ORX_ENERGY|010\nSIM|24|0.5|0|0.4\nHUBS|1\n'
  awk 'BEGIN { for (i = 0; i < 2000000; ++i) print "R|0|0|P" i "|1|1|0|1|1" }'
  printf 'END\n'
}
large_input one_long_line one_long_line
large_input long_profile long_profile
large_input many_resources many_resources
