#!/bin/sh
# The game on a data folder it cannot write (the folder bind-mounted read-only in a mount
# namespace of its own, since root's writes pass any file permission): it starts, tells the player
# that progress is not saved, plays its frames and leaves the folder exactly as it was. Skipped
# (77) where mount namespaces are not allowed.
#   read_only_folder_test.sh GAME
set -eu
game="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
if ! unshare -rm sh -c 'mount --bind "$1" "$1" && mount -o remount,bind,ro "$1"' sh "$work" 2>/dev/null; then
  echo "read-only folder test skipped: this machine allows no read-only bind mount in a mount namespace (unshare -rm)"
  exit 77
fi
export ALSOFT_DRIVERS=null

# Read-only mount of $1, then the game on it; the rest of the arguments go to the game.
run_read_only() {
  unshare -rm sh -c 'folder="$1"; shift; mount --bind "$folder" "$folder" && mount -o remount,bind,ro "$folder" && exec "$@"' \
    sh "$@"
}

check_run() {
  log="$1"
  if grep -q "quit the other game first" "$log"; then
    echo "FAIL: a read-only folder was reported as one in use by another game"; cat "$log"; exit 1
  fi
  if ! grep -q "Shown to the player: Прогресс не сохраняется" "$log"; then
    echo "FAIL: the player was not told that progress is not saved"; cat "$log"; exit 1
  fi
}

# A folder with a stored game in it.
mkdir "$work/played"
"$game" --headless --frames 240 --data-dir "$work/played" >"$work/first.log" 2>&1 || { cat "$work/first.log"; exit 1; }
[ -s "$work/played/preferences.sqlite" ] || { echo "FAIL: the first run stored nothing"; cat "$work/first.log"; exit 1; }
before="$(cd "$work/played" && find . -printf "%p %s %T@\n" | sort; sha256sum preferences.sqlite)"
status=0
run_read_only "$work/played" "$game" --headless --frames 240 --data-dir "$work/played" >"$work/played.log" 2>&1 || status=$?
[ "$status" -eq 0 ] || { echo "FAIL: the game on a read-only folder ended with $status"; cat "$work/played.log"; exit 1; }
check_run "$work/played.log"
after="$(cd "$work/played" && find . -printf "%p %s %T@\n" | sort; sha256sum preferences.sqlite)"
[ "$before" = "$after" ] || { echo "FAIL: the read-only folder changed"; exit 1; }

# An empty folder: no store and no lock file can be made.
mkdir "$work/empty"
status=0
run_read_only "$work/empty" "$game" --headless --frames 240 --data-dir "$work/empty" >"$work/empty.log" 2>&1 || status=$?
[ "$status" -eq 0 ] || { echo "FAIL: the game on an empty read-only folder ended with $status"; cat "$work/empty.log"; exit 1; }
check_run "$work/empty.log"
# A data folder that does not exist yet on a read-only disk: it cannot even be made.
status=0
run_read_only "$work/empty" "$game" --headless --frames 240 --data-dir "$work/empty/new" >"$work/new.log" 2>&1 || status=$?
[ "$status" -eq 0 ] || { echo "FAIL: the game on a folder it cannot make ended with $status"; cat "$work/new.log"; exit 1; }
check_run "$work/new.log"
echo "read-only folder: the game started, told the player and changed nothing"
