# Helpers shared by every module's CMakeLists.txt.

find_package(PkgConfig REQUIRED)

# ferrowick_module(NAME [DEPS targets...])
# A static library of every .cpp in the calling folder. Includes are rooted at src/, so a header is
# named "engine/core/GameObject.hpp" or "game/track/ViasIndex.hpp" everywhere.
function(ferrowick_module name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}/src")
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  target_compile_definitions(${name} PRIVATE
    FERROWICK_ASSET_DIR="${FERROWICK_ASSET_DIR}" FERROWICK_GENERATED_DIR="${FERROWICK_GENERATED_DIR}")
  if(name MATCHES "^game_")
    set_property(GLOBAL APPEND PROPERTY FERROWICK_GAME_MODULES ${name})
  endif()
endfunction()

# ferrowick_test(NAME LIBS targets... [NEEDS_BINARY])
# One GoogleTest program of every .cpp in the calling folder, each test case registered with CTest.
# NEEDS_BINARY: the tests run build/ferrowick (its path is FERROWICK_BINARY), so it is built first.
function(ferrowick_test name)
  cmake_parse_arguments(ARG "NEEDS_BINARY" "" "LIBS" ${ARGN})
  find_package(GTest REQUIRED)
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE
    FERROWICK_ASSET_DIR="${FERROWICK_ASSET_DIR}" FERROWICK_GENERATED_DIR="${FERROWICK_GENERATED_DIR}"
    FERROWICK_TEST_DIR="${CMAKE_CURRENT_SOURCE_DIR}" FERROWICK_BINARY="$<TARGET_FILE:ferrowick>")
  if(ARG_NEEDS_BINARY)
    add_dependencies(${name} ferrowick)
  endif()
  include(GoogleTest)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
endfunction()
