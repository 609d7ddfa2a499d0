#!/usr/bin/env bash
# The layers' arrows point down only: app/ -> gui/ -> core/. Fails when a file in core/
# includes gui/ or app/, or a file in gui/ includes app/. Inside gui/ the catalogue window
# is the one that knows the others: no other window's code (tests aside) includes
# gui/catalogue/; each window gets what it needs from the program.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
up=$(grep -rnE '^\s*#\s*include\s+[<"](gui|app)/' core --include='*.cpp' --include='*.h' || true)
up+=$(grep -rnE '^\s*#\s*include\s+[<"]app/' gui --include='*.cpp' --include='*.h' || true)
if [[ -n "$up" ]]; then
  echo "Includes that point up a layer (core/ -> gui/ -> app/ only):"
  echo "$up"
  exit 1
fi
across=$(grep -rnE '^\s*#\s*include\s+[<"]gui/catalogue/' gui --include='*.cpp' --include='*.h' \
  --exclude='*_*test.cpp' | grep -v '^gui/catalogue/' || true)
if [[ -n "$across" ]]; then
  echo "Includes of the catalogue window from another window (only the program hands windows over):"
  echo "$across"
  exit 1
fi
echo "check-layers: every include points down, and no other window includes the catalogue window"
