# Build helpers shared by every folder.
#
# quillon_library(NAME <target> [SHARED|STATIC] [LINK <libs...>])
#   Sources are src/*.cpp of the calling folder (at least one), public headers include/.
#   Tests are tests/*_test.cpp: one executable and one CTest test per file,
#   linked with the library, GoogleTest and tests/support/*.cpp.
#   QT_TESTS: the tests run inside one QApplication.
include(GoogleTest)

function(quillon_library)
  cmake_parse_arguments(ARG "SHARED;STATIC;QT_TESTS" "NAME" "LINK;TEST_LINK" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/src/*.cpp)
  file(GLOB_RECURSE hdrs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/include/*.h
                                           ${CMAKE_CURRENT_SOURCE_DIR}/src/*.h)
  if(NOT srcs)
    message(FATAL_ERROR "${ARG_NAME}: ${CMAKE_CURRENT_SOURCE_DIR}/src holds no source file, "
                        "so the library would not be built")
  endif()
  if(ARG_STATIC)
    add_library(${ARG_NAME} STATIC ${srcs} ${hdrs})
  else()
    add_library(${ARG_NAME} SHARED ${srcs} ${hdrs})
  endif()
  target_include_directories(${ARG_NAME} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/include
                                         PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/src)
  if(ARG_LINK)
    target_link_libraries(${ARG_NAME} PUBLIC ${ARG_LINK})
  endif()
  if(ARG_QT_TESTS)
    quillon_tests(${ARG_NAME} QT LINK ${ARG_NAME} ${ARG_TEST_LINK})
  else()
    quillon_tests(${ARG_NAME} LINK ${ARG_NAME} ${ARG_TEST_LINK})
  endif()
endfunction()

# quillon_tests(<prefix> [QT] [DIR <folder>] LINK <libs...>): tests/*_test.cpp of
# the calling folder (or of DIR). QT: the tests run inside one QApplication
# (testing/qt_gtest_main.cpp). ONLY <stems...>: just these test files.
function(quillon_tests prefix)
  cmake_parse_arguments(ARG "QT" "DIR" "LINK;ONLY" ${ARGN})
  set(dir ${CMAKE_CURRENT_SOURCE_DIR})
  if(ARG_DIR)
    set(dir ${ARG_DIR})
  endif()
  if(ARG_QT)
    set(test_main quillon_qt_gtest_main)
  else()
    set(test_main GTest::gtest_main)
  endif()
  file(GLOB tests CONFIGURE_DEPENDS ${dir}/tests/*_test.cpp)
  if(ARG_ONLY)
    list(TRANSFORM ARG_ONLY PREPEND ${dir}/tests/)
    list(TRANSFORM ARG_ONLY APPEND .cpp)
    set(tests ${ARG_ONLY})
  endif()
  file(GLOB support CONFIGURE_DEPENDS ${dir}/tests/support/*.cpp)
  foreach(t ${tests})
    get_filename_component(stem ${t} NAME_WE)
    set(exe ${prefix}_${stem})
    add_executable(${exe} ${t} ${support})
    target_link_libraries(${exe} PRIVATE ${ARG_LINK} GTest::gtest GTest::gmock ${test_main})
    target_include_directories(${exe} PRIVATE ${dir}/tests
                                              ${dir}/src)
    target_compile_definitions(${exe} PRIVATE
      QUILLON_TEST_DATA="${dir}/tests/data"
      QUILLON_BIN_DIR="${CMAKE_BINARY_DIR}/bin")
    add_test(NAME ${exe} COMMAND ${exe})
    set_tests_properties(${exe} PROPERTIES
      TIMEOUT 300
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QUILLON_CONFIG_DIR=${CMAKE_BINARY_DIR}/test-config/${exe};QUILLON_PROGRAM_DIR=${CMAKE_BINARY_DIR}/test-program/${exe}")
  endforeach()
endfunction()
