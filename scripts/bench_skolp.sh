#!/usr/bin/env bash
# Speed and memory of skolp, whole process, against the JavaScript ADIF parser adif-parser-ts.
#
#   scripts/bench_skolp.sh [SKOLP]
#
# In one run:
#  1. For generated logs of 10 000 and 100 000 QSOs (scripts/make_sample_log.py),
#     scripts/side_by_side.py times "skolp score LOG" (an export run: reading, classifying,
#     driving the module, writing every file) and "node parse.js LOG", a node process that
#     reads the log and parses it once with adif-parser-ts (node's start-up included), in 15
#     pairs run one right after the other, so that a machine whose speed drifts slows both
#     alike. Whole process against whole process; prints the medians, the spread and the
#     median of the pairs' ratios, which the target is checked against.
#  2. skolp's peak memory on the 100 000-QSO log: the maximum resident set size that
#     /usr/bin/time -v reports, over five runs.
#  3. A log of 10 000 CW QSOs, every one of which the module refuses (each appends its line
#     to err.txt), scored whole process: the time per QSO. skolp exits with 1 on it (a log
#     without an RTTY QSO should not be sent in), so that run's status is not checked.
# Then it checks the speed and memory targets and exits with 1 when one is missed.
#
# The parser is installed from npm into a scratch folder that is removed afterwards; it is no
# dependency of skolp. SKOLP defaults to build/native/cli/skolp, built first when missing.
# Needs python3, node and npm; installs hyperfine and time (Debian packages) when missing.
# Figures go into docs/performance.md with the date and the machine.
set -euo pipefail
cd "$(dirname "$0")/.."

skolp=${1:-build/native/cli/skolp}
if [ ! -x "$skolp" ]; then
  cmake --preset native >/dev/null
  cmake --build --preset native --target skolp
fi
skolp=$(realpath "$skolp")

missing=()
command -v hyperfine >/dev/null || missing+=(hyperfine)
[ -x /usr/bin/time ] || missing+=(time)
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing ${missing[*]}"
  if [ "$(id -u)" -eq 0 ]; then sudo=(); else sudo=(sudo); fi
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" >/dev/null
fi
for tool in python3 node npm; do
  command -v "$tool" >/dev/null || { echo "bench_skolp.sh needs $tool" >&2; exit 1; }
done

echo "$(date -u '+%Y-%m-%d %H:%M UTC'); $(nproc) cores, $(lscpu | sed -n 's/^Model name: *//p');" \
  "Debian $(cat /etc/debian_version); $(gcc --version | head -n 1); load $(cut -d' ' -f1-3 /proc/loadavg)"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

echo "Installing adif-parser-ts into a scratch folder"
npm install --prefix "$scratch/npm" --no-audit --no-fund --silent adif-parser-ts >/dev/null
parser=$scratch/npm/node_modules/adif-parser-ts
parser_version=$(node -p "require('$parser/package.json').version")

# A whole program that parses one log: start node, load the parser, read the file, parse it
# once, print the number of records.
cat >"$scratch/parse.js" <<EOF
const fs = require('fs');
const { AdifParser } = require('$parser');
const text = fs.readFileSync(process.argv[2], 'latin1');
console.log(AdifParser.parseAdi(text).records.length);
EOF

# hyperfine JSON -> "median min max cpu" in seconds of command `index`; cpu is the mean of
# user plus system time, which other work on a shared machine disturbs less than wall time.
stats_of() {
  python3 -c 'import json,sys
r = json.load(open(sys.argv[1]))["results"][int(sys.argv[2])]
print(r["median"], r["min"], r["max"], r["user"] + r["system"])' "$1" "$2"
}

# side_by_side.py JSON -> "median min max cpu" in seconds of command `key` (a or b); cpu is the
# mean of user plus system time.
pair_stats_of() {
  python3 -c 'import json,statistics,sys
r = json.load(open(sys.argv[1]))[sys.argv[2]]
print(statistics.median(r["wall"]), min(r["wall"]), max(r["wall"]), statistics.mean(r["cpu"]))' "$1" "$2"
}

