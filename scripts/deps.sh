#!/usr/bin/env bash
# Installs the Debian packages the project builds and tests with, when missing.
set -euo pipefail
packages=(cmake g++ make pkg-config libsdl2-dev libpng-dev libgtest-dev libthai-dev
          libcsv-dev libboost-dev xvfb xauth x11-utils xdotool clang libclang-rt-dev tzdata chromium
          fonts-thai-tlwg poppler-utils dpkg-dev librsvg2-bin desktop-file-utils man-db lintian
          emscripten nodejs gettext python3
          g++-mingw-w64-x86-64-posix libz-mingw-w64-dev googletest wine wine64 imagemagick
          python3-pil python3-xlib libpq-dev postgresql r-cran-erm
          libpango1.0-dev libcairo2-dev libjpeg62-turbo-dev)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "installing: ${missing[*]}"
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
fi
