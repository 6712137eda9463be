#!/bin/sh
# Runs a picture test program in a window on a virtual display. Skipped (77) where there is no
# virtual display program.
#   picture_suite.sh PROGRAM [gtest arguments...]
set -eu
if ! command -v xvfb-run >/dev/null 2>&1 || ! command -v xauth >/dev/null 2>&1; then
  echo "picture test skipped: xvfb-run or xauth is not installed (scripts/deps installs them)"
  exit 77
fi
exec xvfb-run -a -s "-screen 0 1280x720x24" "$@"
