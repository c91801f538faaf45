# The browser build (preset `web`), before src/: Debian's emscripten and the libraries it
# builds against, given the names the desktop's packages give them, so that src/CMakeLists.txt
# makes the same libraries for the page as for the desktop (those a page has: the engine, the
# SDL window and sound, headless, the game, the session) and the browser's own backend. The
# SDL libraries are those scripts/install-web-deps builds from Debian's sources into
# FLOORBOUND_WEB_SYSROOT. The page itself is made by cmake/web_page.cmake.
set(FLOORBOUND_WEB_SYSROOT "$ENV{FLOORBOUND_WEB_SYSROOT}" CACHE PATH
    "The SDL libraries built with emscripten (the last line scripts/install-web-deps prints)")
if(NOT EXISTS "${FLOORBOUND_WEB_SYSROOT}/.complete")
  message(FATAL_ERROR "No emscripten-built SDL libraries in \"${FLOORBOUND_WEB_SYSROOT}\": run "
                      "scripts/install-web-deps and give its last line as FLOORBOUND_WEB_SYSROOT")
endif()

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
foreach(lib nlohmann_json::nlohmann_json fmt::fmt spdlog::spdlog)
  add_library(${lib} INTERFACE IMPORTED)
  target_link_libraries(${lib} INTERFACE web_third_party)
endforeach()
# No threads of the game's own on a page that is not cross-origin isolated (app/web_machine.h).
add_library(Threads::Threads INTERFACE IMPORTED)

# The SDL libraries, each with what it needs.
set(WEB_LIB "${FLOORBOUND_WEB_SYSROOT}/lib")
add_library(SDL2::SDL2 INTERFACE IMPORTED)
target_link_libraries(SDL2::SDL2 INTERFACE web_third_party "${WEB_LIB}/libSDL2.a")
add_library(SDL2_image::SDL2_image INTERFACE IMPORTED)
target_link_libraries(SDL2_image::SDL2_image INTERFACE "${WEB_LIB}/libSDL2_image.a" SDL2::SDL2)
add_library(SDL2_ttf::SDL2_ttf INTERFACE IMPORTED)
target_link_libraries(SDL2_ttf::SDL2_ttf INTERFACE "${WEB_LIB}/libSDL2_ttf.a"
                      "${WEB_LIB}/libfreetype.a" SDL2::SDL2)
add_library(SDL2_mixer::SDL2_mixer INTERFACE IMPORTED)
target_link_libraries(SDL2_mixer::SDL2_mixer INTERFACE "${WEB_LIB}/libSDL2_mixer.a" SDL2::SDL2)

# In the browser the assets are in the data package's file system, under /assets.
set(FLOORBOUND_ASSETS_DIR "/assets")
