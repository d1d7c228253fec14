# Fails unless CATALOGUE translates exactly the messages of TEMPLATE, every one
# of them, with no fuzzy entry and no format error; run by CTest as
#   cmake -DMSGFMT=... -DMSGMERGE=... -DCATALOGUE=xx.po -DTEMPLATE=tesmara6.pot -DMERGED=out.po -P CheckCatalogue.cmake
foreach(variable MSGFMT MSGMERGE CATALOGUE TEMPLATE MERGED)
    if(NOT DEFINED ${variable})
        message(FATAL_ERROR "CheckCatalogue.cmake needs -D${variable}=...")
    endif()
endforeach()

if(NOT EXISTS ${CATALOGUE})
    message(FATAL_ERROR "${CATALOGUE} is missing: every language needs it; "
                        "start it with msginit -i ${TEMPLATE} -o ${CATALOGUE}")
endif()

# msgfmt writes its statistics to standard error.
function(statistics_of file result)
    execute_process(COMMAND ${MSGFMT} --check --statistics -o /dev/null ${file}
                    RESULT_VARIABLE status ERROR_VARIABLE report OUTPUT_QUIET)
    string(STRIP "${report}" report)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "${file} does not pass msgfmt --check:\n${report}")
    endif()
    set(${result} "${report}" PARENT_SCOPE)
endfunction()

statistics_of(${CATALOGUE} own)
message(STATUS "${CATALOGUE}: ${own}")
if(own MATCHES "untranslated|fuzzy")
    message(FATAL_ERROR "${CATALOGUE} is not complete: ${own}")
endif()

# Merging shows the template's messages that the catalogue lacks (untranslated
# after the merge) and the catalogue's messages that the template dropped
# (obsolete "#~" entries after the merge).
execute_process(COMMAND ${MSGMERGE} --quiet --no-fuzzy-matching --no-wrap -o ${MERGED} ${CATALOGUE} ${TEMPLATE}
                RESULT_VARIABLE status ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "msgmerge failed on ${CATALOGUE}:\n${errors}")
endif()
statistics_of(${MERGED} merged)
if(merged MATCHES "untranslated|fuzzy")
    message(FATAL_ERROR "${CATALOGUE} lacks messages of the template (${merged}); "
                        "update it with msgmerge --update and translate the new messages")
endif()
file(STRINGS ${MERGED} obsolete REGEX "^#~")
if(obsolete)
    list(GET obsolete 0 first)
    message(FATAL_ERROR "${CATALOGUE} holds messages that the template no longer has, such as: ${first}")
endif()
