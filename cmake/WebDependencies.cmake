# What the desktop build takes from Debian's packages, for the Emscripten build: Debian ships x86
# binaries only, so Recast/Detour is compiled from our copy in third_party/, and the header-only
# libraries are reached through a folder of links (never /usr/include itself, whose glibc headers
# would shadow Emscripten's libc).

set(KORVANE_WEB_INCLUDE ${CMAKE_BINARY_DIR}/web-include)
file(MAKE_DIRECTORY ${KORVANE_WEB_INCLUDE})
foreach(header_dir nlohmann glm stb)
    if(NOT IS_DIRECTORY /usr/include/${header_dir})
        message(FATAL_ERROR "/usr/include/${header_dir} is missing: run scripts/install-deps --web")
    endif()
    file(CREATE_LINK /usr/include/${header_dir} ${KORVANE_WEB_INCLUDE}/${header_dir} SYMBOLIC)
endforeach()

add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES
                      INTERFACE_INCLUDE_DIRECTORIES ${KORVANE_WEB_INCLUDE})
add_library(glm::glm INTERFACE IMPORTED)
set_target_properties(glm::glm PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${KORVANE_WEB_INCLUDE})

set(RECAST_ROOT ${CMAKE_SOURCE_DIR}/third_party/recastnavigation)
set(RECAST_PARTS Recast Detour DetourCrowd DetourTileCache)
set(RECAST_SOURCES)
set(RECAST_INCLUDES)
foreach(part ${RECAST_PARTS})
    file(GLOB part_sources CONFIGURE_DEPENDS ${RECAST_ROOT}/${part}/Source/*.cpp)
    list(APPEND RECAST_SOURCES ${part_sources})
    list(APPEND RECAST_INCLUDES ${RECAST_ROOT}/${part}/Include)
endforeach()
add_library(korvane_recast STATIC ${RECAST_SOURCES})
# Upstream's code, unmodified: its warnings are not ours to fix.
target_include_directories(korvane_recast SYSTEM PUBLIC ${RECAST_INCLUDES})
target_compile_options(korvane_recast PRIVATE -w)
set_target_properties(korvane_recast PROPERTIES CXX_STANDARD 17)
set(RECAST_ALONE
    DetourTileCache/Source/DetourTileCacheBuilder.cpp DetourTileCache/Source/DetourTileCache.cpp
    Recast/Source/RecastMesh.cpp Recast/Source/RecastContour.cpp
    Recast/Source/RecastMeshDetail.cpp Recast/Source/RecastLayers.cpp)
