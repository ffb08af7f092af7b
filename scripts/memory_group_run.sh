#!/usr/bin/env bash
# Runs a command inside a memory control group of its own with a memory limit, as a user's
# machine or container would limit the program, and tells how it ended: its exit code, the
# group's peak use and whether the kernel killed anything for lack of memory.
#
#   scripts/memory_group_run.sh [--parent] [--cache SIZE] LIMIT COMMAND [ARGS...]
#
# LIMIT and SIZE are in bytes or with a K, M or G suffix (8G). With --parent the limit is set on
# a parent group and the command runs in a child group without a limit of its own, so the
# program must find the limit up the hierarchy. With --cache the group first writes and reads
# a file of SIZE bytes, so that it starts holding that much file cache the kernel can reclaim. Needs root and the cgroup v1 memory controller at
# /sys/fs/cgroup/memory, or cgroup v2 at /sys/fs/cgroup with the memory controller enabled;
# where neither can be used the command runs without a group, and the script says so.
# Heavy runs belong under `flock /tmp/ezu-heavy.lock`.
set -euo pipefail

parent_mode=0
cache=0
while [[ "${1:-}" == --* ]]; do
  case "$1" in
    --parent) parent_mode=1; shift ;;
    --cache) cache="$2"; shift 2 ;;
    *) echo "memory_group_run: unknown option $1" >&2; exit 2 ;;
  esac
done
if [[ $# -lt 2 ]]; then
  sed -n '2,16p' "$0" >&2
  exit 2
fi
limit="$1"
shift

bytes_of() {
  local value="$1"
  case "$value" in
    *[Kk]) echo $(( ${value%?} * 1024 )) ;;
    *[Mm]) echo $(( ${value%?} * 1024 * 1024 )) ;;
    *[Gg]) echo $(( ${value%?} * 1024 * 1024 * 1024 )) ;;
    *) echo "$value" ;;
  esac
}
limit_bytes=$(bytes_of "$limit")
cache_bytes=$(bytes_of "$cache")
name="ezu-memory-run-$$-$(date +%s)"

v1=/sys/fs/cgroup/memory
v2=/sys/fs/cgroup
if [[ -w "$v1" && -f "$v1/memory.limit_in_bytes" ]]; then
  kind=v1
  # Below the group this shell is in, so that whatever limits or counts it still does.
  here=$(awk -F: '$2 ~ /(^|,)memory(,|$)/ {print $3}' /proc/self/cgroup)
  top="$v1${here%/}/$name"
elif [[ -f "$v2/cgroup.controllers" && -w "$v2" ]] && grep -qw memory "$v2/cgroup.controllers"; then
  kind=v2
  top="$v2/$name"
else
  echo "memory_group_run: no writable memory control group here; running without a limit" >&2
  set +e
  "$@"
  code=$?
  echo "exit code: $code (no memory group)"
  exit "$code"
fi

group="$top"
mkdir "$top"
if [[ $parent_mode == 1 ]]; then
  group="$top/child"
  [[ $kind == v2 ]] && echo +memory > "$top/cgroup.subtree_control"
  mkdir "$group"
fi
cache_file=""
cleanup() {
  [[ -n "$cache_file" ]] && rm -f "$cache_file"
  [[ -d "$top/child" ]] && rmdir "$top/child" 2>/dev/null || true
  rmdir "$top" 2>/dev/null || true
}
trap cleanup EXIT

if [[ $kind == v1 ]]; then
  echo 1 > "$top/memory.use_hierarchy" 2>/dev/null || true
  echo "$limit_bytes" > "$top/memory.limit_in_bytes"
  # No swap to page into: what exceeds the limit is reclaimed cache or a kill.
  echo 0 > "$top/memory.swappiness" 2>/dev/null || true
else
  echo "$limit_bytes" > "$top/memory.max"
  echo 0 > "$top/memory.swap.max" 2>/dev/null || true
fi

if (( cache_bytes > 0 )); then
  # Written, synced and read again from inside the group: clean pages charged to it.
  cache_file=$(mktemp "${TMPDIR:-/tmp}/ezu-memory-cache.XXXXXX")
  bash -c 'echo $$ > "$1/cgroup.procs" &&
    dd if=/dev/zero of="$2" bs=1M count=$(( $3 / 1048576 )) status=none && sync "$2" &&
    cat "$2" > /dev/null' _ "$group" "$cache_file" "$cache_bytes"
  if [[ $kind == v1 ]]; then
    held=$(awk '/^total_cache /{print $2}' "$top/memory.stat")
  else
    held=$(awk '/^file /{print $2}' "$top/memory.stat")
  fi
  echo "memory group: holds $held bytes of file cache before the command"
fi

set +e
bash -c 'echo $$ > "$1/cgroup.procs" && shift && exec "$@"' _ "$group" "$@"
code=$?
set -e

if [[ $kind == v1 ]]; then
  peak=$(cat "$top/memory.max_usage_in_bytes")
  kills=$(awk '/^oom_kill /{print $2}' "$top/memory.oom_control" 2>/dev/null || echo "?")
  failures=$(cat "$top/memory.failcnt")
else
  peak=$(cat "$top/memory.peak" 2>/dev/null || echo "?")
  kills=$(awk '/^oom_kill /{print $2}' "$top/memory.events" 2>/dev/null || echo "?")
  failures=$(awk '/^max /{print $2}' "$top/memory.events" 2>/dev/null || echo "?")
fi
echo "memory group ($kind$([[ $parent_mode == 1 ]] && echo ', limit on the parent')): limit $limit_bytes bytes, peak use $peak bytes, times at the limit $failures, OOM kills ${kills:-0}, exit code $code"
exit "$code"
