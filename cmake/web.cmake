# The browser build (preset `web`): the engine, the SDL backend and the game compiled to
# WebAssembly with Debian's emscripten, against the SDL libraries that
# scripts/install-web-deps builds from Debian's sources into FLOORBOUND_WEB_SYSROOT. Every
# asset and the font go into one preloaded data package; the page is web/shell.html.
set(FLOORBOUND_WEB_SYSROOT "$ENV{FLOORBOUND_WEB_SYSROOT}" CACHE PATH
    "The SDL libraries built with emscripten (the last line scripts/install-web-deps prints)")
if(NOT EXISTS "${FLOORBOUND_WEB_SYSROOT}/.complete")
  message(FATAL_ERROR "No emscripten-built SDL libraries in \"${FLOORBOUND_WEB_SYSROOT}\": run "
                      "scripts/install-web-deps and give its last line as FLOORBOUND_WEB_SYSROOT")
endif()
set(FLOORBOUND_WEB_FONT "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc" CACHE FILEPATH
    "The CJK font packaged with the page (subset to the characters of the game's texts)")

# Header-only libraries come from Debian's desktop packages, seen through a folder of their
# own so that nothing else of /usr/include (the desktop's C library) is in the path.
set(WEB_THIRD_PARTY "${CMAKE_BINARY_DIR}/third_party/include")
foreach(lib nlohmann fmt spdlog)
  if(NOT EXISTS "${WEB_THIRD_PARTY}/${lib}")
    file(MAKE_DIRECTORY "${WEB_THIRD_PARTY}")
    file(CREATE_LINK "/usr/include/${lib}" "${WEB_THIRD_PARTY}/${lib}" SYMBOLIC)
  endif()
endforeach()

# Emscripten 3.1.6's libc++ has the coroutine support of C++20 only as the Coroutines TS:
# <coroutine> brings those names into std, where the compiler and our code look for them.
file(WRITE "${CMAKE_BINARY_DIR}/coroutine.in" [=[
#pragma once
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::noop_coroutine;
using std::experimental::noop_coroutine_handle;
using std::experimental::noop_coroutine_promise;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
]=])
# Copied only when it changes, so that configuring again rebuilds nothing.
configure_file("${CMAKE_BINARY_DIR}/coroutine.in" "${WEB_THIRD_PARTY}/coroutine" COPYONLY)

# JavaScript exceptions: the game's parsers and guards throw and catch, and Debian's
# emscripten ships its C++ libraries for them (not for wasm exceptions).
add_compile_options(-fexceptions -Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions)
# A coroutine resuming the next one (symmetric transfer) is a tail call: Chrome 112, Firefox
# 121 and Safari 18.2 have them.
add_compile_options(-mtail-call)
add_link_options(-mtail-call)

add_library(web_third_party INTERFACE)
target_include_directories(web_third_party SYSTEM INTERFACE "${WEB_THIRD_PARTY}"
                           "${FLOORBOUND_WEB_SYSROOT}/include" "${FLOORBOUND_WEB_SYSROOT}/include/SDL2")
target_compile_definitions(web_third_party INTERFACE FMT_HEADER_ONLY SPDLOG_FMT_EXTERNAL)
set(WEB_SDL_LIBS
  "${FLOORBOUND_WEB_SYSROOT}/lib/libSDL2_mixer.a" "${FLOORBOUND_WEB_SYSROOT}/lib/libSDL2_ttf.a"
  "${FLOORBOUND_WEB_SYSROOT}/lib/libfreetype.a" "${FLOORBOUND_WEB_SYSROOT}/lib/libSDL2_image.a"
  "${FLOORBOUND_WEB_SYSROOT}/lib/libSDL2.a")

# In the browser the assets are in the data package's file system, under /assets.
set(WEB_ASSETS_DIR "/assets")

