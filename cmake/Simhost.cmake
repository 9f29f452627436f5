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

# simhost_binds_udp_port(TARGET PORT): the tests of TARGET bind UDP PORT. Each test process
# enters a network of its own where the kernel allows it (tests/support/private_network.h),
# and then the tests run side by side. Where it does not, decided when ctest reads the tests,
# they take turns (RESOURCE_LOCK) behind one check that fails at once, naming the holder, when
# another program holds the port.
function(simhost_binds_udp_port target port)
  set(_guard "${PROJECT_BINARY_DIR}/tests/udp${port}_guard.cmake")
  get_property(_done GLOBAL PROPERTY SIMHOST_UDP${port}_GUARD)
  if(NOT _done)
    set_property(GLOBAL PROPERTY SIMHOST_UDP${port}_GUARD 1)
    file(GENERATE OUTPUT "${_guard}" CONTENT "\
if(NOT DEFINED SIMHOST_ISOLATED)
  execute_process(COMMAND \"$<TARGET_FILE:port_check>\" --isolation RESULT_VARIABLE _r OUTPUT_QUIET ERROR_QUIET)
  if(_r EQUAL 0)
    set(SIMHOST_ISOLATED 1)
  else()
    set(SIMHOST_ISOLATED 0)
  endif()
endif()
if(NOT SIMHOST_ISOLATED AND NOT SIMHOST_UDP${port}_CHECK)
  set(SIMHOST_UDP${port}_CHECK 1)
  add_test(udp${port}_is_free \"$<TARGET_FILE:port_check>\" ${port})
  set_tests_properties(udp${port}_is_free PROPERTIES FIXTURES_SETUP udp${port} RESOURCE_LOCK udp${port})
endif()
")
  endif()
  set(_lock "${CMAKE_CURRENT_BINARY_DIR}/${target}_udp${port}.cmake")
  file(WRITE "${_lock}" "include(\"${_guard}\")
if(${target}_TESTS AND NOT SIMHOST_ISOLATED)
  set_tests_properties(\${${target}_TESTS} PROPERTIES RESOURCE_LOCK udp${port} FIXTURES_REQUIRED udp${port})
endif()
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${_lock}")
endfunction()

include(${CMAKE_CURRENT_LIST_DIR}/Embed.cmake)
