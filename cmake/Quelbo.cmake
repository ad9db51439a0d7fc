# quelbo_library(NAME DIR [DEPS...]): a static library of every .cpp under DIR.
# Folders are globbed so that a new file needs no edit here.
function(quelbo_library name dir)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
  if(srcs)
    add_library(${name} STATIC ${srcs})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${ARGN})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${ARGN})
  endif()
endfunction()

# quelbo_test(NAME DIR [DEPS...]): one GoogleTest program of every .cpp under tests/DIR.
function(quelbo_test name dir)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${dir}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${name} PRIVATE test_support ${ARGN} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE _REENTRANT)
  target_compile_options(${name} PRIVATE ${QUELBO_TEST_OPTIMIZE})
  target_precompile_headers(${name} REUSE_FROM test_pch)
  gtest_discover_tests(${name}
    DISCOVERY_TIMEOUT 120
    PROPERTIES ENVIRONMENT "QUELBO_BACKEND=headless;ASAN_OPTIONS=detect_leaks=1"
    TEST_PREFIX "${name}.")
endfunction()