declare -A skolp_stats parser_stats ratio_of
for qsos in 10000 100000; do
  log="$scratch/log-$qsos.adi"
  python3 scripts/make_sample_log.py --qsos "$qsos" --out "$log"
  size=$(stat -c %s "$log")
  records=$(node "$scratch/parse.js" "$log")
  awk -v n="$qsos" -v b="$size" -v r="$records" \
    'BEGIN { printf "%7d QSOs, %5.1f MB, adif-parser-ts reads %d records\n", n, b / 1e6, r }'

  python3 scripts/side_by_side.py --warmup 2 --runs 15 --json "$scratch/side-$qsos.json" \
    -- "$skolp" score "$log" --quiet --out "$scratch/out-$qsos" \
    --- node "$scratch/parse.js" "$log"
  skolp_stats[$qsos]=$(pair_stats_of "$scratch/side-$qsos.json" a)
  parser_stats[$qsos]=$(pair_stats_of "$scratch/side-$qsos.json" b)
  ratio_of[$qsos]=$(python3 -c 'import json,statistics,sys
r = json.load(open(sys.argv[1]))
print(statistics.median(r["ratio"]), statistics.median(r["cpu_ratio"]))' "$scratch/side-$qsos.json")
done

echo "Peak memory of skolp on the 100 000-QSO log (5 runs)"
rss=()
for _ in 1 2 3 4 5; do
  /usr/bin/time -v -o "$scratch/time.txt" \
    "$skolp" score "$scratch/log-100000.adi" --quiet --out "$scratch/out-rss" >/dev/null
  rss+=("$(awk -F': ' '/Maximum resident set size/ { print $2 }' "$scratch/time.txt")")
done

echo "A log of 10 000 refused QSOs (all CW)"
refused_log=$scratch/refused-10000.adi
python3 scripts/make_sample_log.py --qsos 10000 --mode CW --out "$refused_log"
hyperfine --style none --warmup 2 --runs 20 --ignore-failure --export-json "$scratch/refused.json" \
  "$skolp score $refused_log --quiet --out $scratch/out-refused" >/dev/null
refused_lines=$(grep -c "NO RTTY MODE" "$scratch/out-refused/err.txt")
refused_stats=$(stats_of "$scratch/refused.json" 0)

# Each *_stats holds four numbers, passed as four arguments.
# shellcheck disable=SC2086
python3 - "$parser_version" ${skolp_stats[10000]} ${parser_stats[10000]} \
  ${skolp_stats[100000]} ${parser_stats[100000]} $refused_stats ${ratio_of[10000]} \
  ${ratio_of[100000]} "$refused_lines" "${rss[@]}" <<'EOF'
import statistics, sys
version = sys.argv[1]
v = list(map(float, sys.argv[2:22]))
s10, p10, s100, p100, refused = (v[i:i + 4] for i in range(0, 20, 4))  # median, min, max, cpu
r10, r100 = (list(map(float, sys.argv[i:i + 2])) for i in (22, 24))  # wall, cpu: pair medians
refused_lines = int(sys.argv[26])
rss_mb = [int(k) / 1024 for k in sys.argv[27:]]

def ms(t):
    return f"{t[0] * 1000:.0f} ms ({t[1] * 1000:.0f} to {t[2] * 1000:.0f}), cpu {t[3] * 1000:.0f}"

print()
print(f"Whole process, 15 pairs run one right after the other: medians (fastest to slowest),")
print(f"cpu: mean user + system time; skolp / parser: the median of the 15 pairs' ratios;")
print(f"adif-parser-ts {version}:")
print(f"{'QSOs':>8}  {'skolp score':>32}  {'node parse.js':>34}  skolp / parser")
for n, s, p, r in ((10000, s10, p10, r10), (100000, s100, p100, r100)):
    print(f"{n:>8}  {ms(s):>32}  {ms(p):>34}  {r[0]:.2f} (cpu {r[1]:.2f})")
print()
print(f"skolp, 100 000 over 10 000 QSOs: {s100[0] / s10[0]:.1f}")
print(f"skolp, peak resident memory on 100 000 QSOs: {statistics.median(rss_mb):.1f} MB "
      f"(median of {len(rss_mb)}; {min(rss_mb):.1f} to {max(rss_mb):.1f})")
per_qso = [t / 10000 * 1e6 for t in refused]
print(f"skolp, 10 000 refused QSOs ({refused_lines} lines in err.txt): {per_qso[0]:.2f} us a QSO "
      f"(median of 20; {per_qso[1]:.2f} to {per_qso[2]:.2f}; cpu {per_qso[3]:.2f}), "
      "whole process")
print()
checks = [
    ("skolp at most 0.4x adif-parser-ts on 100 000 QSOs", r100[0] <= 0.4),
    ("peak memory under 100 MB", statistics.median(rss_mb) < 100),
    ("refused QSOs under 8 us a QSO", per_qso[0] < 8 and refused_lines == 10000),
]
for text, ok in checks:
    print(f"{'met    ' if ok else 'MISSED '} {text}")
sys.exit(0 if all(ok for _, ok in checks) else 1)
EOF
