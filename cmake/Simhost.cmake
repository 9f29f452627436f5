# Shared helpers for the project's CMake files.
find_package(GTest REQUIRED)
include(GoogleTest)

# simhost_test(NAME SOURCES... LIBS ...): a GoogleTest executable registered with CTest.
function(simhost_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main Threads::Threads)
  # Tests that start programs need to find them; they run on the headless desktop.
  target_compile_definitions(${name} PRIVATE SIMHOST_BUILD_DIR="${PROJECT_BINARY_DIR}")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "SIMHOST_DESKTOP=headless")
endfunction()
include(${CMAKE_CURRENT_LIST_DIR}/Embed.cmake)
