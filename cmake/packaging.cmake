# Packages made by CPack in the build folder: `cpack -G DEB` gives
# suppression_<version>_<arch>.deb, which installs /usr/bin/suppression and its manual page;
# on a Windows build `cpack -G ZIP` gives a zip of suppression.exe and the README.
set(CPACK_PACKAGE_NAME suppression)
set(CPACK_PACKAGE_VENDOR "suppression")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
string(JOIN " " CPACK_PACKAGE_DESCRIPTION
    "An interactive console program for learning how a value is removed from a doubly linked"
    "list of integers kept in ascending order. It builds the list 3, 7, 8, asks which value to"
    "remove, removes the first element holding it or says that it is absent, and shows the list"
    "after every attempt, in a fixed French dialogue.")
set(CPACK_PACKAGE_CONTACT "suppression maintainers <suppression@example.org>")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The program's one dependency is the C library; dpkg-shlibdeps finds its version.
find_program(DPKG_SHLIBDEPS dpkg-shlibdeps)
if(DPKG_SHLIBDEPS)
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
endif()
set(CPACK_STRIP_FILES ON)
if(WIN32)
    set(CPACK_GENERATOR ZIP)
else()
    set(CPACK_GENERATOR DEB)
endif()
include(CPack)
