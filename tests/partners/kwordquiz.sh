#!/usr/bin/env bash
# A real KDE trainer reads our KVTML export: KWordQuiz opens it on a private X server, its
# window is titled with the file's name, and what its editor copies to the clipboard (all
# cells selected) is every entry we wrote, in order.
# Usage: kwordquiz.sh PARTNER_TOOL
# Without KWordQuiz, Xvfb, openbox, xdotool, xclip, xprop or dbus-run-session it is skipped
# (77); under CI=true it fails instead. scripts/setup.sh installs them all.
set -euo pipefail

tool="$1"
entries=40

missing() {
    if [ "${CI:-}" = true ]; then
        echo "kwordquiz.sh: FAILED: $1"
        exit 1
    fi
    echo "kwordquiz.sh: skipped: $1"
    exit 77
}
for command in kwordquiz Xvfb openbox xdotool xclip xprop dbus-run-session; do
    command -v "$command" >/dev/null 2>&1 || missing "$command not found"
done

work="$(mktemp -d)"
pids=()
cleanup() {
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
        kill "${pids[i]}" 2>/dev/null || true
        wait "${pids[i]}" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap cleanup EXIT

# Waits until the command succeeds, for at most the given seconds.
wait_for() {
    local seconds="$1"
    shift
    local deadline=$((SECONDS + seconds))
    until "$@" >/dev/null 2>&1; do
        ((SECONDS < deadline)) || return 1
        sleep 0.2
    done
}

"$tool" kvtml "$work/слова.kvtml" "Мои слова" "$entries"

# A display of our own, picked by the server, and a home of our own for KDE's settings.
mkfifo "$work/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
pids+=($!)
read -r number <"$work/display"
export DISPLAY=":$number"
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_RUNTIME_DIR="$work/run"
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
openbox >"$work/openbox.log" 2>&1 &
pids+=($!)
# The window manager is ready once it names its check window on the root.
if ! wait_for 60 sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"'; then
    echo "kwordquiz.sh: FAILED: openbox did not start"
    exit 1
fi
dbus-run-session -- kwordquiz "$work/слова.kvtml" >"$work/kwordquiz.log" 2>&1 &
pids+=($!)

if ! wait_for 120 xdotool search --name "слова.kvtml"; then
    echo "kwordquiz.sh: FAILED: no KWordQuiz window for the file"
    cat "$work/kwordquiz.log"
    exit 1
fi
window="$(xdotool search --name "слова.kvtml" | head -1)"
title="$(xdotool getwindowname "$window")"
echo "kwordquiz.sh: window title: $title"
case "$title" in
*"слова.kvtml"*KWordQuiz*) ;;
*)
    echo "kwordquiz.sh: FAILED: unexpected title"
    exit 1
    ;;
esac

# Every cell of the editor, copied as KWordQuiz copies it: one line per entry.
xdotool windowactivate --sync "$window"
wait_for 30 sh -c "xdotool getactivewindow | grep -qx '$window'"
geometry="$(xdotool getwindowgeometry --shell "$window")"
eval "$geometry"
xdotool mousemove --window "$window" $((WIDTH / 2)) $((HEIGHT / 2)) click 1
copied() {
    xdotool key --window "$window" ctrl+a ctrl+c
    [ "$(xclip -o -selection clipboard 2>/dev/null | grep -c 'вопрос')" -eq "$entries" ]
}
if ! wait_for 30 copied; then
    echo "kwordquiz.sh: FAILED: the clipboard does not hold $entries entries"
    xclip -o -selection clipboard 2>/dev/null | head -5 || true
    exit 1
fi
expected="$(for ((i = 1; i <= entries; i++)); do printf 'вопрос %d\tответ %d\n' "$i" "$i"; done)"
actual="$(xclip -o -selection clipboard | sed 's/\t$//' | grep 'вопрос')"
if [ "$expected" != "$actual" ]; then
    echo "kwordquiz.sh: FAILED: the entries differ"
    diff <(echo "$expected") <(echo "$actual") || true
    exit 1
fi
echo "kwordquiz.sh: KWordQuiz shows all $entries entries of our export"
