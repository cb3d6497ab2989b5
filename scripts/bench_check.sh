#!/usr/bin/env bash
# The log checker at the scale of the largest contests: a simulated contest of 5 000+ logs and
# 5 million QSO lines, and the floor any checker stands on, the time to simply read its files.
#
#   scripts/bench_check.sh [DIR]
#
# 1. Writes the contest with skolp_contest_sim into DIR (default build/bench-contest; about
#    700 MB, logs about 400 MB): 7 600 active stations, two thirds of which send a log, about
#    1 000 QSOs each over 24 hours, seed 1. A DIR that already holds this very contest (same
#    options, noted in DIR/options.txt) is used as it is; any other contest there is refused.
#    STATIONS, QSOS, HOURS and SEED in the environment change the contest.
# 2. The floor: `cat` of every log to /dev/null, whole process under /usr/bin/time -v, three
#    runs with the files in the page cache (the first run reads them in) and their elapsed
#    time and peak memory.
# 3. `skolp check` of the contest into DIR/checked, the same way, three runs.
# The figures go into docs/performance.md with the date and the machine.
set -euo pipefail
cd "$(dirname "$0")/.."

dir=${1:-build/bench-contest}
stations=${STATIONS:-7600}
qsos=${QSOS:-1050}
hours=${HOURS:-24}
seed=${SEED:-1}
sim=build/native/tools/contest_sim/skolp_contest_sim

if [ ! -x /usr/bin/time ]; then
  echo "Installing time"
  if [ "$(id -u)" -eq 0 ]; then sudo=(); else sudo=(sudo); fi
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq time >/dev/null
fi
skolp=build/native/cli/skolp
if [ ! -x "$sim" ] || [ ! -x "$skolp" ]; then
  cmake --preset native >/dev/null
  cmake --build --preset native -j2 --target skolp_contest_sim skolp
fi

echo "$(date -u '+%Y-%m-%d %H:%M UTC'); $(nproc) cores, $(lscpu | sed -n 's/^Model name: *//p');" \
  "Debian $(cat /etc/debian_version); load $(cut -d' ' -f1-3 /proc/loadavg)"

# Runs a command under /usr/bin/time -v; prints its elapsed seconds and peak memory in MB.
timed() {
  local report
  report=$(mktemp)
  /usr/bin/time -v -o "$report" "$@" >/dev/null
  awk -F': ' '/Elapsed \(wall clock\)/ { n = split($2, p, ":"); s = 0
                for (i = 1; i <= n; ++i) s = s * 60 + p[i] }
              /Maximum resident set size/ { kb = $2 }
              END { printf "%.2f s, %.0f MB peak\n", s, kb / 1024 }' "$report"
  rm -f "$report"
}

options="--stations $stations --seed $seed --qsos-per-station $qsos --hours $hours"
if [ -f "$dir/options.txt" ] && [ "$(cat "$dir/options.txt")" = "$options" ]; then
  echo "Using the contest already in $dir ($options)"
else
  if [ -e "$dir/truth.csv" ]; then
    echo "$dir holds another contest; remove it or name another folder" >&2
    exit 1
  fi
  echo "Writing the contest into $dir ($options)"
  # shellcheck disable=SC2086
  echo "  generation: $(timed "$sim" $options --out "$dir")"
  echo "$options" >"$dir/options.txt"
fi

logs=$(find "$dir/logs" -type f | wc -l)
lines=$(($(wc -l <"$dir/truth.csv") - 1))
size=$(du -sm "$dir/logs" | cut -f1)
echo "$logs logs, $lines QSO lines, $size MB of logs"

echo "Floor: cat of every log to /dev/null"
find "$dir/logs" -type f -exec cat {} + >/dev/null  # into the page cache
for run in 1 2 3; do
  echo "  run $run: $(timed sh -c 'find "$1" -type f -exec cat {} + >/dev/null' sh "$dir/logs")"
done

echo "skolp check"
for run in 1 2 3; do
  echo "  run $run: $(timed "$skolp" check "$dir/logs" --out "$dir/checked" -q)"
done
