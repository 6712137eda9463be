#!/bin/sh
# The game in a window on a virtual display: draws the first frames, saves the picture and
# checks it shows something. Skipped (77) where there is no virtual display program.
#   picture_test.sh GAME PNG_CHECK OUTPUT_DIR
set -eu
game="$1"; check="$2"; out="$3"
if ! command -v xvfb-run >/dev/null 2>&1 || ! command -v xauth >/dev/null 2>&1; then
  echo "picture test skipped: xvfb-run or xauth is not installed (scripts/deps installs them)"
  exit 77
fi
rm -rf "$out"
mkdir -p "$out"
xvfb-run -a -s "-screen 0 1280x720x24" "$game" --screenshot "$out/menu.png" --frames 30 --data-dir "$out/data"
"$check" "$out/menu.png" 1280 720
# The map's driving screen at two window sizes, and the garage.
xvfb-run -a -s "-screen 0 1280x720x24" "$game" --scene Map --window 1280x720 --screenshot "$out/map.png" --frames 20 --data-dir "$out/data"
"$check" "$out/map.png" 1280 720
xvfb-run -a -s "-screen 0 1280x720x24" "$game" --scene Map --window 800x500 --screenshot "$out/map-small.png" --frames 20 --data-dir "$out/data"
"$check" "$out/map-small.png" 800 500
xvfb-run -a -s "-screen 0 1280x720x24" "$game" --scene Garage --window 1280x720 --screenshot "$out/garage.png" --frames 20 --data-dir "$out/data"
"$check" "$out/garage.png" 1280 720
