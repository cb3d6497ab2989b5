#!/usr/bin/env bash
# Speed of skolp, whole process, against the JavaScript ADIF parser adif-parser-ts.
#
#   scripts/bench_skolp.sh [SKOLP]
#
# Generates logs of 10 000 and 100 000 QSOs (scripts/make_sample_log.py), times
# "skolp score LOG --cabrillo" end to end with hyperfine (reading, classifying, driving the
# module, writing every file), and in the same run times adif-parser-ts parsing the same logs
# (only its parse, inside one node process: the file is read before the clock starts). The
# parser is installed from npm into a scratch folder that is removed afterwards; it is no
# dependency of skolp. Prints the times, the ratio of the two, and skolp's growth from 10 000 to
# 100 000 QSOs.
#
# SKOLP defaults to build/native/cli/skolp, built first when missing. Needs python3, node and
# npm; installs hyperfine (Debian package) when it is missing.
set -euo pipefail
cd "$(dirname "$0")/.."

skolp=${1:-build/native/cli/skolp}
if [ ! -x "$skolp" ]; then
  cmake --preset native >/dev/null
  cmake --build --preset native --target skolp
fi
skolp=$(realpath "$skolp")

if ! command -v hyperfine >/dev/null; then
  echo "Installing hyperfine"
  if [ "$(id -u)" -eq 0 ]; then sudo=(); else sudo=(sudo); fi
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq hyperfine >/dev/null
fi
for tool in python3 node npm; do
  command -v "$tool" >/dev/null || { echo "bench_skolp.sh needs $tool" >&2; exit 1; }
done

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

echo "Installing adif-parser-ts into a scratch folder"
npm install --prefix "$scratch/npm" --no-audit --no-fund --silent adif-parser-ts >/dev/null
parser_version=$(node -p "require('$scratch/npm/node_modules/adif-parser-ts/package.json').version")

# Parses the log `runs` times in one process and prints the median in seconds. The first run
# includes the JIT's warm-up, as a program that parses one log pays it.
cat >"$scratch/parse.js" <<'EOF'
const fs = require('fs');
const { AdifParser } = require(process.argv[2]);
const text = fs.readFileSync(process.argv[3], 'latin1');
const runs = Number(process.argv[4]);
const times = [];
let records = 0;
for (let i = 0; i < runs; i++) {
  const start = process.hrtime.bigint();
  records = AdifParser.parseAdi(text).records.length;
  times.push(Number(process.hrtime.bigint() - start) / 1e9);
}
times.sort((a, b) => a - b);
console.log(JSON.stringify({ median: times[Math.floor(runs / 2)], min: times[0], records }));
EOF

median_of() {  # hyperfine JSON -> median seconds
  python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["results"][0]["median"])' "$1"
}

declare -A skolp_time parser_time
for qsos in 10000 100000; do
  log="$scratch/log-$qsos.adi"
  python3 scripts/make_sample_log.py --qsos "$qsos" --out "$log"
  size=$(stat -c %s "$log")
  awk -v n="$qsos" -v b="$size" 'BEGIN { printf "%7d QSOs, %5.1f MB\n", n, b / 1e6 }'

  hyperfine --style none --warmup 2 --runs 15 --export-json "$scratch/skolp-$qsos.json" \
    "$skolp score $log --cabrillo --quiet --out $scratch/out-$qsos" >/dev/null
  skolp_time[$qsos]=$(median_of "$scratch/skolp-$qsos.json")

  result=$(node "$scratch/parse.js" "$scratch/npm/node_modules/adif-parser-ts" "$log" 5)
  parser_time[$qsos]=$(python3 -c 'import json,sys; print(json.loads(sys.argv[1])["median"])' \
    "$result")
done

python3 - "${skolp_time[10000]}" "${skolp_time[100000]}" "${parser_time[10000]}" \
  "${parser_time[100000]}" "$parser_version" <<'EOF'
import sys
s10, s100, p10, p100 = map(float, sys.argv[1:5])
version = sys.argv[5]
print()
print(f"{'QSOs':>8}  {'skolp, whole process':>22}  {'adif-parser-ts ' + version + ', parse only':>32}  ratio")
for n, s, p in ((10000, s10, p10), (100000, s100, p100)):
    print(f"{n:>8}  {s * 1000:>19.1f} ms  {p * 1000:>29.1f} ms  {p / s:5.1f}x")
print()
growth = s100 / s10
print(f"skolp, 100 000 over 10 000 QSOs: {growth:.1f} (at most 12 wanted)")
print(f"skolp, 100 000 QSOs: {s100 * 1000:.0f} ms (under 250 ms wanted)")
ok = growth <= 12 and s100 < 0.25
print("speed targets met" if ok else "speed targets NOT met")
sys.exit(0 if ok else 1)
EOF
