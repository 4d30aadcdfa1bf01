# `make package`: a Debian package of what `cmake --install` puts in place, for /usr. The player's
# progress lives in their own data folder, never in the package's files, so an upgrade keeps it.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zorbly)
set(CPACK_PACKAGE_VENDOR "The Zorbly team")
set(CPACK_PACKAGE_CONTACT "The Zorbly team <team@zorbly.example.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Swipe puzzle game: slide two balls together")
# Lines of at most 80 characters, as package managers show them.
string(CONCAT CPACK_PACKAGE_DESCRIPTION "Every swipe slides the balls, the sliding walls and the linked wall\n"
       "groups until they stop; a level is solved when the red and the blue ball rest\nside by side.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# The libraries' packages are read from the binary; the fonts' packages are named below.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

# The installed Resources/Fonts links to the system's fonts rather than holding copies of them, so the
# package depends on the packages that hold them. Included after tools/, which names the fonts.
set(font_links "")
set(font_packages "")
foreach(font IN LISTS ZORBLY_FONT_FILES)
  get_filename_component(name ${font} NAME)
  string(APPEND font_links "file(CREATE_LINK ${font} \"\${fonts}/${name}\" SYMBOLIC)\n")
  execute_process(COMMAND dpkg-query --search ${font} OUTPUT_VARIABLE owner RESULT_VARIABLE status
                  OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "no installed Debian package holds the font ${font} (scripts/setup.sh installs it)")
  endif()
  string(REGEX REPLACE ":.*" "" owner "${owner}")
  list(APPEND font_packages ${owner})
endforeach()
install(CODE "
  set(fonts \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${ZORBLY_INSTALL_DIR}/Resources/Fonts\")
  file(MAKE_DIRECTORY \"\${fonts}\")
  ${font_links}")
list(REMOVE_DUPLICATES font_packages)
list(JOIN font_packages ", " CPACK_DEBIAN_PACKAGE_DEPENDS)
include(CPack)

# The package built, installed into a scratch root, played, upgraded and removed by dpkg.
add_test(NAME Package.InstallUpgradeRemove
         COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/tests/package/package_test.py
                 --build ${CMAKE_BINARY_DIR} --source ${CMAKE_SOURCE_DIR})
set_tests_properties(Package.InstallUpgradeRemove PROPERTIES TIMEOUT 600 SKIP_RETURN_CODE 77)
