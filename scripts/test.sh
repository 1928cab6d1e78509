#!/usr/bin/env bash
# Sets up a fresh machine, builds the game under AddressSanitizer and UBSan, and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
# One compile job per core, but no more than the memory holds (a sanitised compile takes ~1.5 GB).
jobs=$(nproc)
mem_jobs=$(awk '/MemAvailable/ { print int($2 / 1536000) }' /proc/meminfo)
[ "$mem_jobs" -ge 1 ] && [ "$mem_jobs" -lt "$jobs" ] && jobs=$mem_jobs
# A compiler warning fails the build.
GAME_WERROR=ON bash scripts/build.sh asan -j "$jobs"
ctest --preset asan -j "$jobs" --timeout 300
