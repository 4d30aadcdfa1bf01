#!/usr/bin/env bash
# Installs the web tool chain (Debian's emscripten, node, headless Chromium) and makes Debian's source
# packages reachable, so the C libraries can be built for WebAssembly. Kept apart from setup.sh so
# that the desktop commands never wait for it. Safe to run again.
set -euo pipefail

PACKAGES=(emscripten nodejs chromium chromium-driver dpkg-dev python3 xz-utils vorbis-tools python3-fonttools)
SOURCES_FILE=/etc/apt/sources.list.d/zorbly-web-src.sources

as_root() {
  if [[ $(id -u) -eq 0 ]]; then
    "$@"
  elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
    sudo "$@"
  else
    echo "setup-web: run as root: $*" >&2
    exit 1
  fi
}

missing=()
for pkg in "${PACKAGES[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$pkg")
done

need_update=0
if [[ ! -f $SOURCES_FILE ]]; then
  # Source entries for the suites the binary packages come from.
  as_root tee "$SOURCES_FILE" >/dev/null <<'SOURCES'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb-src
URIs: http://deb.debian.org/debian-security
Suites: bookworm-security
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SOURCES
  need_update=1
fi
[[ ${#missing[@]} -eq 0 ]] || need_update=1
[[ $need_update -eq 1 ]] || exit 0

export DEBIAN_FRONTEND=noninteractive
as_root apt-get update -qq
if [[ ${#missing[@]} -gt 0 ]]; then
  echo "setup-web: installing ${missing[*]}"
  as_root apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
