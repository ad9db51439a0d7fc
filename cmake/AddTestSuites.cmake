# Run after a test program is linked (see quelbo_test): lists its tests and
# writes one ctest entry per test suite, run as --gtest_filter=Suite.*.
#
# A test program under the sanitizers spends about a second starting and
# ending (loading, leak scan) however little its test does; one process per
# suite instead of one per test keeps most of a CI run for the tests
# themselves. Each entry still names its suite, and the output names every
# test that failed.
#
#   cmake -DTEST_EXECUTABLE=... -DTEST_PREFIX=... -DCTEST_FILE=... -DTEST_ENVIRONMENT=...
#         [-DTEST_COST=...] -P AddTestSuites.cmake
cmake_minimum_required(VERSION 3.25)

execute_process(
  COMMAND "${TEST_EXECUTABLE}" --gtest_list_tests
  OUTPUT_VARIABLE listing
  ERROR_VARIABLE listing_errors
  RESULT_VARIABLE status
  TIMEOUT 120)
if(NOT status EQUAL 0)
  file(REMOVE "${CTEST_FILE}")
  message(FATAL_ERROR "${TEST_EXECUTABLE} --gtest_list_tests failed (${status}):\n${listing}${listing_errors}")
endif()

if(NOT TEST_COST)
  set(TEST_COST 1)
endif()

# The listing: "Suite." at the line start (a comment may follow), then one
# indented line per test.
string(REPLACE ";" "\\;" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(script "")
set(suite "")
set(count 0)
macro(flush_suite)
  if(NOT suite STREQUAL "" AND NOT suite MATCHES "^DISABLED_" AND count GREATER 0)
    math(EXPR cost "${count} * ${TEST_COST}")
    string(APPEND script
      "add_test([==[${TEST_PREFIX}${suite}]==] [==[${TEST_EXECUTABLE}]==] [==[--gtest_filter=${suite}.*]==])\n"
      "set_tests_properties([==[${TEST_PREFIX}${suite}]==] PROPERTIES\n"
      "  ENVIRONMENT [==[${TEST_ENVIRONMENT}]==]\n"
      # Skipped only when no test of the suite ran to a pass and tests were
      # skipped: a suite whose every test failed passes none either.
      "  SKIP_REGULAR_EXPRESSION [==[\\[  PASSED  \\] 0 tests\\.[^[]*\\[  SKIPPED \\]]==]\n"
      "  COST ${cost})\n")
  endif()
endmacro()
foreach(line IN LISTS lines)
  if(line MATCHES "^([^ #][^ ]*)\\.( .*)?$")
    set(next "${CMAKE_MATCH_1}")
    flush_suite()
    set(suite "${next}")
    set(count 0)
  elseif(line MATCHES "^  [^ ]")
    # Disabled tests are listed but not run by a filter.
    if(NOT line MATCHES "^  DISABLED_")
      math(EXPR count "${count} + 1")
    endif()
  endif()
endforeach()
flush_suite()

file(WRITE "${CTEST_FILE}" "${script}")
