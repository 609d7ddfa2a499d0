#!/usr/bin/env bash
# The README's run command, tried as a new user would: scripts/run.sh itself (set-up, build,
# start) on a private X server with a window manager, until the catalogue window
# "Memoral v1.0" is mapped; then SIGTERM, and the exit save must have written "questions.qls"
# in the program's folder. Fails, saying why, when run.sh ends before starting the program,
# the window never comes, the program does not end with code 0, or the file is not written.
#   MEMORAL_WINDOW_TIMEOUT  seconds from the program's start to its window (default 60)
#   MEMORAL_BUILD_TIMEOUT   seconds for run.sh to set up, build and start it (default 2400)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
window_timeout=${MEMORAL_WINDOW_TIMEOUT:-60}
build_timeout=${MEMORAL_BUILD_TIMEOUT:-2400}
end_timeout=30
title='Memoral v1.0'
program="$top/build/release/app/memoral"

say() { printf 'check-run: [%4ds] %s\n' "$SECONDS" "$*"; }
fail() {
  printf 'check-run: [%4ds] FAILED: %s\n' "$SECONDS" "$*"
  exit 1
}

for tool in Xvfb openbox xdotool xprop timeout setsid; do
  command -v "$tool" >/dev/null || fail "$tool is not installed (scripts/setup.sh installs it)"
done

scratch=$(mktemp -d)
log="$scratch/run.log"
xvfb_pid="" wm_pid="" run_pid=""

