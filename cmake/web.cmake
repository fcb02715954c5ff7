# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The kavtor developers

# The demo as a web page. Included twice: in the emscripten build, which
# makes the demo's own sources into one script (the wasm inside it), and in
# the ordinary build, which runs that build as a project of its own and puts
# the script into the page with kavreel:
#   build/kavtor.html   the live demo, one file that works from file:// too
# Without emscripten (on Debian: apt-get install emscripten) the page is left out.

if(CMAKE_SYSTEM_NAME STREQUAL "Emscripten")
  # The driver and the layers below it, as the terminal build has them; the
  # web host sits beside the other hosts and uses the console's text helpers.
  add_executable(kavtor_web web/main.cpp web/web_host.cpp)
  target_link_libraries(kavtor_web PRIVATE kav_demo kav_console)
  target_include_directories(kavtor_web PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  set_target_properties(kavtor_web PROPERTIES OUTPUT_NAME kavtor-web SUFFIX .js)
  # The waits suspend the program by Asyncify; the wasm travels inside the
  # script so nothing is fetched (file:// cannot fetch it).
  target_link_options(kavtor_web PRIVATE -sASYNCIFY=1 -sASYNCIFY_STACK_SIZE=65536 -sSINGLE_FILE=1
    -sENVIRONMENT=web -sINITIAL_MEMORY=16777216 -sEXIT_RUNTIME=0 -sEXPORTED_RUNTIME_METHODS=[UTF8ToString])
  return()
endif()

option(KAV_WEB "Build the demo's web page where emscripten is found" ON)
if(NOT KAV_WEB OR KAV_SANITIZE)
  return()
endif()
find_program(KAV_EMCC em++)
find_file(KAV_EMSCRIPTEN_TOOLCHAIN Emscripten.cmake
  HINTS /usr/share/emscripten/cmake/Modules/Platform
  PATH_SUFFIXES cmake/Modules/Platform)
if(NOT KAV_EMCC OR NOT KAV_EMSCRIPTEN_TOOLCHAIN)
  message(STATUS "emscripten not found: the web page is not built (on Debian: apt-get install emscripten)")
  return()
endif()
if(NOT TARGET kavreel)
  message(STATUS "kavreel is not built: the web page, which it writes, is not built")
  return()
endif()

# Debian's emscripten runs its JavaScript tools with the node on PATH and
# needs Debian's node modules (acorn) beside it when that node is another one.
set(KAV_WEB_ENV)
if(EXISTS /usr/share/nodejs)
  set(KAV_WEB_ENV NODE_PATH=/usr/share/nodejs)
  if(DEFINED ENV{NODE_PATH})
    string(APPEND KAV_WEB_ENV ":$ENV{NODE_PATH}")
  endif()
endif()
set(KAV_WEB_DIR ${CMAKE_BINARY_DIR}/web)
set(KAV_WEB_SCRIPT ${KAV_WEB_DIR}/kavtor-web.js)
include(ExternalProject)
ExternalProject_Add(kavtor_web_script
  SOURCE_DIR ${CMAKE_CURRENT_SOURCE_DIR}
  BINARY_DIR ${KAV_WEB_DIR}
  CMAKE_COMMAND ${CMAKE_COMMAND} -E env ${KAV_WEB_ENV} ${CMAKE_COMMAND}
  CMAKE_ARGS -DCMAKE_TOOLCHAIN_FILE=${KAV_EMSCRIPTEN_TOOLCHAIN} -DCMAKE_BUILD_TYPE=Release
             -DKAV_WERROR=${KAV_WERROR} -DKAV_TESTS=OFF -DKAV_BENCH=OFF -DKAV_FUZZ=OFF
  BUILD_COMMAND ${CMAKE_COMMAND} -E env ${KAV_WEB_ENV} ${CMAKE_COMMAND} --build ${KAV_WEB_DIR} --target kavtor_web
  BUILD_BYPRODUCTS ${KAV_WEB_SCRIPT}
  INSTALL_COMMAND ""
  BUILD_ALWAYS ON
  USES_TERMINAL_BUILD ON)

set(KAV_WEB_PAGE ${CMAKE_BINARY_DIR}/kavtor.html)
add_custom_command(OUTPUT ${KAV_WEB_PAGE}
  COMMAND kavreel live --template ${CMAKE_CURRENT_SOURCE_DIR}/web/page.html --script ${KAV_WEB_SCRIPT}
          -o ${KAV_WEB_PAGE}
  DEPENDS kavreel web/page.html ${KAV_WEB_SCRIPT} kavtor_web_script
  COMMENT "Writing the web page"
  VERBATIM)
add_custom_target(kavtor_page ALL DEPENDS ${KAV_WEB_PAGE})
install(FILES ${KAV_WEB_PAGE} DESTINATION ${CMAKE_INSTALL_DOCDIR}/docs)
