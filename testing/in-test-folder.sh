#!/bin/sh
# Runs one test in the machine every test sees (cmake/Quillon.cmake):
#
#   in-test-folder.sh <build folder> [--name <test>] <program> [args...]
#
# The test gets a folder of its own, test-env/<test> in the build folder, emptied
# first, made its current folder and given the home, runtime and temporary
# folders its environment names;
# the settings and program folders are left for the program to make, as on a
# first start. The folder stays after the run for a look at a failure. Without
# --name, a GoogleTest program's file name and its --gtest_filter name the test
# (two programs may hold tests of one name), else the program's file name. A test that passes but leaves files in its temporary
# folder fails.
#
# The machine: only the fonts of the packages scripts/deps.sh installs, the C
# locale in UTF-8, UTC, 96 dpi at scale 1 on the offscreen platform with no
# desktop theme.
build=$1
shift
name=
if [ "$1" = "--name" ]; then
  name=$2
  shift 2
fi
# Thousands of tests start here, so the script forks only what it must.
if [ -z "$name" ]; then
  for arg in "$@"; do
    case $arg in
      --gtest_list_tests) name=".list-${1##*/}" ;;
      --gtest_filter=*) [ -n "$name" ] || name=${1##*/}.${arg#--gtest_filter=} ;;
    esac
  done
fi
[ -n "$name" ] || name=${1##*/}
# Parameterised tests carry slashes in their names.
case $name in */*) name=$(printf '%s' "$name" | tr '/' '_') ;; esac
folder=$build/test-env/$name

if [ -e "$folder" ]; then rm -rf "$folder" || exit 1; fi
mkdir -p -m 700 "$folder/home/.config" "$folder/home/.local/share" "$folder/home/.local/state" \
  "$folder/home/.cache" "$folder/tmp" "$folder/runtime" || exit 1

unset FONTCONFIG_PATH FONTCONFIG_SYSROOT LANGUAGE LOCPATH QT_SCREEN_SCALE_FACTORS \
  QT_AUTO_SCREEN_SCALE_FACTOR QT_SCALE_FACTOR_ROUNDING_POLICY QT_USE_PHYSICAL_DPI \
  QT_QPA_PLATFORMTHEME QT_STYLE_OVERRIDE QT_QPA_FONTDIR QT_PLUGIN_PATH XDG_CURRENT_DESKTOP \
  DESKTOP_SESSION KDE_FULL_SESSION DISPLAY WAYLAND_DISPLAY
export QT_QPA_PLATFORM=offscreen FONTCONFIG_FILE="$build/testing/fonts.conf" \
  LANG=C.UTF-8 LC_ALL=C.UTF-8 TZ=UTC QT_FONT_DPI=96 QT_SCALE_FACTOR=1 QT_ENABLE_HIGHDPI_SCALING=0 \
  HOME="$folder/home" XDG_CONFIG_HOME="$folder/home/.config" XDG_DATA_HOME="$folder/home/.local/share" \
  XDG_STATE_HOME="$folder/home/.local/state" XDG_CACHE_HOME="$folder/home/.cache" \
  XDG_RUNTIME_DIR="$folder/runtime" XDG_CONFIG_DIRS=/etc/xdg XDG_DATA_DIRS=/usr/local/share:/usr/share \
  TMPDIR="$folder/tmp" QUILLON_CONFIG_DIR="$folder/config" QUILLON_PROGRAM_DIR="$folder/program"

cd "$folder" || exit 1
"$@"
status=$?
if [ "$status" -eq 0 ]; then
  for left in "$folder"/tmp/* "$folder"/tmp/.[!.]* "$folder"/tmp/..?*; do
    if [ -e "$left" ] || [ -L "$left" ]; then
      echo "in-test-folder: the test left in its temporary folder $folder/tmp:" >&2
      ls -A "$folder/tmp" >&2
      exit 1
    fi
  done
fi
# A listing of a program's tests leaves nothing behind.
case $name in .list-*) rm -rf "$folder" ;; esac
exit "$status"
