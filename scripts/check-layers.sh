#!/usr/bin/env bash
# Inside main/ dependence runs one way: the main window (frame/) on top, the
# areas below it, the shared widgets (widgets/) at the ground. Fails, listing
# the includes, when a source of an area includes a header of frame/, or a
# source of widgets/ includes one of an area or of frame/. Tests are left out.
set -euo pipefail
cd "$(dirname "$0")/.."

areas=(editor tables link monitor hardware print model)
includes() {  # includes <pattern> <folders...>: the matching include lines outside tests/
  local pattern=$1
  shift
  grep -rnE "^\s*#\s*include\s*\"(main/)?($pattern)/" "$@" --include='*.cpp' --include='*.h' |
    grep -vE '^[^:]*/tests/' || true
}

status=0
up=$(includes frame "${areas[@]/#/main/}")
if [ -n "$up" ]; then
  echo "An area of main/ includes the main window's headers (declare a host interface instead):"
  echo "$up"
  status=1
fi
ground=$(includes "frame|$(
  IFS='|'
  echo "${areas[*]}"
)" main/widgets)
if [ -n "$ground" ]; then
  echo "The shared widgets include an area or the main window:"
  echo "$ground"
  status=1
fi
exit $status
