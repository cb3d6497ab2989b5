#!/usr/bin/env python3
"""Times two whole-process commands side by side, in alternating pairs.

    side_by_side.py --runs N --warmup W --json OUT -- COMMAND_A ... --- COMMAND_B ...

Each round runs A and B one right after the other (which goes first alternates from round to
round), so both see the machine in the same state; on a shared machine, whose speed drifts
from minute to minute, the ratio of each pair is steadier than the ratio of two series taken
one after the other. For each command it writes the wall times and the user plus system times
of every timed round, and the ratio A / B of every round, to OUT as JSON.

The commands' output is discarded; a command that exits with a status other than 0 stops the
timing, unless --ignore-failure is given.
"""
import argparse
import json
import resource
import subprocess
import sys
import time


def run_once(command, ignore_failure):
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    start = time.perf_counter()
    status = subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode
    wall = time.perf_counter() - start
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    if status != 0 and not ignore_failure:
        sys.exit(f"side_by_side.py: {' '.join(command)} exited with {status}")
    cpu = (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)
    return wall, cpu


def main():
    argv = sys.argv[1:]
    if "--" not in argv or "---" not in argv:
        sys.exit(__doc__)
    options = argv[:argv.index("--")]
    a = argv[argv.index("--") + 1:argv.index("---")]
    b = argv[argv.index("---") + 1:]
    parser = argparse.ArgumentParser()
    parser.add_argument("--runs", type=int, default=15)
    parser.add_argument("--warmup", type=int, default=2)
    parser.add_argument("--json", required=True)
    parser.add_argument("--ignore-failure", action="store_true")
    args = parser.parse_args(options)

    times = {"a": [], "b": []}
    for round_number in range(args.warmup + args.runs):
        order = (("a", a), ("b", b)) if round_number % 2 == 0 else (("b", b), ("a", a))
        measured = {key: run_once(command, args.ignore_failure) for key, command in order}
        if round_number >= args.warmup:
            for key in ("a", "b"):
                times[key].append(measured[key])
    result = {
        key: {"wall": [w for w, _ in times[key]], "cpu": [c for _, c in times[key]]}
        for key in ("a", "b")
    }
    result["ratio"] = [wa / wb for (wa, _), (wb, _) in zip(times["a"], times["b"])]
    result["cpu_ratio"] = [ca / cb for (_, ca), (_, cb) in zip(times["a"], times["b"])]
    with open(args.json, "w", encoding="utf-8") as out:
        json.dump(result, out)


if __name__ == "__main__":
    main()
