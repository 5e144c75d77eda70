# Runs the string-id check on the fixture tree: it must fail and print exactly the
# expected findings.
execute_process(COMMAND ${CHECK} ${ROOT} OUTPUT_VARIABLE out RESULT_VARIABLE result)
file(READ ${EXPECTED} expected)
if(NOT result EQUAL 1)
  message(FATAL_ERROR "the check ended with ${result} instead of 1:\n${out}")
endif()
if(NOT out STREQUAL expected)
  message(FATAL_ERROR "the check printed\n${out}\ninstead of\n${expected}")
endif()
