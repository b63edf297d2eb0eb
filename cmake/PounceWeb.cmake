# The web build (emcmake): every library comes from the cache that web/deps.sh builds from
# Debian's source packages, the header-only ones copied there from the Debian headers. Each
# gets the target name the desktop build finds it under, so the modules' CMake files serve both.
if(NOT POUNCE_WEB_DEPS OR NOT EXISTS ${POUNCE_WEB_DEPS}/complete)
  message(FATAL_ERROR "POUNCE_WEB_DEPS must name the folder web/deps.sh built (scripts/web build "
                      "sets it)")
endif()
set(deps ${POUNCE_WEB_DEPS})
list(APPEND CMAKE_FIND_ROOT_PATH ${deps})
# pkg-config sees only the cache's libraries: what the desktop finds beside them (X11) is absent.
set(ENV{PKG_CONFIG_LIBDIR} ${deps}/lib/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")
find_package(PkgConfig QUIET)

# pounce_web_library(TARGET [INCLUDES dir...] [LIBS lib...] [DEFINES def...])
function(pounce_web_library target)
  cmake_parse_arguments(ARG "" "" "INCLUDES;LIBS;DEFINES" ${ARGN})
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  set(includes ${deps}/include)
  foreach(dir ${ARG_INCLUDES})
    list(APPEND includes ${deps}/include/${dir})
  endforeach()
  set(libs "")
  foreach(lib ${ARG_LIBS})
    if(lib MATCHES "^-")
      list(APPEND libs ${lib})
    else()
      list(APPEND libs ${deps}/lib/lib${lib}.a)
    endif()
  endforeach()
  set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${includes}"
                                             INTERFACE_LINK_LIBRARIES "${libs}"
                                             INTERFACE_COMPILE_DEFINITIONS "${ARG_DEFINES}")
endfunction()

pounce_web_library(nlohmann_json::nlohmann_json)
pounce_web_library(fmt::fmt DEFINES FMT_HEADER_ONLY)
pounce_web_library(spdlog::spdlog DEFINES SPDLOG_FMT_EXTERNAL FMT_HEADER_ONLY)
pounce_web_library(glm::glm)
pounce_web_library(CLI11::CLI11)
pounce_web_library(Pounce::tweeny)
pounce_web_library(SQLite::SQLite3 LIBS sqlite3)
pounce_web_library(PkgConfig::SDL2 INCLUDES SDL2 LIBS SDL2)
pounce_web_library(PkgConfig::EPOXY)  # WebGL 2 through Emscripten's own GL library
pounce_web_library(PkgConfig::OPENAL LIBS -lopenal)  # Emscripten's OpenAL over WebAudio
pounce_web_library(PkgConfig::SNDFILE LIBS sndfile)
pounce_web_library(PkgConfig::FREETYPE INCLUDES freetype2 LIBS freetype)
pounce_web_library(PkgConfig::HARFBUZZ INCLUDES harfbuzz LIBS harfbuzz)
pounce_web_library(PkgConfig::FONTCONFIG)  # the fonts are at fixed paths in the page's data
pounce_web_library(PNG::PNG INCLUDES libpng16 LIBS png16 z)
pounce_web_library(pounce_bullet INCLUDES bullet LIBS BulletDynamics BulletCollision LinearMath)
pounce_web_library(pounce_recast INCLUDES recastnavigation LIBS Detour Recast)
set(PNG_FOUND TRUE)

# Exceptions are thrown and caught (the command line, the material reader).
add_compile_options(-fexceptions)
# libc++ 13 has the coroutine library only under std::experimental, which clang 14 warns of.
add_compile_options(-Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions)
