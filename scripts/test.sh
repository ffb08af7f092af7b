#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test, the core tests
# once more under AddressSanitizer and UndefinedBehaviorSanitizer, after fuzzing the
# project reader for a bounded time (clang, libFuzzer).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/deps.sh"
cmake -S "$root" -B "$root/build-test" -G Ninja -DEZU_SANITIZE=ON
cmake --build "$root/build-test"
bash "$root/scripts/fuzz.sh" 45
cd "$root/build-test"
ctest --output-on-failure -j "$(nproc)"
