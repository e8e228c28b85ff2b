# Renders every Graphviz source of this folder to the SVG beside it, which the README shows:
#   cmake -P docs/render.cmake
# The SVGs are committed; CI renders them again and fails when one differs from its source.
find_program(DOT dot REQUIRED)
file(GLOB sources "${CMAKE_CURRENT_LIST_DIR}/*.dot")
foreach(source IN LISTS sources)
    string(REGEX REPLACE "\\.dot$" ".svg" picture "${source}")
    execute_process(COMMAND "${DOT}" -Tsvg "${source}" -o "${picture}" COMMAND_ERROR_IS_FATAL ANY)
endforeach()
