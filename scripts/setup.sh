#!/usr/bin/env bash
# Installs what a fresh Debian machine lacks to build and run Quorimet.
# Safe to run repeatedly: packages already present are skipped.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-charts-dev libqt6opengl6-dev libqt6sql6-sqlite libqt6sql6-psql
  postgresql postgresql-client python3
  qt6-qpa-plugins libjpeg-dev libgl-dev
  fonts-dejavu-core xvfb xauth
  libpugixml-dev
  arj poppler-utils fonts-liberation2
  # The install tree's checks and the Debian package: icon rendering, the
  # desktop's and the software centres' validators, manual pages, zsh for its
  # completion, cpack's dependency finder and lintian.
  librsvg2-bin desktop-file-utils appstream man-db zsh dpkg-dev file lintian
  # chattr: the tests make a database file immutable, the one read-only file
  # the root user of the test machines cannot write.
  e2fsprogs
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  sudo_cmd=()
  if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
