#!/usr/bin/env bash
# Builds the web site: the C libraries for WebAssembly (once, cached under WEB_BUILD/libs), then the
# game with emscripten into WEB_BUILD/site, preloading the content a desktop build made.
# Usage: build-site.sh DESKTOP_BUILD WEB_BUILD [JOBS]
set -euo pipefail

DESKTOP_BUILD=$(realpath "$1")
WEB_BUILD=$(realpath -m "$2")
JOBS=${3:-$(nproc)}
SOURCE=$(cd "$(dirname "$0")/../.." && pwd)
# emscripten's optimiser finds its JavaScript parser only here.
export NODE_PATH=/usr/share/nodejs

bash "$SOURCE/scripts/web/build-libs.sh" "$WEB_BUILD/libs" "$JOBS"
# node 20 refuses emcmake's default emulator flag, which would silently break every try_run.
emcmake cmake -S "$SOURCE" -B "$WEB_BUILD" -DCMAKE_BUILD_TYPE=Release -DZORBLY_WEB_LIBS="$WEB_BUILD/libs" \
  -DZORBLY_CONTENT_BUILD="$DESKTOP_BUILD" "-DCMAKE_CROSSCOMPILING_EMULATOR=/usr/bin/node;--no-experimental-fetch" \
  >/dev/null
cmake --build "$WEB_BUILD" -j "$JOBS"
echo "web: site in $WEB_BUILD/site (gzip: $(cat "$WEB_BUILD"/site/* | gzip -6 | wc -c) bytes)"
