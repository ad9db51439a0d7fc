# quelbo_library(NAME DIR [DEPS...]): a static library of every .cpp under DIR.
# Folders are globbed so that a new file needs no edit here. A result marked
# [[nodiscard]] (a file that could not be read, written, converted or put in
# place) that a caller drops is an error, with g++ and clang alike.
function(quelbo_library name dir)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
  if(srcs)
    add_library(${name} STATIC ${srcs})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
    target_compile_options(${name} PRIVATE -Werror=unused-result)
    target_link_libraries(${name} PUBLIC ${ARGN})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${ARGN})
  endif()
endfunction()

# quelbo_test(NAME DIR [DEPS...]): one GoogleTest program of every .cpp under
# tests/DIR, and one ctest entry NAME.Suite per test suite in it, or
# NAME.Suite1,Suite2 for neighbouring small suites of quick tests
# (cmake/AddTestSuites.cmake says why). QUELBO_TEST_COST, when set, is the
# weight of one of its tests, so that ctest starts the long suites first;
# the suites of such long tests keep an entry each.
function(quelbo_test name dir)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${dir}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs} ${CMAKE_SOURCE_DIR}/tests/support/main/TestMain.cpp)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${name} PRIVATE test_support ${ARGN} GTest::gtest GTest::gmock)
  target_compile_definitions(${name} PRIVATE _REENTRANT)
  target_compile_options(${name} PRIVATE ${QUELBO_TEST_OPTIMIZE})
  target_precompile_headers(${name} REUSE_FROM test_pch)
  set(suites "${CMAKE_CURRENT_BINARY_DIR}/${name}_suites.cmake")
  if(NOT QUELBO_TEST_COST)
    set(QUELBO_TEST_COST 1)
  endif()
  set(group 1)
  if(QUELBO_TEST_COST EQUAL 1)
    set(group 20)
  endif()
  # The sanitizer's allocator keeps freed memory from reuse for a while, so
  # that a late read of it is caught: 16 MiB of it catches a read soon after
  # the free (the walk's setting), where the default 256 MiB had the tests
  # fault in fresh pages for most big blocks, and giving the freed pages back
  # to the system every few seconds only had them faulted in again. Together
  # they were a fifth of a whole-program test's processor time.
  set(asan detect_leaks=1:quarantine_size_mb=16:allocator_release_to_os_interval_ms=-1)
  add_custom_command(TARGET ${name} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -DTEST_EXECUTABLE=$<TARGET_FILE:${name}> -DTEST_PREFIX=${name}.
            -DCTEST_FILE=${suites} -DTEST_COST=${QUELBO_TEST_COST} -DTEST_GROUP=${group}
            "-DTEST_ENVIRONMENT=QUELBO_BACKEND=headless$<SEMICOLON>ASAN_OPTIONS=${asan}"
            -P ${CMAKE_SOURCE_DIR}/cmake/AddTestSuites.cmake
    BYPRODUCTS ${suites}
    VERBATIM)
  # ctest reads the entries once the program is built.
  set(include "${CMAKE_CURRENT_BINARY_DIR}/${name}_include.cmake")
  file(WRITE ${include}
    "if(EXISTS [==[${suites}]==])\n"
    "  include([==[${suites}]==])\n"
    "else()\n"
    "  add_test([==[${name}_NOT_BUILT]==] [==[${name}_NOT_BUILT]==])\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include})
endfunction()
