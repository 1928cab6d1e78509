#!/usr/bin/env bash
# build.sh <preset> [cmake --build options...]: sets up a fresh machine and brings the preset's
# build up to date. Configures only a build folder that has none yet (a build re-runs CMake by
# itself when a CMake file changes), and takes a lock in the build folder, so starts at the same
# moment build one after the other and a build with nothing to do changes nothing.
# GAME_WERROR=ON (or OFF) in the environment sets whether a compiler warning fails the build; the
# build folder keeps the choice until it is given otherwise.
set -euo pipefail
cd "$(dirname "$0")/.."
preset="$1"
shift
build="build/$preset"
mkdir -p "$build"
exec 9>"$build/.build.lock"
flock 9
bash scripts/setup.sh
werror=()
case "${GAME_WERROR:-}" in
  "") ;;
  ON|OFF) werror=(-DGAME_WERROR="$GAME_WERROR") ;;
  *) echo "build.sh: GAME_WERROR is ON or OFF, not \"$GAME_WERROR\"" >&2; exit 2 ;;
esac
if [ ! -f "$build/build.ninja" ]; then
  cmake --preset "$preset" "${werror[@]}"
elif [ ${#werror[@]} -gt 0 ] && ! grep -qx "GAME_WERROR:BOOL=$GAME_WERROR" "$build/CMakeCache.txt"; then
  cmake --preset "$preset" "${werror[@]}"
fi
cmake --build --preset "$preset" "$@"
