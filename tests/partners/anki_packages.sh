#!/usr/bin/env bash
# Packages written by real Anki libraries (genanki-js: decks in a tree, HTML, media, clozes;
# anki-apkg-export: a deck of its own) are imported by our reader, and anki-reader's view of
# the genanki-js package agrees with ours card for card per deck.
# Usage: anki_packages.sh PARTNER_TOOL NPM_FOLDER
# The npm packages are installed into NPM_FOLDER once. Without node or npm the check is
# skipped (77); under CI=true it fails instead.
set -euo pipefail

tool="$1"
npmdir="$2"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"

missing() {
    if [ "${CI:-}" = true ]; then
        echo "anki_packages.sh: FAILED: $1"
        exit 1
    fi
    echo "anki_packages.sh: skipped: $1"
    exit 77
}

command -v node >/dev/null 2>&1 || missing "node not found (scripts/setup.sh installs it)"
command -v npm >/dev/null 2>&1 || missing "npm not found (scripts/setup.sh installs it)"

stamp="$npmdir/.installed-1"
if [ ! -f "$stamp" ]; then
    mkdir -p "$npmdir"
    [ -f "$npmdir/package.json" ] || echo '{ "name": "memoral-partners", "private": true }' >"$npmdir/package.json"
    (cd "$npmdir" && npm install --no-audit --no-fund --loglevel=error \
        genanki-js@2.0.0 anki-apkg-export@4.0.3 anki-reader@0.3.0 sql.js@1.17.0 jszip@3.10.1) \
        || missing "npm could not install the partners"
    touch "$stamp"
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
(cd "$npmdir" && node "$here/anki_packages.mjs" write "$work") 2> >(grep -v 'writeStringToMemory is deprecated' >&2)

failed=0
check() {
    local name="$1" expected="$2" actual="$3"
    if [ "$expected" == "$actual" ]; then
        echo "anki_packages.sh: $name: ok"
    else
        echo "anki_packages.sh: $name: FAILED"
        diff <(echo "$expected") <(echo "$actual") || true
        failed=1
    fi
}

tab=$'\t'
check "genanki-js package" "$(cat <<EOT
Языки${tab}[...] is the capital of France${tab}Paris${tab}0
Языки${tab}Paris is the capital of [...]${tab}France${tab}0
Языки${tab}[город] стоит на [...]${tab}Рим, Тибре${tab}0
Языки::Французский${tab}chat${tab}кошка${tab}0
Языки::Французский${tab}chien\\nle chien${tab}собака & пёс${tab}0
Языки::Французский${tab}oiseau${tab}птица${tab}0
#media 1
#skipped 0
EOT
)" "$("$tool" import "$work/genanki.apkg")"

check "anki-apkg-export package" "$(cat <<EOT
Экспорт${tab}Столица Франции?${tab}Париж${tab}0
Экспорт${tab}2 < 3${tab}верно${tab}0
#media 0
#skipped 0
EOT
)" "$("$tool" import "$work/apkgexport.apkg")"

# anki-reader lists one line per card: a basic note has one card, a cloze note one per
# cloze number, as our reader gives one question each.
theirs="$(cd "$npmdir" && node "$here/anki_packages.mjs" read "$work/genanki.apkg" 2>/dev/null | cut -f1 | sort | uniq -c)"
ours="$("$tool" import "$work/genanki.apkg" | grep -v '^#' | cut -f1 | sort | uniq -c)"
check "cards per deck against anki-reader" "$theirs" "$ours"

exit "$failed"
