# The browser build's libraries: the desktop's, built for WebAssembly from Debian's source packages by
# scripts/web/build-libs.sh into ZORBLY_WEB_LIBS, under the target names the desktop build uses.
if(NOT ZORBLY_WEB_LIBS)
  message(FATAL_ERROR "ZORBLY_WEB_LIBS must name the folder the web libraries were built into")
endif()
set(web_include ${ZORBLY_WEB_LIBS}/include)
function(zorbly_web_library target)
  add_library(${target} INTERFACE IMPORTED)
  list(TRANSFORM ARGN PREPEND ${ZORBLY_WEB_LIBS}/lib/)
  set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${web_include}
                                             INTERFACE_LINK_LIBRARIES "${ARGN}")
endfunction()
zorbly_web_library(PkgConfig::TINYXML2 libtinyxml2.a)
zorbly_web_library(PkgConfig::LUA liblua5.4.a)
zorbly_web_library(PkgConfig::VORBISFILE libvorbisfile.a libvorbis.a libogg.a)
zorbly_web_library(PkgConfig::LIBZIP libzip.a libz.a)
zorbly_web_library(PkgConfig::LIBPNG libpng16.a libz.a)
zorbly_web_library(OpenSSL::Crypto libcrypto.a)
zorbly_web_library(LibLZMA::LibLZMA liblzma.a)
zorbly_web_library(nlohmann_json::nlohmann_json)
find_package(Threads REQUIRED)

# Coroutines under their standard names (web/compat), and the tail calls their symmetric transfer needs.
add_compile_options(-mtail-call -Wno-deprecated-experimental-coroutine "SHELL:-isystem ${CMAKE_SOURCE_DIR}/web/compat")
add_link_options(-mtail-call)
# No threads in the page: work the desktop hands to a thread runs in slices on the frame loop.
add_compile_definitions(ZORBLY_NO_THREADS=1)

# HTTP goes through the browser's Fetch (src/platform/web) instead of the desktop's transfer library.
set(ZORBLY_DEPS_engine_net "")
# The SDL window and sound device stay on the desktop; the page's canvas and Web Audio replace them.
file(GLOB ZORBLY_EXCLUDED_SOURCES ${CMAKE_SOURCE_DIR}/src/platform/Sdl*.cpp)
list(APPEND ZORBLY_EXCLUDED_SOURCES ${CMAKE_SOURCE_DIR}/src/engine/net/HttpCurl.cpp
     ${CMAKE_SOURCE_DIR}/src/engine/net/HttpRequestCurl.cpp)
set(ZORBLY_DEPS_platform zorbly_engine_all)
set(ZORBLY_DEPS_platform_web zorbly_platform)
# The game's parsers report malformed input by exceptions.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
