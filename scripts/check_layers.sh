#!/usr/bin/env bash
# Checks the include graph of the product code (test files excluded) against the layers in
# docs/design.md: each folder may include only the folders listed for it. Prints every
# include that runs against the layers and exits 1 when there is one.
set -euo pipefail
cd "$(dirname "$0")/.."

declare -A allowed=(
  [platform]=""
  [engine]="platform"
  [report]="engine platform"
  [cabrillo]="engine platform resources"
  [multiplier_window]="engine platform resources"
  [frame]="engine report cabrillo multiplier_window platform resources"
  [checker]="report engine platform"
  [cli]="frame engine report cabrillo platform checker"
)

status=0
for folder in "${!allowed[@]}"; do
  for file in "$folder"/*.h "$folder"/*.cpp; do
    [ -e "$file" ] || continue
    case "$file" in *_test.cpp | *_test.h | *test_support.h | *test_directory.h) continue ;; esac
    while IFS= read -r target; do
      [ "$target" = "$folder" ] && continue
      if [[ " ${allowed[$folder]} " != *" $target "* ]]; then
        echo "$file includes $target/, which $folder/ may not include"
        status=1
      fi
    done < <(sed -n 's|^#include "\([a-z_]*\)/.*|\1|p' "$file" | sort -u)
  done
done
[ $status -eq 0 ] && echo "The include graph keeps to the layers."
exit $status
