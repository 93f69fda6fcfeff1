# The browser build: libraries from scripts/web-build.sh's cache (METRO_WEB_PREFIX), header-only
# ones from the Debian packages, the browser's own APIs for window, GL, audio and storage.
set(METRO_WEB_PREFIX "" CACHE PATH "Folder with the libraries built for the web (include/, lib/)")
set(METRO_WEB_NAVIGATION recast CACHE STRING "recast, or simple where Recast/Detour cannot be built")
if(NOT EXISTS "${METRO_WEB_PREFIX}/lib/libBulletDynamics.a")
  message(FATAL_ERROR "no web libraries in '${METRO_WEB_PREFIX}': build with scripts/web-build.sh")
endif()
set(METRO_PLATFORM web)
# The loaders and the command line catch exceptions; emscripten leaves catching off by default.
add_compile_options(-fexceptions)
# Standard headers the browser's C++ library lacks.
include_directories(BEFORE SYSTEM ${CMAKE_SOURCE_DIR}/engine/core/web/std)
if(METRO_WEB_NAVIGATION STREQUAL "simple")
  list(APPEND METRO_PLATFORM simple-nav)
  # Its two internal headers stand in for the Detour-based ones.
  include_directories(BEFORE ${CMAKE_SOURCE_DIR}/engine/navigation/simple-nav/include)
endif()

# Host include folders would drag in the host's C library: link just the header-only ones.
set(web_headers ${CMAKE_BINARY_DIR}/host-headers)
file(MAKE_DIRECTORY ${web_headers})
foreach(dir nlohmann glm CLI)
  if(NOT EXISTS ${web_headers}/${dir})
    file(CREATE_LINK /usr/include/${dir} ${web_headers}/${dir} SYMBOLIC)
  endif()
endforeach()

function(metro_web_library name)
  cmake_parse_arguments(A "" "" "INCLUDES;LIBS" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  target_include_directories(${name} SYSTEM INTERFACE ${A_INCLUDES})
  target_link_libraries(${name} INTERFACE ${A_LIBS})
endfunction()
set(lib ${METRO_WEB_PREFIX}/lib)
metro_web_library(glm::glm INCLUDES ${web_headers})
metro_web_library(nlohmann_json::nlohmann_json INCLUDES ${web_headers})
metro_web_library(CLI11::CLI11 INCLUDES ${web_headers})
metro_web_library(PkgConfig::STB INCLUDES /usr/include/stb)
metro_web_library(SQLite::SQLite3 INCLUDES ${METRO_WEB_PREFIX}/include LIBS ${lib}/libsqlite3.a)
# The browser provides these through emscripten's own libraries.
foreach(name OpenGL::OpenGL OpenGL::EGL SDL2::SDL2 PkgConfig::SDL2_MIXER PkgConfig::SDL2_TTF Threads::Threads)
  metro_web_library(${name})
endforeach()

add_library(bullet_deps INTERFACE)
target_include_directories(bullet_deps SYSTEM INTERFACE ${METRO_WEB_PREFIX}/include/bullet)
target_link_libraries(bullet_deps INTERFACE ${lib}/libBulletDynamics.a ${lib}/libBulletCollision.a
                                            ${lib}/libLinearMath.a)
add_library(recast_deps INTERFACE)
if(METRO_WEB_NAVIGATION STREQUAL "recast")
  target_include_directories(recast_deps SYSTEM INTERFACE ${METRO_WEB_PREFIX}/include)
  target_link_libraries(recast_deps INTERFACE ${lib}/libDetourCrowd.a ${lib}/libDetour.a ${lib}/libRecast.a)
endif()