# Alive and not a zombie: a child that ended stays in /proc until it is waited for.
alive() {
  local stat
  stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 1
  [[ ${stat##*) } != Z* ]]
}

# Ends a child: SIGTERM first (Xvfb then removes its lock and socket), SIGKILL after 5 s.
stop() {
  local pid=$1 tick
  [[ -n $pid ]] || return 0
  kill -TERM "$pid" 2>/dev/null || true
  for ((tick = 0; tick < 50; ++tick)); do
    alive "$pid" || break
    sleep 0.1
  done
  kill -KILL "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
}

cleanup() {
  local status=$? tick
  trap - EXIT INT TERM
  ((status == 130 || status == 143)) && say "interrupted; cleaning up"
  # run.sh leads a process group of its own: a build cut short ends with it (ninja, on
  # SIGTERM, ends the compilers it runs in groups of their own).
  if [[ -n $run_pid ]] && alive "$run_pid"; then
    kill -TERM -- "-$run_pid" 2>/dev/null || true
    for ((tick = 0; tick < 100; ++tick)); do
      alive "$run_pid" || break
      sleep 0.1
    done
  fi
  stop "$run_pid"
  stop "$wm_pid"
  stop "$xvfb_pid"
  rm -rf "$scratch"
  exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

show_log() {
  local lines=${1:-40}
  echo "---- last $lines lines of scripts/run.sh's output ----"
  tail -n "$lines" "$log" || true
  echo "----"
}

show_screen() {
  echo "---- mapped windows on $DISPLAY ----"
  xwininfo -root -tree 2>/dev/null | grep -E '^\s+0x' | grep -v '(has no name)' || true
  echo "----"
  if command -v import >/dev/null; then
    mkdir -p "$top/build"
    import -window root "$top/build/check-run-screen.png" 2>/dev/null \
      && echo "screen: build/check-run-screen.png"
  fi
}

say "run command: ./scripts/run.sh (the README's), on a private X server"

# 1. Xvfb on a display number it picks itself, then openbox.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$scratch/display" \
  >"$scratch/xvfb.log" 2>&1 &
xvfb_pid=$!
number=""
for ((tick = 0; tick < 300; ++tick)); do
  number=$(tr -dc 0-9 <"$scratch/display")
  [[ -n $number ]] && break
  alive "$xvfb_pid" || break
  sleep 0.1
done
if [[ -z $number ]]; then
  cat "$scratch/xvfb.log"
  fail "Xvfb did not start"
fi
export DISPLAY=":$number"
openbox --sm-disable >"$scratch/openbox.log" 2>&1 &
wm_pid=$!
for ((tick = 0; tick < 300; ++tick)); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  alive "$wm_pid" || break
  sleep 0.1
done
if ! xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then
  cat "$scratch/openbox.log"
  fail "openbox did not take the display $DISPLAY"
fi
say "display $DISPLAY: Xvfb (pid $xvfb_pid), openbox (pid $wm_pid)"

# 2. run.sh, with a runtime folder of its own so that no other running copy takes the start.
# It ends in `exec`: once built, the same process is the program.
mkdir -m 700 "$scratch/runtime"
(
  unset WAYLAND_DISPLAY
  export QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$scratch/runtime"
  exec setsid bash "$top/scripts/run.sh" </dev/null >"$log" 2>&1
) &
run_pid=$!
say "scripts/run.sh started (pid $run_pid): set-up and build, output in its log"

wanted=$(readlink -m "$program")
while :; do
  if ! alive "$run_pid"; then
    status=0
    wait "$run_pid" || status=$?
    run_pid=""
    show_log
    fail "scripts/run.sh ended with status $status before it started $program"
  fi
  [[ $(readlink "/proc/$run_pid/exe" 2>/dev/null) == "$wanted" ]] && break
  if ((SECONDS > build_timeout)); then
    show_log
    fail "scripts/run.sh did not start $program within ${build_timeout}s"
  fi
  sleep 0.2
done
built_lines=$(wc -l <"$log")
last_step=$(grep -E '^\[[0-9]+/[0-9]+\]' "$log" | tail -n 1 || true)
say "built (${last_step:-nothing to rebuild}); the program runs as pid $run_pid"

# 3. The catalogue window, mapped.
started=$SECONDS
window=$(timeout "$window_timeout" xdotool search --sync --onlyvisible --name "^${title//./\\.}\$" \
  2>/dev/null | head -n 1) || true
if [[ -z $window ]]; then
  show_screen
  show_log
  if alive "$run_pid"; then
    fail "no window \"$title\" was mapped within ${window_timeout}s of the program's start"
  fi
  status=0
  wait "$run_pid" || status=$?
  run_pid=""
  fail "the program ended with status $status before its window \"$title\" was mapped"
fi
say "window \"$title\" mapped after $((SECONDS - started))s: id $window," \
  "$(xdotool getwindowgeometry "$window" | sed -n 's/^ *Geometry: //p')"
if command -v import >/dev/null; then
  import -window root "$top/build/check-run-screen.png" 2>/dev/null \
    && say "screen: build/check-run-screen.png"
fi

# 4. The program folder: beside the executable when that folder is writable and not an
# installed one, else the user's data folder. What is there before the end is noted, so
# that only a file written by the exit save counts.
exe_folder=$(dirname "$program")
data_folder="${XDG_DATA_HOME:-$HOME/.local/share}/memoral"
if [[ -w $exe_folder && ! -e $exe_folder/../share/applications/memoral.desktop ]]; then
  folder=$exe_folder
else
  folder=$data_folder
fi
catalogue="$folder/questions.qls"
say "program folder: $folder"
declare -A inode_before=()
for file in "$exe_folder/questions.qls" "$data_folder/questions.qls"; do
  inode_before[$file]=$(stat -c %i "$file" 2>/dev/null || true)
done
touch "$scratch/before-exit"
# Written after the mark: a new file (the writer replaces the old one through a temporary
# file) or, for a writer in place, a later modification time.
written() {
  [[ -f $1 ]] || return 1
  [[ -z ${inode_before[$1]:-} || $(stat -c %i "$1") != "${inode_before[$1]}" ]] && return 0
  [[ $1 -nt $scratch/before-exit ]]
}
# Clocks of file systems tick coarsely: keep the mark's time apart from the save's.
sleep 0.05

# 5. SIGTERM; the program saves and ends.
kill -TERM "$run_pid"
say "SIGTERM sent"
for ((tick = 0; tick < end_timeout * 10; ++tick)); do
  alive "$run_pid" || break
  sleep 0.1
done
if alive "$run_pid"; then
  show_screen
  fail "the program did not end within ${end_timeout}s of SIGTERM"
fi
status=0
wait "$run_pid" || status=$?
run_pid=""
if [[ $status -ne 0 ]]; then
  show_log
  fail "the program ended with status $status after SIGTERM (expected 0)"
fi
say "the program ended with status 0"
own_output=$(tail -n "+$((built_lines + 1))" "$log")
if [[ -n $own_output ]]; then
  echo "---- the program's own output ----"
  echo "$own_output"
  echo "----"
fi

# 6. The exit save wrote "questions.qls" in the program folder.
if ! written "$catalogue"; then
  other=$data_folder
  [[ $folder == "$data_folder" ]] && other=$exe_folder
  written "$other/questions.qls" && echo "(it was written in $other instead)"
  [[ -f $catalogue ]] && fail "the exit save did not rewrite $catalogue"
  fail "the exit save wrote no $catalogue"
fi
head=$(head -c 60 "$catalogue" | tr -d '\r\n')
if ! grep -q '<Interrogation' "$catalogue"; then
  fail "$catalogue is no question file: $head"
fi
say "exit save wrote $catalogue ($(stat -c %s "$catalogue") bytes): $head"
say "PASSED: the README's run command builds, shows \"$title\" and saves at SIGTERM"
