# Writes one CTest test per test suite of a GoogleTest program (cmake -P):
#
#   cmake -D PROGRAM=<file> -D PREFIX=<name> -D RUNNER=<sh;script;build> -D OUT=<file>
#         -P SuiteTests.cmake
#
# The program lists its tests through RUNNER; every suite becomes the test
# <PREFIX>.<suite>, which runs the suite's tests in one process. The sanitizer
# pass runs its programs this way: a sanitized program takes a second to start,
# and the suite's output still names the test that failed.
execute_process(COMMAND ${RUNNER} ${PROGRAM} --gtest_list_tests
                OUTPUT_VARIABLE listing ERROR_VARIABLE errors RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} did not list its tests (${result}):\n${listing}${errors}")
endif()

string(REPLACE ";" "\\;" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
get_filename_component(exe_name ${PROGRAM} NAME)
set(command)
foreach(part IN LISTS RUNNER)
  string(APPEND command " [==[${part}]==]")
endforeach()
set(script "")
set(count 0)
foreach(line IN LISTS lines)
  # Suites start in the first column and end in a dot; typed and parameterised
  # ones carry a comment after it.
  if(line MATCHES "^([^ #][^ ]*)\\.( .*)?$")
    set(suite ${CMAKE_MATCH_1})
    string(REPLACE "/" "_" folder "${suite}")
    string(APPEND script
           "add_test([==[${PREFIX}.${suite}]==]${command} --name [==[${exe_name}.${folder}]==] "
           "[==[${PROGRAM}]==] [==[--gtest_filter=${suite}.*]==])\n"
           "set_tests_properties([==[${PREFIX}.${suite}]==] PROPERTIES TIMEOUT 600)\n")
    math(EXPR count "${count} + 1")
  endif()
endforeach()
if(count EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} listed no test suite:\n${listing}")
endif()
file(WRITE ${OUT} "${script}")
