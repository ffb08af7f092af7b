#!/usr/bin/env bash
# Installs what is missing, builds everything and starts the program.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/deps.sh"
cmake -S "$root" -B "$root/build" -G Ninja -DEZU_SANITIZE=OFF
cmake --build "$root/build"
if [[ -x "$root/build/app/ezu" ]]; then
  exec "$root/build/app/ezu" "$@"
fi
echo "Built. The program has no window yet: the engine and its tests are all there is so far."
