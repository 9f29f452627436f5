# Shared helpers for the project's CMake files.
# GoogleTest is needed only for the tests: without it the programs and tools still build
# (scripts/run asks only for what running needs; scripts/test asks for the rest).
find_package(GTest QUIET)
include(GoogleTest)

# simhost_test(NAME SOURCES... LIBS ...): a GoogleTest executable registered with CTest.
function(simhost_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main Threads::Threads)
  # Tests that start programs need to find them; they run on the headless desktop.
  target_compile_definitions(${name} PRIVATE SIMHOST_BUILD_DIR="${PROJECT_BINARY_DIR}")
  # Test names are the gtest names alone (every parameterised suite names its cases), so that
  # they stay the same from one link to the next.
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES NO_PRETTY_TYPES
    PROPERTIES ENVIRONMENT "SIMHOST_DESKTOP=headless")
endfunction()
include(${CMAKE_CURRENT_LIST_DIR}/Embed.cmake)
