# The static site of the web build: the program (korvane.js, .wasm, .data with assets/) and the
# page around it, written to KORVANE_WEB_SITE (build/web by the web preset). Any static host can
# serve that folder as it is.

set(KORVANE_WEB_SITE ${CMAKE_BINARY_DIR}/site CACHE PATH "Where the web build writes its site")
set(WEB_SHELL ${CMAKE_SOURCE_DIR}/web)

file(GLOB WEB_APP_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/app/web/*.cpp)
add_executable(korvane ${WEB_APP_SOURCES})
target_link_libraries(korvane PRIVATE korvane_game korvane_render)
korvane_warnings(korvane)
set_target_properties(korvane PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${KORVANE_WEB_SITE} SUFFIX ".js")
target_link_options(korvane PRIVATE
    -sENVIRONMENT=web
    -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
    "-sEXPORTED_RUNTIME_METHODS=['ccall','UTF8ToString']"
    -lopenal -lidbfs.js
    --preload-file ${CMAKE_SOURCE_DIR}/assets@/assets)
# Relinks when an asset changes.
file(GLOB_RECURSE WEB_ASSET_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*)
set_property(TARGET korvane APPEND PROPERTY LINK_DEPENDS ${WEB_ASSET_FILES})

# The page, manifest, icons and service worker, stamped with a hash of the program so an
# installed copy notices a new version.
file(GLOB WEB_SHELL_FILES CONFIGURE_DEPENDS ${WEB_SHELL}/*.html ${WEB_SHELL}/*.js
     ${WEB_SHELL}/*.css ${WEB_SHELL}/*.webmanifest ${WEB_SHELL}/tools/*)
find_program(NODE_EXECUTABLE NAMES node nodejs REQUIRED)
add_custom_command(
    OUTPUT ${KORVANE_WEB_SITE}/sw.js
    COMMAND ${NODE_EXECUTABLE} ${WEB_SHELL}/tools/make-site.mjs ${WEB_SHELL} ${KORVANE_WEB_SITE}
    DEPENDS korvane ${WEB_SHELL_FILES}
    COMMENT "Writing the web page, icons and service worker to ${KORVANE_WEB_SITE}"
    VERBATIM)
add_custom_target(korvane_site ALL DEPENDS ${KORVANE_WEB_SITE}/sw.js)
