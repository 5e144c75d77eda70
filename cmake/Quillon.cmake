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
    quillon_add_test(${exe} COMMAND $<TARGET_FILE:${exe}>)
  endforeach()
endfunction()

# The machine every test sees, the same everywhere: only the fonts of the packages
# scripts/deps.sh installs (testing/fonts.conf), the C locale in UTF-8, UTC, 96 dpi
# at scale 1 on the offscreen platform with no desktop theme, and a folder of its
# own, emptied before each run, holding its home, XDG folders, temporary files,
# settings and program folder. A test that leaves something in its temporary
# folder fails (testing/in-test-folder.sh).
set(QUILLON_FONTCONFIG_FILE ${CMAKE_BINARY_DIR}/testing/fonts.conf)
set(QUILLON_FONT_CACHE ${CMAKE_BINARY_DIR}/testing/fontconfig-cache)
configure_file(${PROJECT_SOURCE_DIR}/testing/fonts.conf ${QUILLON_FONTCONFIG_FILE} @ONLY)

# quillon_add_test(<name> COMMAND <program> [args...]): a CTest test in that machine.
function(quillon_add_test name)
  cmake_parse_arguments(ARG "" "" "COMMAND" ${ARGN})
  set(folder ${CMAKE_BINARY_DIR}/test-env/${name})
  add_test(NAME ${name}
           COMMAND sh ${PROJECT_SOURCE_DIR}/testing/in-test-folder.sh ${folder} ${ARG_COMMAND})
  set(env
    QT_QPA_PLATFORM=set:offscreen
    FONTCONFIG_FILE=set:${QUILLON_FONTCONFIG_FILE}
    FONTCONFIG_PATH=unset:
    FONTCONFIG_SYSROOT=unset:
    LANG=set:C.UTF-8
    LC_ALL=set:C.UTF-8
    LANGUAGE=unset:
    LOCPATH=unset:
    TZ=set:UTC
    QT_FONT_DPI=set:96
    QT_SCALE_FACTOR=set:1
    QT_ENABLE_HIGHDPI_SCALING=set:0
    QT_SCREEN_SCALE_FACTORS=unset:
    QT_AUTO_SCREEN_SCALE_FACTOR=unset:
    QT_SCALE_FACTOR_ROUNDING_POLICY=unset:
    QT_USE_PHYSICAL_DPI=unset:
    QT_QPA_PLATFORMTHEME=unset:
    QT_STYLE_OVERRIDE=unset:
    QT_QPA_FONTDIR=unset:
    QT_PLUGIN_PATH=unset:
    XDG_CURRENT_DESKTOP=unset:
    DESKTOP_SESSION=unset:
    KDE_FULL_SESSION=unset:
    DISPLAY=unset:
    WAYLAND_DISPLAY=unset:
    HOME=set:${folder}/home
    XDG_CONFIG_HOME=set:${folder}/home/.config
    XDG_DATA_HOME=set:${folder}/home/.local/share
    XDG_STATE_HOME=set:${folder}/home/.local/state
    XDG_CACHE_HOME=set:${folder}/home/.cache
    XDG_RUNTIME_DIR=set:${folder}/runtime
    XDG_CONFIG_DIRS=set:/etc/xdg
    XDG_DATA_DIRS=set:/usr/local/share:/usr/share
    TMPDIR=set:${folder}/tmp
    QUILLON_CONFIG_DIR=set:${folder}/config
    QUILLON_PROGRAM_DIR=set:${folder}/program)
  set_tests_properties(${name} PROPERTIES TIMEOUT 300 ENVIRONMENT_MODIFICATION "${env}")
endfunction()
