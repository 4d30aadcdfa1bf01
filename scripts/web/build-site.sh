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

# The site's content: the desktop build's, with the long sounds as Ogg Vorbis (the music alone is 7 MB
# as WAV, 0.3 MB as Ogg) and the Chinese fallback font (5 MB) cut down to the characters the game's
# sources and content hold (60 KB). The stamp changes only when the content does, so an unchanged
# site is not packed again.
STAGE=$WEB_BUILD/content
rm -rf "$STAGE.new" && mkdir -p "$STAGE.new"
cp -r "$DESKTOP_BUILD/StreamingAssets" "$DESKTOP_BUILD/Resources" "$STAGE.new/"
chinese_font=$STAGE.new/Resources/Fonts/wqy-microhei.ttc
if [[ -f $chinese_font ]]; then
  python3 - "$SOURCE" >"$STAGE.new/characters.txt" <<'CHARACTERS'
import os, sys
found = set()
for folder in ("src", "content", "assets"):
    for root, _, files in os.walk(os.path.join(sys.argv[1], folder)):
        for name in files:
            try:
                with open(os.path.join(root, name), encoding="utf-8") as text:
                    found |= {c for c in text.read() if ord(c) > 0x7F}
            except (UnicodeDecodeError, OSError):
                pass
print("".join(sorted(found)))
CHARACTERS
  # A single face, which the game reads as face 0 of the collection.
  /usr/bin/python3 -m fontTools.subset "$chinese_font" --font-number=0 --text-file="$STAGE.new/characters.txt" \
    --output-file="$chinese_font.subset" 2>/dev/null
  mv "$chinese_font.subset" "$chinese_font"
  rm "$STAGE.new/characters.txt"
fi
find "$STAGE.new/Resources" -name '*.wav' -size +200k -print0 | while IFS= read -r -d '' wav; do
  oggenc -Q -q 2 --serial 1 -o "${wav%.wav}.ogg" "$wav" && rm "$wav"
done
digest=$(cd "$STAGE.new" && find . -type f -print0 | sort -z | xargs -0 sha256sum | sha256sum | cut -d' ' -f1)
if [[ ! -f $STAGE/.stamp || $(cat "$STAGE/.stamp") != "$digest" ]]; then
  rm -rf "$STAGE" && mv "$STAGE.new" "$STAGE"
  echo "$digest" >"$STAGE/.stamp"
else
  rm -rf "$STAGE.new"
fi
# node 20 refuses emcmake's default emulator flag, which would silently break every try_run.
emcmake cmake -S "$SOURCE" -B "$WEB_BUILD" -DCMAKE_BUILD_TYPE=Release -DZORBLY_WEB_LIBS="$WEB_BUILD/libs" \
  -DZORBLY_CONTENT="$STAGE" "-DCMAKE_CROSSCOMPILING_EMULATOR=/usr/bin/node;--no-experimental-fetch" \
  >/dev/null
cmake --build "$WEB_BUILD" -j "$JOBS"
echo "web: site in $WEB_BUILD/site (gzip: $(cat "$WEB_BUILD"/site/* | gzip -6 | wc -c) bytes)"
