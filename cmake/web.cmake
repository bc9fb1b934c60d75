# The browser build (emcmake, into build-web/): the engine, game, content and
# the shared OpenGL passes with src/web/ as the front end. The services that
# need a browser variant (HTTP on libcurl, the host's device id on OpenSSL,
# the loopback ad server) are swapped for src/web/'s; SQLite is compiled from
# the source that scripts/web-deps.sh unpacks into build-web/cache/.
# src/web/ may use: app (scripts/layers.txt).
set(QV_WEB_CACHE "${CMAKE_BINARY_DIR}/cache" CACHE PATH "Where scripts/web-deps.sh keeps SQLite's source")
if(NOT EXISTS "${QV_WEB_CACHE}/sqlite3/sqlite3.c")
  message(FATAL_ERROR "No SQLite source in ${QV_WEB_CACHE}/sqlite3: run scripts/web-deps.sh")
endif()

# Header-only libraries of the host, seen through their own folders only so
# that no host system header shadows the browser's.
set(_qv_hosted "${CMAKE_BINARY_DIR}/hosted-include")
file(MAKE_DIRECTORY "${_qv_hosted}")
foreach(_dir nlohmann stb)
  if(NOT EXISTS "${_qv_hosted}/${_dir}")
    file(CREATE_LINK "/usr/include/${_dir}" "${_qv_hosted}/${_dir}" SYMBOLIC)
  endif()
endforeach()

# The library lacks <coroutine> and std::bit_cast; src/web/compat fills in.
set(_qv_web_flags -fwasm-exceptions)
# The Coroutines TS names are what this compiler lowers to; it warns that a
# later one will not.
add_compile_options(-Wno-deprecated-experimental-coroutine)
add_compile_options(${_qv_web_flags})
add_link_options(${_qv_web_flags})
include_directories(BEFORE SYSTEM ${CMAKE_SOURCE_DIR}/src/web/compat)

add_library(qv_sqlite STATIC "${QV_WEB_CACHE}/sqlite3/sqlite3.c")
target_include_directories(qv_sqlite SYSTEM PUBLIC "${QV_WEB_CACHE}/sqlite3")
# One page is the only user of its database: no threads, no extensions, and the
# write-ahead log's index kept in the heap (exclusive locking) rather than in a
# shared-memory file the browser's file system cannot map between processes.
target_compile_definitions(qv_sqlite PRIVATE SQLITE_THREADSAFE=0 SQLITE_OMIT_LOAD_EXTENSION SQLITE_DEFAULT_LOCKING_MODE=1
                                             SQLITE_DEFAULT_MEMSTATUS=0 SQLITE_DQS=0)
target_compile_options(qv_sqlite PRIVATE -w)

file(GLOB_RECURSE PLATFORM_SRCS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/platform/*.cpp)
set(WEB_GAME_SRCS)
foreach(dir ads/sdk core run menus ads shell content)
  qv_folder_sources(_s ${dir})
  list(APPEND WEB_GAME_SRCS ${_s})
endforeach()
list(FILTER PLATFORM_SRCS EXCLUDE REGEX ".*/(http_client|host_device)\\.cpp$")
list(FILTER WEB_GAME_SRCS EXCLUDE REGEX ".*/local_ad_server\\.cpp$")
set(_d ${CMAKE_SOURCE_DIR}/src/desktop)
set(WEB_SHARED_SRCS ${_d}/gl_api.cpp ${_d}/gl_capture.cpp ${_d}/gl_front_end.cpp ${_d}/gl_resources.cpp ${_d}/gl_renderer.cpp ${_d}/gl_overlay.cpp
                    ${_d}/font_atlas.cpp ${_d}/input_shaping.cpp ${_d}/desktop_vantor_ads_sdk.cpp ${_d}/png_file.cpp
                    ${CMAKE_SOURCE_DIR}/src/app/state_dump.cpp ${CMAKE_SOURCE_DIR}/src/app/game_inspection.cpp ${CMAKE_SOURCE_DIR}/src/app/screen_point.cpp)
qv_folder_sources(WEB_SRCS web)

add_executable(quorvane ${PLATFORM_SRCS} ${WEB_GAME_SRCS} ${WEB_SHARED_SRCS} ${WEB_SRCS})
target_include_directories(quorvane PRIVATE ${CMAKE_SOURCE_DIR}/src)
target_include_directories(quorvane SYSTEM PRIVATE "${_qv_hosted}" "${_qv_hosted}/stb")
target_compile_definitions(quorvane PRIVATE QV_VERSION="${PROJECT_VERSION}")
target_link_libraries(quorvane PRIVATE qv_sqlite)
# Our own code gets the window build's warnings (errors when QV_WERROR is on).
target_compile_options(quorvane PRIVATE -Wall -Wextra $<$<BOOL:${QV_WERROR}>:-Werror>)

# The fonts the atlas opens, at the paths it opens them; the CJK font is cut
# down to the characters the game's texts use (scripts/web-deps.sh's fonttools).
set(_qv_fonts "${CMAKE_BINARY_DIR}/fonts")
file(GLOB_RECURSE _qv_text_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/*.cpp ${CMAKE_SOURCE_DIR}/src/*.h)
add_custom_command(
  OUTPUT ${_qv_fonts}/stamp
  COMMAND ${CMAKE_COMMAND} -E env python3 ${CMAKE_SOURCE_DIR}/src/web/subset_fonts.py ${CMAKE_SOURCE_DIR}/src ${_qv_fonts}
  DEPENDS ${CMAKE_SOURCE_DIR}/src/web/subset_fonts.py ${_qv_text_sources}
  COMMENT "Cutting the fonts down to the game's characters")
add_custom_target(qv_web_fonts DEPENDS ${_qv_fonts}/stamp)
add_dependencies(quorvane qv_web_fonts)

set(_qv_exports _main _malloc _free _qvStart _qvPointer _qvKey _qvMotion _qvOrientation _qvHidden _qvLetGo _qvDump _qvPointOf)
string(JOIN "," _qv_exports_list ${_qv_exports})
target_link_options(
  quorvane PRIVATE
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB -sFETCH=1
  -sENVIRONMENT=web -sEXIT_RUNTIME=0 -sFORCE_FILESYSTEM=1 -lidbfs.js -sEXPORTED_FUNCTIONS=${_qv_exports_list}
  -sEXPORTED_RUNTIME_METHODS=ccall,UTF8ToString,allocateUTF8,FS "SHELL:--preload-file ${_qv_fonts}/root@/")
set_target_properties(quorvane PROPERTIES SUFFIX ".js")
set_property(TARGET quorvane APPEND PROPERTY LINK_DEPENDS ${_qv_fonts}/stamp)

# The page is ours (emcc's own page generator needs a tool Debian lacks).
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/quorvane.html
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/src/web/quorvane.html ${CMAKE_BINARY_DIR}/quorvane.html
  DEPENDS ${CMAKE_SOURCE_DIR}/src/web/quorvane.html)
add_custom_target(qv_web_page ALL DEPENDS ${CMAKE_BINARY_DIR}/quorvane.html)
set_source_files_properties(${CMAKE_SOURCE_DIR}/src/web/stb_implementation.cpp PROPERTIES COMPILE_OPTIONS -w)
