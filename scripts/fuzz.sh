#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in build/fuzz and runs each one briefly, seeded with the
# save and configuration fixtures and the shipped asset files. FUZZ_SECONDS sets the time per target (default 20).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${FUZZ_SECONDS:-20}"
build=build/fuzz
targets=(fuzz_profile fuzz_run_save fuzz_config fuzz_assets)

cmake -S . -B "$build" -G Ninja \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address -fno-omit-frame-pointer" \
  -DGAME_BUILD_FUZZ=ON -DGAME_BUILD_TESTS=OFF -DGAME_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" --target "${targets[@]}" -j "$(nproc)"

fixtures=tests/data/fixtures/saves
seed() {  # seed <target> <glob...>: a corpus folder of its own, grown by earlier runs
  local dir="$build/corpus/$1"
  shift
  mkdir -p "$dir"
  for f in "$@"; do cp -n "$f" "$dir/" 2>/dev/null || true; done
  echo "$dir"
}
seed_assets() {  # the shipped files, each behind the byte that picks its reader
  local dir="$build/corpus/fuzz_assets" kind folder f
  mkdir -p "$dir"
  for entry in C:Cards/Characters W:Cards/Weapons E:Cards/Equips P:Cards/Props D:Cards/Difficulties L:Cards/LevelUps \
               M:Monsters V:Waves U:Templates/Monsters U:Templates/Bosses U:Templates/Neutral N:Templates/NPC \
               S:Templates/Structures T:Templates/Shots T:Templates/EnemyShots A:Maps; do
    kind="${entry%%:*}"
    folder="${entry#*:}"
    for f in assets/"$folder"/*.json; do
      [ -e "$f" ] || continue
      local out="$dir/seed_${kind}_$(basename "$folder")_$(basename "$f")"
      [ -e "$out" ] || { printf '%s' "$kind"; cat "$f"; } >"$out"
    done
  done
  echo "$dir"
}
declare -A corpus=(
  [fuzz_profile]="$(seed fuzz_profile "$fixtures"/profile_*.xml)"
  [fuzz_run_save]="$(seed fuzz_run_save "$fixtures"/run_*.xml)"
  [fuzz_config]="$(seed fuzz_config "$fixtures"/config_*.json)"
  [fuzz_assets]="$(seed_assets)"
)

for t in "${targets[@]}"; do
  echo "== $t (${seconds}s)"
  mkdir -p "$build/crashes/$t"
  ASAN_OPTIONS=detect_leaks=1 "$build/fuzz/$t" -max_total_time="$seconds" -max_len=65536 -timeout=10 \
    -artifact_prefix="$build/crashes/$t/" -print_final_stats=1 "${corpus[$t]}"
done
