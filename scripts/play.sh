#!/usr/bin/env bash
# Sets up a fresh machine, builds the game and starts it (a window when a display exists, headless otherwise).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh release -j "$(nproc)"
exec ./build/release/app/arena "$@"
