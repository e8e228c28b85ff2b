# gzip_sans_date(FICHIER): compresses FICHIER into FICHIER.gz at the highest level, with no
# time in the gzip header, so that the result is the same bytes at every build. CMake writes
# no time there where SOURCE_DATE_EPOCH is set; the environment of the configure step, which
# is the process's own, gets it for this call alone when it lacks it.
function(gzip_sans_date fichier)
    set(pose OFF)
    if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
        set(ENV{SOURCE_DATE_EPOCH} 0)
        set(pose ON)
    endif()
    file(ARCHIVE_CREATE OUTPUT "${fichier}.gz" PATHS "${fichier}"
        FORMAT raw COMPRESSION GZip COMPRESSION_LEVEL 9)
    if(pose)
        unset(ENV{SOURCE_DATE_EPOCH})
    endif()
endfunction()
