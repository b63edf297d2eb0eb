# Finding what the build needs, so that anything missing stops the configure step with the
# Debian package to install (scripts/setup installs them all).

# pounce_require(PACKAGE DEBIAN): find_package(PACKAGE), or stop naming the Debian package.
macro(pounce_require package debian)
  find_package(${package} QUIET)
  if(NOT ${package}_FOUND)
    message(FATAL_ERROR "${package} was not found: install the Debian package ${debian} "
                        "(scripts/setup installs everything the build needs)")
  endif()
endmacro()

# pounce_require_header(TARGET HEADER DEBIAN): a header-only library with no CMake package of
# its own, as the interface target TARGET, or stop naming the Debian package.
function(pounce_require_header target header debian)
  string(MAKE_C_IDENTIFIER "${target}" var)
  find_path(${var}_INCLUDE_DIR ${header})
  if(NOT ${var}_INCLUDE_DIR)
    message(FATAL_ERROR "${header} was not found: install the Debian package ${debian} "
                        "(scripts/setup installs everything the build needs)")
  endif()
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  target_include_directories(${target} INTERFACE ${${var}_INCLUDE_DIR})
endfunction()
