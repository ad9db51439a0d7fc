# Run after a test program is linked (see quelbo_test): lists its tests and
# writes one ctest entry per test suite, run as --gtest_filter=Suite.*, or
# per run of neighbouring suites of together at most TEST_GROUP tests, run as
# --gtest_filter=Suite1.*:Suite2.* and named Suite1,Suite2 (a comma, plain in
# a ctest -R pattern).
#
# A test program under the sanitizers spends a good part of a second starting
# and ending (loading, leak scan) however little its test does; one process
# per suite instead of one per test, and per few small suites of quick tests,
# keeps most of a CI run for the tests themselves. Each entry still names its
# suites, and the output names every test that failed.
#
#   cmake -DTEST_EXECUTABLE=... -DTEST_PREFIX=... -DCTEST_FILE=... -DTEST_ENVIRONMENT=...
#         [-DTEST_COST=...] [-DTEST_GROUP=...] -P AddTestSuites.cmake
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
if(NOT TEST_GROUP)
  set(TEST_GROUP 1)
endif()

# The listing: "Suite." at the line start (a comment may follow), then one
# indented line per test.
string(REPLACE ";" "\\;" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(script "")
set(suite "")
set(count 0)
# The entry being gathered: its suites' names and filters, and their tests.
set(group_name "")
set(group_filter "")
set(group_count 0)
macro(flush_group)
  if(group_count GREATER 0)
    math(EXPR cost "${group_count} * ${TEST_COST}")
    string(APPEND script
      "add_test([==[${TEST_PREFIX}${group_name}]==] [==[${TEST_EXECUTABLE}]==] [==[--gtest_filter=${group_filter}]==])\n"
      "set_tests_properties([==[${TEST_PREFIX}${group_name}]==] PROPERTIES\n"
      "  ENVIRONMENT [==[${TEST_ENVIRONMENT}]==]\n"
      # Skipped only when no test of the entry ran to a pass and tests were
      # skipped: an entry whose every test failed passes none either.
      "  SKIP_REGULAR_EXPRESSION [==[\\[  PASSED  \\] 0 tests\\.[^[]*\\[  SKIPPED \\]]==]\n"
      "  COST ${cost})\n")
  endif()
  set(group_name "")
  set(group_filter "")
  set(group_count 0)
endmacro()
macro(flush_suite)
  if(NOT suite STREQUAL "" AND NOT suite MATCHES "^DISABLED_" AND count GREATER 0)
    math(EXPR together "${group_count} + ${count}")
    if(group_count GREATER 0 AND together GREATER TEST_GROUP)
      flush_group()
    endif()
    if(group_count GREATER 0)
      string(APPEND group_name ",")
      string(APPEND group_filter ":")
    endif()
    string(APPEND group_name "${suite}")
    string(APPEND group_filter "${suite}.*")
    math(EXPR group_count "${group_count} + ${count}")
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
flush_group()

file(WRITE "${CTEST_FILE}" "${script}")
