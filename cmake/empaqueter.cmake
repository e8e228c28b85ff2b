# Makes one package in the build folder, the same bytes whoever runs it, and writes its
# SHA256SUMS beside it. Run by the build's targets package-deb, package-zip and package-site
# (see packaging.cmake), under umask 022 where the host has umasks, since cpack gives the
# files it writes itself the modes that the umask leaves:
#   cmake -DGENERATEUR=DEB|ZIP -P empaqueter.cmake     in a build folder: cpack -G ...
#   cmake -DGENERATEUR=SITE -DSITE=dir -DNOM=file.zip [-DAUSSI=files] -P empaqueter.cmake
# AUSSI names files of the build folder that go out as they are, beside the package, and
# whose sums are written too.
# The times written come from cpack-options.cmake, which cpack reads itself, and which this
# script includes for the site's zip.
cmake_minimum_required(VERSION 3.25)
include("${CMAKE_CURRENT_LIST_DIR}/cpack-options.cmake")

if(GENERATEUR STREQUAL "SITE")
    # A copy whose modes do not depend on the umask of the build, then its entries in a fixed
    # order; the archive gives each the time of SOURCE_DATE_EPOCH, read in UTC.
    get_filename_component(nom_site "${SITE}" NAME)
    set(parent "${CMAKE_BINARY_DIR}/_site_zip")
    file(REMOVE_RECURSE "${parent}")
    file(COPY "${SITE}" DESTINATION "${parent}"
        FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ
        DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                              WORLD_READ WORLD_EXECUTE)
    file(GLOB_RECURSE fichiers RELATIVE "${parent}/${nom_site}" "${parent}/${nom_site}/*")
    list(SORT fichiers)
    set(entrees "")
    foreach(fichier IN LISTS fichiers)
        list(APPEND entrees "${nom_site}/${fichier}")
    endforeach()
    execute_process(
        COMMAND "${CMAKE_COMMAND}" -E tar cf "${CMAKE_BINARY_DIR}/${NOM}" --format=zip
                -- ${entrees}
        WORKING_DIRECTORY "${parent}"
        COMMAND_ERROR_IS_FATAL ANY)
    set(paquets "${NOM}" ${AUSSI})
else()
    execute_process(COMMAND "${CMAKE_CPACK_COMMAND}" -G "${GENERATEUR}"
        COMMAND_ERROR_IS_FATAL ANY)
    if(GENERATEUR STREQUAL "DEB")
        file(GLOB paquets RELATIVE "${CMAKE_BINARY_DIR}" "${CMAKE_BINARY_DIR}/*.deb")
    else()
        file(GLOB paquets RELATIVE "${CMAKE_BINARY_DIR}" "${CMAKE_BINARY_DIR}/*.zip")
    endif()
endif()

set(sommes "")
foreach(paquet IN LISTS paquets)
    file(SHA256 "${CMAKE_BINARY_DIR}/${paquet}" somme)
    string(APPEND sommes "${somme}  ${paquet}\n")
endforeach()
file(WRITE "${CMAKE_BINARY_DIR}/SHA256SUMS" "${sommes}")
message(STATUS "SHA256SUMS:\n${sommes}")
