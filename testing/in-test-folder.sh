#!/bin/sh
# Runs one test in a folder of its own: in-test-folder.sh <folder> <program> [args...]
# The folder is emptied first and given the home, runtime and temporary folders
# that the test's environment names (cmake/Quillon.cmake); the settings and
# program folders are left for the program to make, as on a first start. The
# folder stays after the run for a look at a failure. A test that passes but
# leaves files in its temporary folder fails.
folder=$1
shift
rm -rf "$folder" || exit 1
mkdir -p "$folder/home/.config" "$folder/home/.local/share" "$folder/home/.local/state" \
  "$folder/home/.cache" "$folder/tmp" || exit 1
mkdir -m 700 "$folder/runtime" || exit 1
"$@"
status=$?
left=$(ls -A "$folder/tmp")
if [ "$status" -eq 0 ] && [ -n "$left" ]; then
  echo "in-test-folder: the test left in its temporary folder $folder/tmp:" >&2
  echo "$left" >&2
  exit 1
fi
exit "$status"
