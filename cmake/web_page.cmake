# The browser build's page, after src/ has made its program (`floorbound`, the browser's main
# over the web machine): index.html (web/shell.html), index.js, index.wasm and index.data, the
# package of the assets and the font staged by scripts/web_package.py.
set(FLOORBOUND_WEB_FONT "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc" CACHE FILEPATH
    "The CJK font packaged with the page (subset to the characters of the game's texts)")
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
