#!/usr/bin/env bash
# Installs what is missing, builds the program alone (not the tests or benchmarks) and starts it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/deps.sh"
cmake -S "$root" -B "$root/build" -G Ninja -DEZU_SANITIZE=OFF
cmake --build "$root/build" --target ezu
exec "$root/build/app/ezu" "$@"
