# pounce_pkg(NAME module): the pkg-config library `module` as the target PkgConfig::NAME, found
# once for the whole build however many folders ask for it.
function(pounce_pkg name module)
  if(NOT TARGET PkgConfig::${name})
    pkg_check_modules(${name} REQUIRED IMPORTED_TARGET GLOBAL ${module})
  endif()
endfunction()

# pounce_batched(TARGET): with POUNCE_UNITY_BUILD, the target's files compile four to a unit,
# so the headers they share are read once per batch (a clean build takes a fifth less time).
function(pounce_batched target)
  if(POUNCE_UNITY_BUILD)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 4)
  endif()
endfunction()

# pounce_module(NAME [DEPS ...]): a static library of every .cpp in the calling folder
# (a header-only interface library while the folder has no .cpp yet).
function(pounce_module name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
    return()
  endif()
  add_library(${name} STATIC ${sources})
  pounce_batched(${name})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
endfunction()

# pounce_test(NAME [DEPS ...]): one GoogleTest executable of every .cpp in the calling folder.
function(pounce_test name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main)
  pounce_batched(${name})
  target_compile_definitions(${name} PRIVATE
    POUNCE_SOURCE_DIR="${PROJECT_SOURCE_DIR}" POUNCE_BINARY_DIR="${PROJECT_BINARY_DIR}")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ENVIRONMENT "POUNCE_TEST=1")
endfunction()

# pounce_game_folder(NAME [DEPS ...]): an object library of every .cpp in the calling game folder.
# Its components register themselves in their own files, which nothing else refers to, so the
# objects are linked whole through pounce_game_components instead of picked from an archive.
# DEPS are the arrows to other folders and engine modules; a circle cannot be an arrow (CMake
# allows none between object libraries) and is written down beside the class that closes it.
function(pounce_game_folder name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_library(${name} OBJECT ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  set_property(GLOBAL APPEND PROPERTY POUNCE_GAME_FOLDERS ${name})
endfunction()
