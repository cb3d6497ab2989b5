#!/usr/bin/env bash
# The main job on the bundled data: builds skolp and scores the bundled sample log
# (examples/skolp-ny-2013-sm5xyz.adi) as a user does after the contest. Prints the module's
# summary report, skolp's summary and warnings, the Cabrillo log and err.txt, and leaves the
# module's files (err.txt, Plugins/SKOLP-NY.ini, SM5XYZ.cbr) in build/demo, with the log's
# analysis page (report.html) and its figures (report.json). Last, it checks the example
# contest (examples/contest/logs) as the committee does, into build/demo/checked.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install_deps.sh

cmake --preset native >/dev/null
cmake --build --preset native --target skolp >/dev/null
out=build/demo
rm -rf "$out"
status=0
echo "== skolp score examples/skolp-ny-2013-sm5xyz.adi --out $out: the report =="
build/native/cli/skolp score examples/skolp-ny-2013-sm5xyz.adi --out "$out" \
  --set "NAME=Anna Svensson" --set "ADDRESS-CITY=Uppsala" --set "ADDRESS-COUNTRY=Sweden" \
  2>"$out.messages" || status=$?
echo
echo "== skolp's summary and warnings (standard error) =="
cat "$out.messages"
rm -f "$out.messages"
[ -f "$out/SM5XYZ.cbr" ] || exit "$status"
echo
lines=$(wc -l <"$out/SM5XYZ.cbr")
echo "== $out/SM5XYZ.cbr: the header and the first QSO lines (of $lines lines) =="
head -n 35 "$out/SM5XYZ.cbr"
echo "..."
tail -n 2 "$out/SM5XYZ.cbr"
echo
echo "== $out/err.txt (the QSOs the module refused) =="
cat "$out/err.txt"

echo
echo "== the analysis page (open it in a browser) =="
build/native/cli/skolp report examples/skolp-ny-2013-sm5xyz.adi --out "$out" \
  --json "$out/report.json" || status=$?

echo
echo "== the committee's check of the example contest (examples/contest/logs) =="
build/native/cli/skolp check examples/contest/logs --out "$out/checked" -q || status=$?
head -n 12 "$out/checked/results.txt"
echo "... (all in $out/checked: results, qsos.csv, ubn/ with one report per entrant)"
exit "$status"
