#!/usr/bin/env bash
# Builds the fuzz targets (preset fuzz: clang, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs each for SECONDS seconds (default 30), one after the
# other, on a copy of its seed corpus in a scratch folder, so that the corpora in fuzz/corpus
# stay as committed. Exits non-zero when a target finds a fault; the input that caused it is
# kept in build/fuzz/findings/.
#
#   scripts/run_fuzzers.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-30}
[[ $seconds =~ ^[1-9][0-9]*$ ]] || { echo "usage: $0 [SECONDS]" >&2; exit 2; }
scripts/install_deps.sh

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "${SKOLP_BUILD_JOBS:-2}"

targets=(fuzz_entry_points fuzz_profile_reader fuzz_adif_reader fuzz_cabrillo_log fuzz_country_file
         fuzz_pe_version)
findings=$PWD/build/fuzz/findings
mkdir -p "$findings"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
# The targets' own scratch folders go there too.
export TMPDIR=$scratch

failed=()
for target in "${targets[@]}"; do
  echo "== $target, ${seconds} s"
  cp -r "fuzz/corpus/$target" "$scratch/$target"
  log=$scratch/$target.log
  options=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1
           -artifact_prefix="$findings/$target-")
  [ -f "fuzz/$target.dict" ] && options+=(-dict="fuzz/$target.dict")
  if build/fuzz/fuzz/"$target" "${options[@]}" "$scratch/$target" >"$log" 2>&1; then
    grep -E '^#[0-9]+[[:space:]]+DONE|^stat::number_of_executed_units|^stat::peak_rss_mb' "$log" || true
  else
    failed+=("$target")
    tail -n 60 "$log"
  fi
done

if [ ${#failed[@]} -ne 0 ]; then
  echo "Faults found by: ${failed[*]} (inputs in build/fuzz/findings/)" >&2
  exit 1
fi
echo "No faults found."
