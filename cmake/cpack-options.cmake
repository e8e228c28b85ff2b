# Read by cpack each time it runs (CPACK_PROJECT_CONFIG_FILE), so that the packages are the
# same bytes whoever makes them, wherever and whenever: every time written in them is the last
# commit's, or SOURCE_DATE_EPOCH's where the environment sets it, and the zip's local times
# are taken in UTC. The tools that cpack runs (strip) inherit both.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
    execute_process(COMMAND git log -1 --format=%ct
        WORKING_DIRECTORY "${CPACK_SUPPRESSION_SOURCE_DIR}"
        OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE
        RESULT_VARIABLE sans_git ERROR_QUIET)
    if(sans_git EQUAL 0 AND epoch MATCHES "^[0-9]+$")
        set(ENV{SOURCE_DATE_EPOCH} "${epoch}")
    else()
        message(WARNING "No git history and no SOURCE_DATE_EPOCH: the package records today's date")
    endif()
endif()
set(ENV{TZ} UTC)
