#!/usr/bin/env bash
# Retakes the screenshots in docs/: builds the Windows tests that capture the setup dialog, the
# Cabrillo header dialog and the Multiplier window's two views, runs those tests under Wine (with
# the fonts of fonts-wine, which install_deps.sh installs), and turns each capture into a PNG at
# twice its size, every pixel doubled so that the text stays sharp.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
scripts/install_deps.sh

cmake --preset win32 >/dev/null
cmake --build --preset win32 -j2 \
  --target setup_dialog_test cabrillo_dialog_test multiplier_window_test >/dev/null
build=$root/build/win32
scripts/wine_session.sh start "$build"
trap '"$root/scripts/wine_session.sh" stop "$build"' EXIT

# The tests write their captures into the folder they run in.
tests=$build/tests/win32
rm -f "$tests"/*.bmp
cd "$tests"
"$root/scripts/wine_run.sh" "$tests/setup_dialog_test.exe" --gtest_filter='*.Screenshot'
"$root/scripts/wine_run.sh" "$tests/cabrillo/cabrillo_dialog_test.exe" \
  --gtest_filter='*.Screenshot'
"$root/scripts/wine_run.sh" "$tests/multiplier_window/multiplier_window_test.exe" \
  --gtest_filter='*.BothViewsPaintTheirColoursWhereTheLayoutPutsThem'

for name in setup-dialog cabrillo-dialog multiplier-multipliers multiplier-call; do
  convert "$tests/$name.bmp" -filter point -resize 200% "$root/docs/$name.png"
  echo "docs/$name.png"
done
