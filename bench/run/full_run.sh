#!/usr/bin/env bash
# One whole piloted run (to its win or its loss, at most twenty waves) on the default difficulty,
# headless, pinned to one core: game time over wall time (the best of a few plays, since the machine
# is shared) and the peak resident memory of the process. Uses the release build; builds it when needed.
#   bench/run/full_run.sh [plays] [seed]
set -euo pipefail
cd "$(dirname "$0")/../.."
plays=${1:-3}
seed=${2:-1}
bash scripts/build.sh release -j "$(nproc)" >/dev/null
core=$(( $(nproc) - 1 ))
best_wall=""
for i in $(seq "$plays"); do
  log=$(mktemp)
  env -u ARENA_CONFIG_URL /usr/bin/time -o "$log.time" -f '%M' taskset -c "$core" \
    build/release/app/arena --runs 1 --seed "$seed" >"$log" 2>/dev/null
  game=$(sed -n 's/^run 1: reached.*game time \([0-9.]*\) s\b.*/\1/p' "$log" | tail -1)
  wall=$(sed -n 's/^wall time \([0-9.]*\) s$/\1/p' "$log" | tail -1)
  peak=$(cat "$log.time")
  summary=$(grep '^run 1: reached' "$log")
  rm -f "$log" "$log.time"
  echo "play $i: $summary; wall $wall s; peak ${peak} kB"
  if [ -z "$best_wall" ] || awk "BEGIN{exit !($wall < $best_wall)}"; then best_wall=$wall; best_game=$game; best_peak=$peak; fi
done
awk -v g="$best_game" -v w="$best_wall" -v p="$best_peak" \
  'BEGIN{printf "best: game time %.1f s in %.2f s of wall time: %.0f times real time; peak memory %.1f MB\n", g, w, g / w, p / 1024}'
