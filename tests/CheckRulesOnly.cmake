# cmake -DPROGRAM=<executable> -DREADELF=<readelf> -DRULE_FILES=<a;b;...> -P CheckRulesOnly.cmake
# The rules stay pure: fails when a rule test program needs SDL or GL at run time, or when a file of
# the rules includes anything but the standard library, the engine's random source and geometry,
# and other files of the rules (a screen, a node, a widget, SDL). The programs also link the rules
# alone, so a rule class that calls into the rest of the game or the engine does not link.
cmake_policy(VERSION 3.25)
set(FORBIDDEN "SDL|GL|EGL|jvm")
include(${CMAKE_CURRENT_LIST_DIR}/CheckNoSdl.cmake)

set(headers)
foreach(file ${RULE_FILES})
  get_filename_component(name ${file} NAME)
  if(name MATCHES "\\.h$")
    list(APPEND headers ${name})
  endif()
endforeach()
set(allowed_engine "engine/Random.h" "engine/Geometry.h")
set(faults)
foreach(file ${RULE_FILES})
  file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include")
  foreach(line ${lines})
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]+)[>\"].*" "\\1" included "${line}")
    if(included IN_LIST allowed_engine OR included IN_LIST headers)
      continue()
    endif()
    # The standard library: <vector>, <cstdint>, ...
    if(line MATCHES "<[a-z_]+>")
      continue()
    endif()
    list(APPEND faults "${file}: ${included}")
  endforeach()
endforeach()
if(faults)
  list(JOIN faults "\n  " text)
  message(FATAL_ERROR "the rules include what is not theirs:\n  ${text}")
endif()
list(LENGTH RULE_FILES count)
message(STATUS "${PROGRAM}: no SDL or GL; ${count} files of the rules include only their own and the standard library")
