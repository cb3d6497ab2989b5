#!/usr/bin/env bash
# Builds every preset and runs every test: native, native with AddressSanitizer and
# UndefinedBehaviorSanitizer, the tests that run threads under ThreadSanitizer, and the Windows
# build under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install_deps.sh

for preset in native native-asan native-tsan win32; do
  echo "== $preset"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset"
  ctest --preset "$preset"
done
echo "All tests passed."
