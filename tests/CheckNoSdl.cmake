# cmake -DPROGRAM=<executable> -DREADELF=<readelf> -P CheckNoSdl.cmake
# Fails when PROGRAM needs an SDL library at run time (a NEEDED entry naming SDL), or when its
# dynamic section cannot be read (no entries at all would prove nothing).
execute_process(COMMAND ${READELF} -d ${PROGRAM} OUTPUT_VARIABLE dynamic RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${READELF} -d ${PROGRAM} failed (${status})")
endif()
string(REGEX MATCHALL "\\(NEEDED\\)[^\n]*" needed "${dynamic}")
if(NOT needed)
  message(FATAL_ERROR "${PROGRAM}: no NEEDED entries read")
endif()
foreach(entry ${needed})
  if(entry MATCHES "SDL")
    message(FATAL_ERROR "${PROGRAM} needs an SDL library: ${entry}")
  endif()
endforeach()
list(LENGTH needed count)
message(STATUS "${PROGRAM}: ${count} libraries needed, none of SDL")
