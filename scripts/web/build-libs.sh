#!/usr/bin/env bash
# Builds the game's C libraries for WebAssembly from Debian's source packages (Debian's patches
# applied) into PREFIX. Each library is built once: a stamp per library keeps a second run instant.
# Usage: build-libs.sh PREFIX [JOBS]
set -euo pipefail

PREFIX=$(realpath -m "$1")
JOBS=${2:-$(nproc)}
SOURCES=$PREFIX/sources
export NODE_PATH=/usr/share/nodejs
# emcmake's own emulator flag is refused by node 20, which silently breaks every try_run.
EMULATOR="/usr/bin/node;--no-experimental-fetch"
CFLAGS_WEB="-O2"
mkdir -p "$SOURCES" "$PREFIX/include" "$PREFIX/lib"

# Unpacks Debian source package $1 into $SOURCES/$1 and records its version; prints the folder.
fetch() {
  local package=$1 dir=$SOURCES/$1
  if [[ ! -d $dir ]]; then
    local work=$SOURCES/.fetch-$package
    rm -rf "$work" && mkdir -p "$work"
    (cd "$work" && apt-get source --download-only -qq "$package" 2>&1 | grep -v unsandboxed >&2 || true)
    local dsc
    dsc=$(ls "$work"/*.dsc)
    dpkg-source --no-check -x "$dsc" "$work/tree" >/dev/null
    mv "$work/tree" "$dir"
    rm -rf "$work"
  fi
  echo "$dir"
}

record_version() {
  local package=$1 dir=$SOURCES/$1
  local version
  version=$(cd "$dir" && dpkg-parsechangelog -S Version)
  touch "$PREFIX/VERSIONS"
  grep -v "^$package " "$PREFIX/VERSIONS" >"$PREFIX/VERSIONS.new" || true
  echo "$package $version" >>"$PREFIX/VERSIONS.new"
  sort "$PREFIX/VERSIONS.new" >"$PREFIX/VERSIONS" && rm "$PREFIX/VERSIONS.new"
}

# Runs build_$1 once, then stamps it.
build() {
  local package=$1 stamp=$PREFIX/.built-$1
  [[ -f $stamp ]] && return 0
  echo "web libraries: building $package"
  local dir
  dir=$(fetch "$package")
  # Compiler chatter goes to a log per library; a failure shows its tail.
  local log=$PREFIX/build-$package.log
  if ! (cd "$dir" && "build_${package//[.-]/_}" "$dir") >"$log" 2>&1; then
    tail -n 30 "$log" >&2
    echo "web libraries: $package failed (log: $log)" >&2
    exit 1
  fi
  record_version "$package"
  touch "$stamp"
}

cmake_web() {
  local src=$1
  shift
  emcmake cmake -S "$src" -B "$src/build-web" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$PREFIX" \
    -DCMAKE_PREFIX_PATH="$PREFIX" -DCMAKE_FIND_ROOT_PATH="$PREFIX" -DBUILD_SHARED_LIBS=OFF \
    -DCMAKE_CROSSCOMPILING_EMULATOR="$EMULATOR" -DCMAKE_C_FLAGS="$CFLAGS_WEB" "$@"
  cmake --build "$src/build-web" -j "$JOBS"
  cmake --install "$src/build-web"
}

build_zlib() {
  CHOST= CC=emcc AR=emar RANLIB=emranlib CFLAGS="$CFLAGS_WEB" ./configure --static --prefix="$PREFIX"
  emmake make -j "$JOBS" libz.a
  emmake make install-libs install-headers-only || {
    cp libz.a "$PREFIX/lib/" && cp zlib.h zconf.h "$PREFIX/include/"
  }
}

build_xz_utils() {
  emconfigure ./configure --prefix="$PREFIX" --host=wasm32-unknown-emscripten --enable-static --disable-shared \
    --disable-threads --disable-xz --disable-xzdec --disable-lzmadec --disable-lzmainfo --disable-lzma-links \
    --disable-scripts --disable-doc --disable-nls CFLAGS="$CFLAGS_WEB"
  emmake make -C src/liblzma -j "$JOBS" install
}

build_libzip() {
  cmake_web "$1" -DENABLE_BZIP2=OFF -DENABLE_LZMA=OFF -DENABLE_ZSTD=OFF -DENABLE_OPENSSL=OFF -DENABLE_GNUTLS=OFF \
    -DENABLE_MBEDTLS=OFF -DENABLE_COMMONCRYPTO=OFF -DENABLE_WINDOWS_CRYPTO=OFF -DBUILD_TOOLS=OFF \
    -DBUILD_REGRESS=OFF -DBUILD_EXAMPLES=OFF -DBUILD_DOC=OFF -DZLIB_ROOT="$PREFIX"
}

build_libpng1_6() {
  cmake_web "$1" -DPNG_SHARED=OFF -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF -DZLIB_ROOT="$PREFIX" -DSKIP_INSTALL_PROGRAMS=ON
}

build_libogg() {
  cmake_web "$1" -DINSTALL_DOCS=OFF -DBUILD_TESTING=OFF
}

build_libvorbis() {
  cmake_web "$1" -DOGG_ROOT="$PREFIX" -DBUILD_TESTING=OFF
}

build_lua5_4() {
  # Debian's patch names the multiarch folder in a generated header.
  echo '#define DEB_HOST_MULTIARCH "wasm32-emscripten"' >src/lua5.4-deb-multiarch.h
  local objects=()
  for c in src/*.c; do
    case $(basename "$c") in lua.c | luac.c) continue ;; esac
    objects+=("${c%.c}.o")
    emcc $CFLAGS_WEB -DLUA_USE_POSIX -c "$c" -o "${c%.c}.o" &
    while (($(jobs -r | wc -l) >= JOBS)); do wait -n; done
  done
  wait
  emar rcs "$PREFIX/lib/liblua5.4.a" "${objects[@]}"
  cp src/lua.h src/luaconf.h src/lualib.h src/lauxlib.h src/lua.hpp src/lua5.4-deb-multiarch.h "$PREFIX/include/"
}

build_tinyxml2() {
  em++ $CFLAGS_WEB -c tinyxml2.cpp -o tinyxml2.o
  emar rcs "$PREFIX/lib/libtinyxml2.a" tinyxml2.o
  cp tinyxml2.h "$PREFIX/include/"
}

build_openssl() {
  # Configured directly: emconfigure would set a cross prefix the build cannot use. Only digests and
  # signatures the game uses stay in.
  CROSS_COMPILE= CC=emcc AR=emar RANLIB=emranlib ./Configure linux-generic32 no-asm no-threads no-shared \
    no-engine no-dso no-tests no-async no-sock no-ui-console no-afalgeng no-autoload-config \
    no-legacy no-module no-deprecated no-ssl no-tls no-dtls no-srp no-psk no-ocsp no-cms no-ts no-ct \
    no-comp no-rc2 no-rc4 no-rc5 no-idea no-des no-bf no-cast no-camellia no-seed no-aria no-sm2 no-sm3 \
    no-sm4 no-whirlpool no-mdc2 no-md4 no-rmd160 no-blake2 no-siphash no-scrypt no-ec2m no-gost \
    no-dsa no-dh no-cmac no-ocb no-chacha no-poly1305 --prefix="$PREFIX" --libdir=lib $CFLAGS_WEB
  make -j "$JOBS" build_generated
  make -j "$JOBS" libcrypto.a
  cp libcrypto.a "$PREFIX/lib/"
  cp -r include/openssl "$PREFIX/include/"
}

for package in zlib xz-utils libzip libpng1.6 libogg libvorbis lua5.4 tinyxml2 openssl; do
  build "$package"
done
# Header-only libraries: the same Debian packages the desktop build uses.
for header in /usr/include/nlohmann /usr/include/stb; do
  [[ -d $PREFIX/include/$(basename "$header") ]] || cp -r "$header" "$PREFIX/include/"
done
