# Fails unless CATALOGUE is what tools/po-from-glossary.py writes from GLOSSARY
# and TEMPLATE, so that no catalogue made from a glossary is edited by hand;
# run by CTest as
#   cmake -DPYTHON=... -DSCRIPT=po-from-glossary.py -DGLOSSARY=xx.json -DTEMPLATE=... -DCATALOGUE=xx.po
#         -DOUTPUT=out.po -P CheckGlossary.cmake
foreach(variable PYTHON SCRIPT GLOSSARY TEMPLATE CATALOGUE OUTPUT)
    if(NOT DEFINED ${variable})
        message(FATAL_ERROR "CheckGlossary.cmake needs -D${variable}=...")
    endif()
endforeach()

execute_process(COMMAND ${PYTHON} ${SCRIPT} ${GLOSSARY} ${TEMPLATE} ${OUTPUT}
                RESULT_VARIABLE status ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "${GLOSSARY} does not translate ${TEMPLATE}:\n${errors}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${CATALOGUE} ${OUTPUT} RESULT_VARIABLE differs)
if(NOT differs EQUAL 0)
    message(FATAL_ERROR "${CATALOGUE} is not what the glossary gives; run "
                        "tools/po-from-glossary.py ${GLOSSARY} ${TEMPLATE} ${CATALOGUE}")
endif()
