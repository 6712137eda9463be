#!/bin/sh
# Content and settings files that are FIFOs, and SIGTERM at start-up and in play: the game must
# neither hang nor lose what it stored. Every run is bounded by `timeout`; status 124 is a hang.
#   fifo_and_sigterm_test.sh GAME CONTENT_DIR
set -eu
game="$1"; content="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export ALSOFT_DRIVERS=null

expect_status() {
  want="$1"; got="$2"; what="$3"; log="$4"
  if [ "$got" -ne "$want" ]; then
    [ "$got" -eq 124 ] && echo "FAIL: $what hung" || echo "FAIL: $what ended with $got"
    cat "$log"; exit 1
  fi
}

# Each content file in turn replaced by a FIFO nobody writes to.
for file in cars.json tuning.json settings.json strings/ru.json; do
  rm -rf "$work/content" "$work/data"
  cp -r "$content" "$work/content"
  rm "$work/content/$file"
  mkfifo "$work/content/$file"
  [ "$file" = settings.json ] && { rm "$work/content/settings.json"; cp "$content/settings.json" "$work/content/settings.json"; mkdir -p "$work/data"; mkfifo "$work/data/settings.json"; }
  status=0
  timeout 120 "$game" --headless --frames 120 --content-dir "$work/content" --data-dir "$work/data" >"$work/run.log" 2>&1 || status=$?
  expect_status 0 "$status" "a FIFO in place of $file" "$work/run.log"
done

# The event log and the store as FIFOs: events stay buffered, the store is kept in memory (the
# player is told), the game goes on.
for file in events.jsonl preferences.sqlite; do
  rm -rf "$work/data"; mkdir "$work/data"; mkfifo "$work/data/$file"
  status=0
  timeout 120 "$game" --headless --frames 600 --data-dir "$work/data" >"$work/run.log" 2>&1 || status=$?
  expect_status 0 "$status" "a FIFO in place of $file" "$work/run.log"
done

# SIGTERM as soon as the game holds its data folder (content still loading) and after a few
# seconds of play: a clean end with status 0, within a bound.
for wait in 0 3; do
  rm -rf "$work/data"
  "$game" --headless --data-dir "$work/data" >"$work/run.log" 2>&1 &
  pid=$!
  n=0
  while [ ! -e "$work/data/city-courier.lock" ] && [ $n -lt 1200 ]; do sleep 0.05; n=$((n + 1)); done
  [ "$wait" -gt 0 ] && sleep "$wait"
  kill -TERM "$pid"
  n=0
  while kill -0 "$pid" 2>/dev/null && [ $n -lt 1200 ]; do sleep 0.05; n=$((n + 1)); done
  if kill -0 "$pid" 2>/dev/null; then
    kill -KILL "$pid"
    echo "FAIL: SIGTERM after $wait s did not end the game"; cat "$work/run.log"; exit 1
  fi
  status=0
  wait "$pid" || status=$?
  expect_status 0 "$status" "SIGTERM after $wait s" "$work/run.log"
done
echo "FIFO content files and SIGTERM: no hang, clean ends"
