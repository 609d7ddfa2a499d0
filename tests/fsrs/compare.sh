#!/usr/bin/env bash
# Holds the scheduler to ts-fsrs, the reference implementation of FSRS: installs the package
# from the npm registry into a scratch folder (the program never uses it), runs random review
# sequences through it, and replays them through our scheduler.
#   compare.sh DRIVER SCRATCH_FOLDER [SEQUENCES] [SEED]
# Without node or npm, or when the registry cannot be reached, the check is skipped (exit
# 77), and fails under CI=true.
set -euo pipefail
driver=$1
scratch=$2
sequences=${3:-10000}
seed=${4:-20250101}
here=$(cd "$(dirname "$0")" && pwd)

unavailable() {
  if [[ "${CI:-}" == true ]]; then
    echo "FAILED: $1"
    exit 1
  fi
  echo "SKIPPED: $1"
  exit 77
}

command -v node >/dev/null || unavailable "node is not installed (scripts/setup.sh installs it)"
command -v npm >/dev/null || unavailable "npm is not installed (scripts/setup.sh installs it)"
mkdir -p "$scratch"
cd "$scratch"
[[ -f package.json ]] || echo '{ "private": true, "type": "module" }' >package.json
# The newest release of the major version the scheduler follows; a new major version may
# change the algorithm and is taken on on purpose.
if ! npm install --no-audit --no-fund --loglevel=error ts-fsrs@5 >npm.log 2>&1; then
  cat npm.log
  unavailable "npm could not install ts-fsrs"
fi
echo "ts-fsrs $(node -p 'require("./node_modules/ts-fsrs/package.json").version') on node $(node --version)"
cp "$here/reference.mjs" .
node reference.mjs "$sequences" "$seed" reference.txt
"$driver" reference.txt
