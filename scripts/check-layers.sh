#!/usr/bin/env bash
# The layers' arrows point down only: app/ -> gui/ -> core/. Fails when a file in core/
# includes gui/ or app/, or a file in gui/ includes app/.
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
echo "check-layers: every include points down"
