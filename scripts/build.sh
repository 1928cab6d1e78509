#!/usr/bin/env bash
# build.sh <preset> [cmake --build options...]: sets up a fresh machine and brings the preset's
# build up to date. Configures only a build folder that has none yet (a build re-runs CMake by
# itself when a CMake file changes), and takes a lock in the build folder, so starts at the same
# moment build one after the other and a build with nothing to do changes nothing.
set -euo pipefail
cd "$(dirname "$0")/.."
preset="$1"
shift
build="build/$preset"
mkdir -p "$build"
exec 9>"$build/.build.lock"
flock 9
bash scripts/setup.sh
[ -f "$build/build.ninja" ] || cmake --preset "$preset"
cmake --build --preset "$preset" "$@"
