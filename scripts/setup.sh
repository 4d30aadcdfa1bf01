#!/usr/bin/env bash
# Installs the Debian packages Zorbly needs to build, test and run. Safe to run again:
# it only asks apt-get for what is missing.
set -euo pipefail

PACKAGES=(
  build-essential cmake pkg-config git xz-utils clang-format python3
  libtinyxml2-dev nlohmann-json3-dev liblzma-dev libssl-dev liblua5.4-dev
  libcurl4-openssl-dev libzip-dev libpng-dev libstb-dev libvorbis-dev
  libsdl2-dev
  libcpp-httplib-dev libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth fonts-dejavu-core fonts-wqy-microhei
  file desktop-file-utils appstream
)
# `setup.sh sanitize`: the clang toolchain of the sanitizer and fuzz build (scripts/sanitize.sh).
if [[ "${1:-}" == sanitize ]]; then
  PACKAGES+=(clang-16 libclang-rt-16-dev llvm-16)
fi

missing=()
for pkg in "${PACKAGES[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$pkg")
done

if [[ ${#missing[@]} -eq 0 ]]; then
  exit 0
fi

echo "setup: installing ${missing[*]}"
if [[ $(id -u) -eq 0 ]]; then
  SUDO=()
elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
  SUDO=(sudo)
else
  echo "setup: missing packages; run as root:" >&2
  echo "  apt-get update && apt-get install -y ${missing[*]}" >&2
  exit 1
fi

export DEBIAN_FRONTEND=noninteractive
"${SUDO[@]}" apt-get update -qq
"${SUDO[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
