# Build helpers shared by every folder.
#
# quillon_library(NAME <target> [SHARED|STATIC] [LINK <libs...>])
#   Sources are src/*.cpp of the calling folder (at least one), public headers include/.
#   Tests are tests/*_test.cpp: one test program <target>_tests (quillon_tests below),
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
  quillon_precompile(${ARG_NAME})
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
# the calling folder (or of DIR) as one test program <prefix>_tests, linked with
# tests/support/*.cpp. Each of its tests is a CTest test of its own, named
# <prefix>.<suite>.<test>, and runs in a process and folder of its own; with
# QUILLON_SUITE_TESTS each suite is one CTest test <prefix>.<suite> instead.
# QT: the tests run inside one QApplication (testing/qt_gtest_main.cpp).
# ONLY <stems...>: just these test files.
file(STRINGS ${PROJECT_SOURCE_DIR}/cmake/solo-tests.txt QUILLON_SOLO_TESTS REGEX "^[^#]")
function(quillon_tests prefix)
  cmake_parse_arguments(ARG "QT" "DIR" "LINK;ONLY" ${ARGN})
  set(dir ${CMAKE_CURRENT_SOURCE_DIR})
  if(ARG_DIR)
    set(dir ${ARG_DIR})
  endif()
  if(ARG_QT)
    set(test_main quillon_qt_gtest_main Qt6::Test)
  else()
    set(test_main GTest::gtest_main)
  endif()
  file(GLOB tests CONFIGURE_DEPENDS ${dir}/tests/*_test.cpp)
  if(ARG_ONLY)
    list(TRANSFORM ARG_ONLY PREPEND ${dir}/tests/)
    list(TRANSFORM ARG_ONLY APPEND .cpp)
    set(tests ${ARG_ONLY})
  endif()
  if(NOT tests)
    return()
  endif()
  file(GLOB support CONFIGURE_DEPENDS ${dir}/tests/support/*.cpp)
  set(exe ${prefix}_tests)
  add_executable(${exe} ${tests} ${support})
  target_link_libraries(${exe} PRIVATE ${ARG_LINK} GTest::gtest GTest::gmock ${test_main})
  target_include_directories(${exe} PRIVATE ${dir}/tests
                                            ${dir}/src)
  target_compile_definitions(${exe} PRIVATE
    QUILLON_TEST_DATA="${dir}/tests/data"
    QUILLON_BIN_DIR="${CMAKE_BINARY_DIR}/bin")
  # The code under test is optimised as it ships; the tests' own code is not:
  # optimising the expanded test macros would take most of their compile time.
  target_compile_options(${exe} PRIVATE -O0)
  # Test files share most of their headers (the main form's above all): compiled
  # a few at a time they are parsed once per batch instead of once per file. The
  # files whose helpers share a name with another file's compile alone.
  set_target_properties(${exe} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
  foreach(test IN LISTS tests)
    file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${test})
    if(rel IN_LIST QUILLON_SOLO_TESTS)
      set_source_files_properties(${test} TARGET_DIRECTORY ${exe} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    endif()
  endforeach()
  if(ARG_QT)
    quillon_precompile(${exe} QT TEST)
  else()
    quillon_precompile(${exe} TEST)
  endif()
  # The listing of the tests and every test run through the test machine.
  set(runner sh ${PROJECT_SOURCE_DIR}/testing/in-test-folder.sh ${CMAKE_BINARY_DIR})
  if(QUILLON_SUITE_TESTS)
    set(suites ${CMAKE_CURRENT_BINARY_DIR}/${exe}_suites.cmake)
    add_custom_command(TARGET ${exe} POST_BUILD
      COMMAND ${CMAKE_COMMAND} "-DRUNNER=${runner}" -DPROGRAM=$<TARGET_FILE:${exe}>
              -DPREFIX=${prefix} -DOUT=${suites} -P ${PROJECT_SOURCE_DIR}/cmake/SuiteTests.cmake
      BYPRODUCTS ${suites} VERBATIM)
    # A program not built yet shows as a test that fails, as with gtest_discover_tests.
    file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/${exe}_include.cmake
         "if(EXISTS [==[${suites}]==])\n  include([==[${suites}]==])\nelse()\n"
         "  add_test(${exe}_NOT_BUILT ${exe}_NOT_BUILT)\nendif()\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${CMAKE_CURRENT_BINARY_DIR}/${exe}_include.cmake)
    return()
  endif()
  set_target_properties(${exe} PROPERTIES CROSSCOMPILING_EMULATOR "${runner}")
  gtest_discover_tests(${exe} TEST_PREFIX "${prefix}." NO_PRETTY_TYPES NO_PRETTY_VALUES
                       DISCOVERY_TIMEOUT 120 PROPERTIES TIMEOUT 300)
endfunction()

# Headers that nearly every file of a library or test program includes, compiled
# once per target: parsing them is most of a file's compile time. Programs of one
# source file (benchmarks, fuzz harnesses) would gain nothing.
set(QUILLON_STD_PCH <algorithm> <cstdint> <cstring> <functional> <map> <memory> <string> <vector>)
set(QUILLON_QT_PCH <QAction> <QApplication> <QCheckBox> <QComboBox> <QDialog> <QFileDialog>
    <QGroupBox> <QHBoxLayout> <QLabel> <QLineEdit> <QListWidget> <QMenu> <QPainter>
    <QPlainTextEdit> <QPushButton> <QRadioButton> <QString> <QTimer> <QTreeWidget> <QVBoxLayout>)

# quillon_precompile(<target> [QT] [TEST]): the target's precompiled headers.
function(quillon_precompile target)
  cmake_parse_arguments(ARG "QT;TEST" "" "" ${ARGN})
  set(headers ${QUILLON_STD_PCH})
  if(ARG_TEST)
    list(PREPEND headers <gtest/gtest.h> <gmock/gmock.h>)
  endif()
  if(ARG_QT)
    list(APPEND headers ${QUILLON_QT_PCH})
    if(ARG_TEST)
      list(APPEND headers <QTest>)
    endif()
  endif()
  target_precompile_headers(${target} PRIVATE ${headers})
endfunction()

# The machine every test sees, the same everywhere (testing/in-test-folder.sh):
# only the fonts of the packages scripts/deps.sh installs (testing/fonts.conf),
# the C locale in UTF-8, UTC, 96 dpi at scale 1 on the offscreen platform with no
# desktop theme, and a folder of its own, emptied before each run, holding its
# home, XDG folders, temporary files, settings and program folder. A test that
# leaves something in its temporary folder fails.
set(QUILLON_FONTCONFIG_FILE ${CMAKE_BINARY_DIR}/testing/fonts.conf)
set(QUILLON_FONT_CACHE ${CMAKE_BINARY_DIR}/testing/fontconfig-cache)
configure_file(${PROJECT_SOURCE_DIR}/testing/fonts.conf ${QUILLON_FONTCONFIG_FILE} @ONLY)

# quillon_add_test(<name> COMMAND <program> [args...]): a CTest test in that machine.
function(quillon_add_test name)
  cmake_parse_arguments(ARG "" "" "COMMAND" ${ARGN})
  add_test(NAME ${name}
           COMMAND sh ${PROJECT_SOURCE_DIR}/testing/in-test-folder.sh ${CMAKE_BINARY_DIR} --name ${name}
                   ${ARG_COMMAND})
  set_tests_properties(${name} PROPERTIES TIMEOUT 300)
endfunction()
