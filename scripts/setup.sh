#!/usr/bin/env bash
# Installs the Debian packages the build needs, when they are missing: the
# toolchain, the test libraries, libcurl, Qt 6 Widgets for the window (its
# offscreen platform serves the window tests), Xvfb for the smoke test,
# xdotool, xclip and xwd (x11-apps) for the session test, and the endgame
# tablebase the register generator's tests compare against.
set -euo pipefail
packages=(build-essential cmake ninja-build pkg-config libgtest-dev libgmock-dev libbenchmark-dev ccache lld libcurl4-openssl-dev
          qt6-base-dev fonts-dejavu-core xvfb xauth xdotool xclip x11-apps
          zlib1g-dev gaviotatb libgaviotatb-dev)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}"
fi
