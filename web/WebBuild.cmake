# The browser build, configured with emscripten's toolchain (scripts/web.sh): the engine core,
# the GLES2 renderer (WebGL 1), the browser's backends, the games and the web host, linked into
# tessel.js + tessel.wasm + tessel.data (the asset tree) beside the page in site/.
#
# Outside the toolchain's own libraries it needs two sources from the system:
#   PUGIXML_SOURCE_DIR  pugixml's source tree (scripts/web.sh unpacks Debian's source package)
#   STB_INCLUDE_DIR     the stb headers (Debian's libstb-dev)
set(PUGIXML_SOURCE_DIR "" CACHE PATH "pugixml's source tree (its src/pugixml.cpp)")
set(STB_INCLUDE_DIR /usr/include/stb CACHE PATH "the stb headers (stb_image.h)")
set(CURL_HEADERS_DIR /usr/include/x86_64-linux-gnu/curl CACHE PATH "libcurl's headers (curl.h)")
if(NOT EXISTS "${PUGIXML_SOURCE_DIR}/src/pugixml.cpp")
  message(FATAL_ERROR "PUGIXML_SOURCE_DIR must name pugixml's source tree (scripts/web.sh fetches it)")
endif()
if(NOT EXISTS "${STB_INCLUDE_DIR}/stb_image.h")
  message(FATAL_ERROR "no stb_image.h in ${STB_INCLUDE_DIR} (Debian's libstb-dev)")
endif()

add_library(pugixml STATIC ${PUGIXML_SOURCE_DIR}/src/pugixml.cpp)
target_include_directories(pugixml SYSTEM PUBLIC ${PUGIXML_SOURCE_DIR}/src)
target_compile_definitions(pugixml PUBLIC PUGIXML_NO_EXCEPTIONS)
add_library(pugixml::pugixml ALIAS pugixml)

# No threads in this build: the engine's locks are uncontended, and nothing starts a thread.
add_library(Threads::Threads INTERFACE IMPORTED)

# The game includes libcurl's header for the desktop's promotion transfers (opened at run time,
# never here): the header alone, without the system's other headers beside it.
set(CURL_INCLUDE_DIRS ${CMAKE_BINARY_DIR}/curl-include)
file(MAKE_DIRECTORY ${CURL_INCLUDE_DIRS})
file(CREATE_LINK ${CURL_HEADERS_DIR} ${CURL_INCLUDE_DIRS}/curl SYMBOLIC)

add_subdirectory(tools)
add_subdirectory(engine)
add_subdirectory(Classes)
add_subdirectory(web)
