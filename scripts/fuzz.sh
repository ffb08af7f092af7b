#!/usr/bin/env bash
# Builds the fuzz targets with clang (apart from the gcc build) and fuzzes the project reader
# under AddressSanitizer for a bounded time, starting from the corpus kept in fuzz/corpus.
# Fails on any crash or failed check. Usage: scripts/fuzz.sh [seconds, default 45]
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
