# Fails when a file under src/ includes from a folder that it may not use:
# the core and the text engine (one layer, side by side) include nothing of
# the folders above them; the catalogue and the
# currency category include the core only, not each other; the expression
# reader includes the core and the catalogue, nothing above them; the query
# reader reads through the core alone, and so do the preferred units (which the
# core does not include either); only the registry includes them all; the QML
# module includes none of them. Includes are matched with or without a leading "../".
#
#   cmake -DSOURCE_DIR=<source>/src -P check-include-layers.cmake
if(NOT IS_DIRECTORY "${SOURCE_DIR}/core")
    message(FATAL_ERROR "SOURCE_DIR must name the src folder; it is \"${SOURCE_DIR}\"")
endif()

# Each folder with the folders it must not include.
set(forbidden_core catalogue currency network preferences query registry)
set(forbidden_text catalogue currency network preferences query registry)
set(forbidden_catalogue currency network query registry)
set(forbidden_currency catalogue query registry)
set(forbidden_network catalogue query registry)
set(forbidden_expression currency network preferences query registry)
set(forbidden_query catalogue currency network preferences registry)
set(forbidden_preferences catalogue currency network query registry)
# The QML module is a client of the shared library: its public headers only.
set(forbidden_quick catalogue core currency network preferences query registry text)

set(violations "")
foreach(folder core text catalogue currency expression network preferences query quick)
    string(JOIN "|" higher ${forbidden_${folder}})
    set(include_of_higher "^[ \t]*#[ \t]*include[ \t]*[\"<](\\.\\./)*(${higher})/")
    file(GLOB_RECURSE sources "${SOURCE_DIR}/${folder}/*.cpp" "${SOURCE_DIR}/${folder}/*.h")
    foreach(source ${sources})
        file(STRINGS "${source}" lines REGEX "${include_of_higher}")
        foreach(line ${lines})
            file(RELATIVE_PATH name "${SOURCE_DIR}" "${source}")
            string(APPEND violations "\n  src/${name}: ${line}")
        endforeach()
    endforeach()
endforeach()

if(violations)
    message(FATAL_ERROR "Includes from a folder that is not below the including one:${violations}")
endif()
