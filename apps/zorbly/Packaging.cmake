# `make package`: a Debian package of what `cmake --install` puts in place, for /usr. The player's
# progress lives in their own data folder, never in the package's files, so an upgrade keeps it.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zorbly)
set(CPACK_PACKAGE_VENDOR "The Zorbly team")
set(CPACK_PACKAGE_CONTACT "The Zorbly team <team@zorbly.example.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Swipe puzzle game: slide two balls together")
string(CONCAT CPACK_PACKAGE_DESCRIPTION "Every swipe slides the balls, the sliding walls and the linked wall "
       "groups until they stop; a level is solved when the red and the blue ball rest side by side.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)
