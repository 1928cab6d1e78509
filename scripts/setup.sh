#!/usr/bin/env bash
# Installs the Debian packages the game builds and runs with, when they are missing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev libsdl2-ttf-dev
  libbox2d-dev libpugixml-dev nlohmann-json3-dev libcurl4-openssl-dev
  libsqlite3-dev libssl-dev libspdlog-dev libfmt-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-wqy-microhei xvfb xauth clang libclang-rt-14-dev python3
)

find_missing() {
  missing=()
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
}

find_missing
if [ ${#missing[@]} -gt 0 ]; then
  # Starts at the same moment (scripts/play.sh and scripts/test.sh) install one after the other:
  # the set-up holds a lock of its own (this file, which every user may open), and the one that
  # comes second finds the packages there once it has it. apt-get also waits for the package
  # manager's lock, should another program hold it.
  exec 8<"${BASH_SOURCE[0]}"
  flock 8
  find_missing
fi
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo_cmd=""
  [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
  export DEBIAN_FRONTEND=noninteractive
  wait_for_lock=(-o DPkg::Lock::Timeout=600)
  $sudo_cmd apt-get "${wait_for_lock[@]}" update -qq
  $sudo_cmd apt-get "${wait_for_lock[@]}" install -y -qq --no-install-recommends "${missing[@]}"
fi