# The engine core and the backends a browser has: the SDL window and sound, headless (the
# game's assembly links it) and the browser's own (IndexedDB, Fetch, the page's input).
file(GLOB_RECURSE WEB_ENGINE_SOURCES CONFIGURE_DEPENDS src/platform/*.cpp)
list(FILTER WEB_ENGINE_SOURCES EXCLUDE REGEX "/platform/backend/")
file(GLOB WEB_BACKEND_SOURCES CONFIGURE_DEPENDS src/platform/backend/sdl/*.cpp
     src/platform/backend/sdl_audio/*.cpp src/platform/backend/headless/*.cpp
     src/platform/backend/web/*.cpp)
add_library(floorbound_engine STATIC ${WEB_ENGINE_SOURCES} ${WEB_BACKEND_SOURCES})
target_include_directories(floorbound_engine PUBLIC src)
target_compile_definitions(floorbound_engine PUBLIC FLOORBOUND_ASSETS_DIR="${WEB_ASSETS_DIR}")
target_link_libraries(floorbound_engine PUBLIC web_third_party)

set(WEB_GAME_SOURCES)
foreach(folder content profile ads screens level boot game)
  file(GLOB found CONFIGURE_DEPENDS src/${folder}/*.cpp)
  list(APPEND WEB_GAME_SOURCES ${found})
endforeach()
add_library(floorbound_game STATIC ${WEB_GAME_SOURCES})
target_link_libraries(floorbound_game PUBLIC floorbound_engine)

# The browser's main: the app's settings and ad services, the web entry point.
add_executable(floorbound src/app/settings.cpp src/app/game_services.cpp src/app/script_player.cpp
  src/app/web_main.cpp)
target_link_libraries(floorbound PRIVATE floorbound_game ${WEB_SDL_LIBS})
# The page: index.html (web/shell.html), index.js, index.wasm and index.data, the package of
# the assets and the font staged by scripts/web_package.py.
set(WEB_STAGE "${CMAKE_BINARY_DIR}/package")
file(GLOB_RECURSE WEB_ASSET_FILES CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/assets/*")
file(GLOB_RECURSE WEB_TEXT_SOURCES CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/src/*.cpp"
     "${CMAKE_SOURCE_DIR}/src/*.h")
add_custom_command(OUTPUT "${WEB_STAGE}/stamp"
  COMMAND python3 "${CMAKE_SOURCE_DIR}/scripts/web_package.py" "${CMAKE_SOURCE_DIR}/assets"
          "${CMAKE_SOURCE_DIR}/src" "${FLOORBOUND_WEB_FONT}" "${WEB_STAGE}"
  COMMAND ${CMAKE_COMMAND} -E touch "${WEB_STAGE}/stamp"
  DEPENDS "${CMAKE_SOURCE_DIR}/scripts/web_package.py" ${WEB_ASSET_FILES} ${WEB_TEXT_SOURCES}
  COMMENT "Staging the assets and the font for the data package")
add_custom_target(web_package DEPENDS "${WEB_STAGE}/stamp")
add_dependencies(floorbound web_package)
set(WEB_PAGE_FILES "${CMAKE_SOURCE_DIR}/web/shell.html" "${CMAKE_SOURCE_DIR}/web/store.js"
  "${CMAKE_SOURCE_DIR}/web/library_sdl_needs.js" "${CMAKE_SOURCE_DIR}/web/library_fetch.js")
# build/web/site holds the page and nothing else of the build: it is what the platform serves.
set(WEB_SITE "${CMAKE_BINARY_DIR}/site")
set_target_properties(floorbound PROPERTIES OUTPUT_NAME index SUFFIX ".html"
  RUNTIME_OUTPUT_DIRECTORY "${WEB_SITE}"
  LINK_DEPENDS "${WEB_PAGE_FILES};${WEB_STAGE}/stamp")
target_link_options(floorbound PRIVATE
  "SHELL:--shell-file ${CMAKE_SOURCE_DIR}/web/shell.html"
  "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/web/store.js"
  "SHELL:--preload-file ${WEB_STAGE}/assets@/assets"
  "SHELL:--preload-file ${WEB_STAGE}/fonts@/fonts"
  -sENVIRONMENT=web -sMINIFY_HTML=0 -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864 -sMIN_WEBGL_VERSION=1
  -sEXPORTED_FUNCTIONS=_main,_floorbound_run_script,_floorbound_pending_writes,_floorbound_frame_stats,_floorbound_type_text,_floorbound_type_key,_free
  -sEXPORTED_RUNTIME_METHODS=ccall,UTF8ToString -lGL
  "SHELL:--js-library ${CMAKE_SOURCE_DIR}/web/library_sdl_needs.js"
  "SHELL:--js-library ${CMAKE_SOURCE_DIR}/web/library_fetch.js"
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=floorbound_sdl_needs)

# What the server sends to browsers that take it: each file compressed beside itself.
set(WEB_OUTPUTS index.html index.js index.wasm index.data)
add_custom_command(TARGET floorbound POST_BUILD
  COMMAND gzip -9 -k -f ${WEB_OUTPUTS}
  COMMAND brotli -q 9 -f ${WEB_OUTPUTS}
  WORKING_DIRECTORY "${WEB_SITE}"
  COMMENT "Compressing the page's files")
