#!/usr/bin/env bash
# A week of simulated use, then screenshots of the statistics window on a private X server
# with a window manager: the top of the window, and its bottom after scrolling with the
# mouse wheel, as the user would.
#   tests/history/screenshots.sh [BUILD_FOLDER] [OUTPUT_FOLDER]
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$top/build/test}
out=${2:-$top/build/screenshots}
driver="$build/tests/history/memoral_history_week"
[[ -x "$driver" ]] || { echo "build memoral_history_week first"; exit 1; }
for tool in Xvfb openbox xdotool import; do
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

# A display of its own: Xvfb picks a free number and tells it.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
pids+=($!)
for _ in $(seq 100); do [[ -s "$work/display" ]] && break; sleep 0.1; done
export DISPLAY=":$(cat "$work/display")"
openbox >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 100); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.1
done

mkdir -p "$work/history"
"$driver" "$work/history" --show >"$work/driver.log" 2>&1 &
pids+=($!)
for _ in $(seq 300); do grep -q '^ready' "$work/driver.log" && break; sleep 0.1; done
head -1 "$work/driver.log"
window=$(xdotool search --sync --name 'Статистика' | head -1)
xdotool windowmove "$window" 10 30 windowactivate --sync "$window"
import -window root "$out/statistics-top.png"
# Down the page with the wheel, over the window's left edge (no chart takes the wheel).
xdotool mousemove --window "$window" 500 300
for _ in $(seq 40); do xdotool click 5; done
import -window root "$out/statistics-bottom.png"
echo "screenshots in $out"
