#!/usr/bin/env bash
# Writes the spreadsheet programs' files in core/table/testdata again (not run by the tests;
# the files are committed): sheet.fods converted by LibreOffice and by gnumeric to CSV and
# tab-separated text in their encodings, and our own ".csv" export opened and saved again by
# each. Needs libreoffice-calc, gnumeric and the built memoral_partner_tool.
# Usage: spreadsheet_fixtures.sh PARTNER_TOOL
set -euo pipefail
tool="$1"
data="$(cd "$(dirname "${BASH_SOURCE[0]}")/../../core/table/testdata" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"
export HOME="$work"
lo() { timeout 300 soffice --headless "$@" >/dev/null 2>&1; }
lo --convert-to 'csv:Text - txt - csv (StarCalc):44,34,76,1' --outdir comma "$data/sheet.fods"
lo --convert-to 'csv:Text - txt - csv (StarCalc):9,34,76,1' --outdir tab "$data/sheet.fods"
lo --convert-to ods --outdir ods "$data/sheet.fods"
cp comma/sheet.csv "$data/libreoffice.csv"
cp tab/sheet.csv "$data/libreoffice.txt"
ssconvert ods/sheet.ods "$data/gnumeric.csv" 2>/dev/null
ssconvert -O 'separator="	" eol=windows charset=UTF-8' -T Gnumeric_stf:stf_assistant \
    ods/sheet.ods "$data/gnumeric.txt" 2>/dev/null
ssconvert -O 'separator=; eol=windows charset=WINDOWS-1251' -T Gnumeric_stf:stf_assistant \
    ods/sheet.ods "$data/gnumeric-1251.csv" 2>/dev/null
"$tool" table "$data/export.csv"
cp "$data/export.csv" in.csv
lo --infilter='CSV:44,34,76,1' --convert-to ods in.csv
lo --convert-to 'csv:Text - txt - csv (StarCalc):44,34,76,1' --outdir out in.ods
cp out/in.csv "$data/libreoffice-roundtrip.csv"
ssconvert "$data/export.csv" gnumeric.ods 2>/dev/null
ssconvert gnumeric.ods "$data/gnumeric-roundtrip.csv" 2>/dev/null
