#!/usr/bin/env bash
# A new user's first hour, as screenshots of the real program on a private X server with a
# window manager and a tray: the empty start, "Новый" with "Все" chosen, five questions typed
# with "Добавить и продолжить", an answer enciphered in the editor, the question before a
# close that would lose text, a refused entry, then the quiz: a wrong answer and the right
# one shown by "Показать ответ", a give-up by the question with the labelled answer, and the
# enciphered answer judged after its password.
#   tests/firsthour/screenshots.sh [BUILD_FOLDER] [OUTPUT_FOLDER]
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$top/build/test}
out=${2:-$top/build/screenshots/firsthour}
program="$build/app/memoral"
[[ -x "$program" ]] || { echo "build the program first ($program)"; exit 1; }
for tool in Xvfb openbox trayer xdotool xprop setxkbmap import; do
  command -v "$tool" >/dev/null || { echo "$tool is missing (scripts/setup.sh installs it)"; exit 1; }
done
mkdir -p "$out"
work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1280x900x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
pids+=($!)
for _ in $(seq 100); do [[ -s "$work/display" ]] && break; sleep 0.1; done
export DISPLAY=":$(cat "$work/display")"
openbox >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 100); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.1
done
trayer --edge top --align right --widthtype pixel --width 100 --heighttype pixel --height 24 \
  >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 100); do
  xprop -root 2>/dev/null | grep -q . && xdotool search --class trayer >/dev/null 2>&1 && break
  sleep 0.1
done
# Cyrillic is typed through a second layout.
setxkbmap us,ru

# The program in a folder of its own (its files live beside it), with a quiz every five
# seconds in list order that starts in the tray.
mkdir -p "$work/run" "$work/runtime"
chmod 700 "$work/runtime"
cp "$program" "$work/run/memoral"
python3 - "$work/run/settings.ini" <<'EOF'
import struct, sys
day = 86400.0
record = bytes([1, 1, 0, 1, 0, 0, 0, 0]) + struct.pack('<dddd', 5 / day, 60 / day, 300 / day, 180 / day)
open(sys.argv[1], 'wb').write(record + struct.pack('<i', 0) + struct.pack('<6i', 760, 520, 200, 220, 220, 60))
EOF
(cd "$work/run" && XDG_RUNTIME_DIR="$work/runtime" XDG_CONFIG_HOME="$work/config" ./memoral \
  >"$work/program.log" 2>&1) &
pids+=($!)

shot() { sleep 0.3; import -window root "$out/$1.png"; echo "$out/$1.png"; }
window() { xdotool search --sync --onlyvisible --name "$1" | head -1; }
gone() { for _ in $(seq 200); do xdotool search --onlyvisible --name "$1" >/dev/null 2>&1 || return 0; sleep 0.05; done; }
click() { xdotool mousemove --window "$1" "$2" "$3" click 1; }
typein() { xdotool type --delay 25 "$1"; }

catalogue=$(window '^Memoral v1.0$')
xdotool windowactivate --sync "$catalogue"
shot 01-empty-start
# "Новый вопрос" on the tool bar.
click "$catalogue" 741 43
editor=$(window '^Добавление вопроса$')
shot 02-new-with-all-chosen
for pair in "cat:кошка" "dog:собака" "house:дом" "water:вода" "bread:хлеб"; do
  typein "${pair%%:*}"
  xdotool key Tab
  typein "${pair#*:}"
  [[ $pair == bread:* ]] && shot 03-fifth-question-typed
  click "$editor" 144 275 # "Добавить и продолжить"
done
shot 04-five-added-editor-open
# An answer enciphered under "secret1"; Ctrl+Z takes it back, Ctrl+Shift+Z again.
typein "secret"
xdotool key Tab
typein "тайна"
click "$editor" 367 171
window '^ $' >/dev/null
shot 05-password-asked
typein "secret1"; xdotool key Return; typein "secret1"; xdotool key Return
gone '^ $'
shot 06-answer-enciphered
xdotool key ctrl+z
shot 07-encipher-undone
xdotool key ctrl+shift+z
xdotool key ctrl+Return
# A close that would lose text asks first; "Нет" keeps the editor.
click "$catalogue" 741 43
editor=$(window '^Добавление вопроса$')
typein "unfinished"
xdotool key alt+F4
sleep 0.5
shot 08-close-asks
xdotool key Return
# A refused entry names the empty field.
xdotool mousemove --window "$editor" 340 275 click 1
sleep 0.5
shot 09-entry-refused
xdotool key Return
click "$editor" 200 110 # the question box
xdotool key ctrl+a BackSpace
xdotool key alt+F4
gone '^Добавление вопроса$'

# The quiz: "Опрос" › "Старт".
click "$catalogue" 197 9
sleep 0.4
click "$catalogue" 221 31
quiz=$(window '^Опрос$')
typein "кот"
shot 10-wrong-answer
xdotool key F2
shot 11-answer-shown
gone '^Опрос$'
quiz=$(window '^Опрос$')
typein "dog"
shot 12-given-up-by-the-question
xdotool key Escape
for _ in 1 2 3; do
  gone '^Опрос$'
  window '^Опрос$' >/dev/null
  xdotool key Escape
done
gone '^Опрос$'
quiz=$(window '^Опрос$')
shot 13-enciphered-answer-asked
typein "тайна"
click "$quiz" 19 336
window '^ $' >/dev/null
shot 14-password-for-the-quiz
typein "secret1"; xdotool key Return
shot 15-enciphered-answer-right
echo "screenshots in $out"
