# Packages made by CPack in the build folder, with their SHA256SUMS beside them, the same bytes
# whoever makes them: `cmake --build build --target package-deb` gives
# suppression_<version>_<arch>.deb, which installs /usr/bin/suppression and its manual page;
# on a Windows build, the target package-zip gives a zip of suppression.exe, the README, the
# documents that it links to and the licence; on the web build, package-site gives a zip of the site.
set(CPACK_PACKAGE_NAME suppression)
set(CPACK_PACKAGE_VENDOR "suppression")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
# The paragraph under the summary, in lines that fit 80 columns once dpkg indents them.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
    "An interactive console program for learning how a value is removed from a"
    "doubly linked list of integers kept in ascending order. It builds the list"
    "3, 7, 8, asks which value to remove, removes the first element holding it or"
    "says that it is absent, and shows the list after every attempt, in a fixed"
    "French dialogue. Values are read as the %d conversion of scanf reads them, and"
    "a failure of the standard streams is reported on standard error with exit"
    "status 1.")
set(CPACK_PACKAGE_CONTACT "suppression maintainers <suppression@example.org>")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_RESOURCE_FILE_LICENSE "${PROJECT_SOURCE_DIR}/LICENSE")
# lintian --pedantic gives no error and no warning on the package; its one info tag left:
#  - binary-has-unneeded-section .comment: CPack strips with strip's defaults, which keep the
#    compilers' version strings (a few dozen bytes) that Debian's own dh_strip removes.
# The program's one dependency is the C library; dpkg-shlibdeps finds its version.
find_program(DPKG_SHLIBDEPS dpkg-shlibdeps)
if(DPKG_SHLIBDEPS)
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
endif()
set(CPACK_STRIP_FILES ON)
# Reproducible: the times come from cpack-options.cmake, the folders' modes from here rather
# than from the umask of whoever packs.
set(CPACK_SUPPRESSION_SOURCE_DIR "${PROJECT_SOURCE_DIR}")
set(CPACK_PROJECT_CONFIG_FILE "${PROJECT_SOURCE_DIR}/cmake/cpack-options.cmake")
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
# Each build has the one package of its platform, and the target that makes it.
if(EMSCRIPTEN)
    set(paquet_cible package-site)
    # The single page, suppression.html, goes out beside the zip, and into its SHA256SUMS.
    set(paquet_options -DGENERATEUR=SITE -DSITE=${CMAKE_BINARY_DIR}/site
                -DNOM=suppression-${PROJECT_VERSION}-web.zip -DAUSSI=suppression.html)
elseif(WIN32)
    set(CPACK_GENERATOR ZIP)
    set(paquet_cible package-zip)
    set(paquet_options -DGENERATEUR=ZIP)
else()
    set(CPACK_GENERATOR DEB)
    set(paquet_cible package-deb)
    set(paquet_options -DGENERATEUR=DEB)
endif()
include(CPack)

# cpack under umask 022 where the host has umasks: the files that it writes itself (the ar
# members of a .deb) take the modes that the umask leaves.
if(CMAKE_HOST_UNIX)
    set(sous_umask sh -c "umask 022 && exec \"$0\" \"$@\"")
else()
    set(sous_umask "")
endif()
add_custom_target(${paquet_cible}
    COMMAND ${sous_umask} "${CMAKE_COMMAND}" -DCMAKE_CPACK_COMMAND=${CMAKE_CPACK_COMMAND}
            -DCMAKE_BINARY_DIR=${CMAKE_BINARY_DIR} ${paquet_options}
            -P ${PROJECT_SOURCE_DIR}/cmake/empaqueter.cmake
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
    VERBATIM)
add_dependencies(${paquet_cible} suppression)
if(EMSCRIPTEN)
    add_dependencies(${paquet_cible} fichier-unique jumeau)
endif()
