# Starts the example app offscreen with the query "5 km in mi" and checks that
# it shows 3.10686 miles, and under it the 5 km in the world's preferred unit,
# and writes its screenshot, a PNG file:
#   cmake -DAPP=<tesmara-converter> -DSCREENSHOT=<file.png> -P RunExample.cmake
file(REMOVE ${SCREENSHOT})
execute_process(COMMAND ${APP} --query "5 km in mi" --screenshot ${SCREENSHOT}
    RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors TIMEOUT 100)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "the app ended with ${status}:\n${output}${errors}")
endif()
if(NOT output STREQUAL "result: 3.10686 miles\npreferred: 5 kilometers\nscreenshot: ${SCREENSHOT}\n")
    message(FATAL_ERROR "the app printed:\n${output}${errors}")
endif()
file(READ ${SCREENSHOT} signature LIMIT 8 HEX)
if(NOT signature STREQUAL "89504e470d0a1a0a")
    message(FATAL_ERROR "${SCREENSHOT} is no PNG file")
endif()
message(STATUS "${output}")
