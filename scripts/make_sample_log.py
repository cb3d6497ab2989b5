#!/usr/bin/env python3
"""Writes the ADIF logs skolp is shown and measured with.

  make_sample_log.py                      the bundled sample: examples/skolp-ny-2013-sm5xyz.adi
  make_sample_log.py --expected DIR       also what skolp must make of it (see below)
  make_sample_log.py --qsos N --out FILE  a large log of N QSOs for the speed benchmark
  make_sample_log.py --qsos N --out FILE --mode CW
                                          the same with every QSO in that mode: with any mode
                                          but RTTY, a log whose every QSO the module refuses

The sample is a plausible morning of the SKOLP New Year RTTY Contest 2013 at SM5XYZ: a few
hundred QSOs on the six contest bands, the Scandinavian call areas, Aland (OH0), Market Reef,
Greenland, Svalbard, portable calls (OH0/SM3KLM, SM5RST/7, SM4OPQ/P, LA/DL7ABC), the exact-call
station 4U1VIC (Vienna Intl Ctr, a WAE-only entity counted as Austria), Sicily (WAE, counted as
Italy), stations worked on several bands, and a few QSOs the module refuses (CW, no received
number). The output is the same on every run.

--expected DIR writes, for the end-to-end test, what skolp must produce from the sample in an
export run (--cabrillo): the report on standard output, the QSO lines of the Cabrillo file and
"err.txt". They are computed here from the contest's rules and the formats of the module's
texts, from this script's own knowledge of each station's entity and call area, without the
country file and without the module, so that the test holds both against an independent
account of the same log.
"""

import argparse
import os
import random
import sys

OWN_CALL = "SM5XYZ"
OWN_NAME = "ANNA"
YEAR, MONTH, DAY = 2013, 1, 1

# RTTY segments of the contest bands, in Hz.
SEGMENTS = {
    "160m": (1838000, 1842000),
    "80m": (3580000, 3600000),
    "40m": (7035000, 7045000),
    "20m": (14080000, 14099000),
    "15m": (21080000, 21099000),
    "10m": (28080000, 28099000),
}

# The prefix texts whose stations count by call area, and the country column of each.
AREA_COLUMNS = ["JW", "JX", "LA", "OH", "OX", "OY", "OZ", "SM", "TF"]
AREA_SCORED = {"JW", "JX", "LA", "OH", "OH0", "OY", "OZ", "SM", "TF"}
COLUMN_OF = {p: ("OH" if p == "OH0" else p) for p in AREA_COLUMNS + ["OH0"]}

NAMES = ["ERIK", "LARS", "OLAV", "PEKKA", "JUHA", "SVEN", "NILS", "KARIN", "INGA", "BJORN",
         "JENS", "HANS", "PETER", "JOHN", "MIKE", "PAUL", "ANDREA", "MARCO", "JEAN", "PIOTR",
         "TOMAS", "IVAN", "OLEG", "HIRO", "KENJI", "ARNE", "TUULA", "KIMMO", "SIGGI", "RUNE"]

# Stations: (call, the DXCC prefix a host hands the module for it). Scandinavian calls come
# from the generator below; these are the rest, and the portable and special ones.
FIXED_STATIONS = [
    ("OH0/SM3KLM", "OH0"),   # a prefix part: Aland, call area 0
    ("SM5RST/7", "SM"),      # a digit suffix: Sweden, call area 7
    ("SM4OPQ/P", "SM"),      # a plain suffix: the home call's area 4
    ("LA/DL7ABC", "LA"),     # prefix part without a digit: Norway, no call area
    ("OH6TUV/0", "OH0"),     # a digit suffix that moves an OH call to Aland
    ("OJ0B", "OJ0"),         # Market Reef: its own DXCC entity, not OH
    ("4U1VIC", "OE"),        # an exact call of Vienna Intl Ctr (WAE), counted as Austria
    ("IT9ABC", "I"),         # Sicily (WAE), counted as Italy
    ("OX3LX", "OX"),         # Greenland: a DXCC entity that also counts by call area
    ("OX7AKT", "OX"),
    ("JW7QIA", "JW"),
    ("JX2US", "JX"),
    ("DL1ABC", "DL"), ("DK5MN", "DL"), ("DJ2YA", "DL"), ("G4ABC", "G"), ("M0XYZ", "G"),
    ("F5ABC", "F"), ("I2ABC", "I"), ("SP5ABC", "SP"), ("SP9XYZ", "SP"), ("ES5TV", "ES"),
    ("YL2KL", "YL"), ("LY2XX", "LY"), ("UA3ABC", "UA"), ("RA3XYZ", "UA"), ("RA9CMO", "UA9"),
    ("UA9AB", "UA9"), ("OK1ABC", "OK"), ("OM3RM", "OM"), ("HA8XX", "HA"), ("PA3ABC", "PA"),
    ("ON4ABC", "ON"), ("EA5XX", "EA"), ("OE1XYZ", "OE"), ("S57AW", "S5"), ("9A2AA", "9A"),
    ("YO9HP", "YO"), ("LZ2HM", "LZ"), ("UR5EQF", "UR"), ("EU1AA", "EU"), ("CT1ABC", "CT"),
    ("SV1ABC", "SV"), ("K1ABC", "K"), ("W3LPL", "K"), ("N4ZZ", "K"), ("VE3ABC", "VE"),
    ("JA1ABC", "JA"), ("JH7XYZ", "JA"), ("VK2ABC", "VK"), ("ZS6ABC", "ZS"), ("PY2ABC", "PY"),
    ("LU1ABC", "LU"),
]


def scandinavian_stations(rng):
    """Calls of the area-scored countries, each area several times."""
    stations = []
    letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ"

    def suffix(n):
        return "".join(rng.choice(letters) for _ in range(n))

    plan = [("SM", "SM", range(0, 8), 6), ("SA", "SM", range(0, 8), 1), ("7S", "SM", [5], 1),
            ("LA", "LA", range(1, 10), 3), ("LB", "LA", range(1, 10), 1),
            ("OH", "OH", range(1, 10), 4), ("OG", "OH", [2, 5], 1), ("OH", "OH0", [0], 3),
            ("OZ", "OZ", range(1, 10), 2), ("5P", "OZ", [1], 1), ("OY", "OY", [1, 9], 2),
            ("TF", "TF", [1, 3, 8], 2)]
    seen = set()
    for prefix, dxcc, areas, per_area in plan:
        for area in areas:
            for _ in range(per_area):
                while True:
                    call = f"{prefix}{area}{suffix(rng.choice([2, 3]))}"
                    if call not in seen and call != OWN_CALL:
                        break
                seen.add(call)
                stations.append((call, dxcc))
    return stations


def area_source(call):
    """The host's area source: a prefix part, a single-digit suffix, or the call."""
    parts = [p for p in call.split("/") if p]
    parts = [p for i, p in enumerate(parts) if i == 0 or p not in ("P", "M", "QRP", "QRPP",
                                                                     "A", "B", "LH")]
    if len(parts) < 2:
        return call
    home = max(range(len(parts)), key=lambda i: (len(parts[i]), i))
    return parts[0 if home != 0 else 1]


def last_digit(text):
    digits = [c for c in text if c.isdigit()]
    return digits[-1] if digits else None


def freq_text(hz):
    text = f"{hz // 1000000}.{hz % 1000000:06d}".rstrip("0")
    whole, fraction = text.split(".")
    return f"{whole}.{fraction.ljust(3, '0')}"


def field(name, value):
    return f"<{name}:{len(value.encode())}>{value}"


def sample_qsos():
    rng = random.Random(20130101)
    stations = scandinavian_stations(rng) + FIXED_STATIONS
    names = {call: rng.choice(NAMES) for call, _ in stations}
    # The operator's morning: band blocks, as conditions move.
    schedule = [("80m", 28), ("40m", 55), ("20m", 70), ("15m", 40), ("10m", 25), ("20m", 30),
                ("40m", 35), ("80m", 25), ("160m", 12)]
    worked = {band: set() for band in SEGMENTS}
    serials = {call: rng.randint(5, 60) for call, _ in stations}
    seconds = 8 * 3600
    qsos = []
    for band, count in schedule:
        low, high = SEGMENTS[band]
        for _ in range(count):
            candidates = [s for s in stations if s[0] not in worked[band]]
            call, dxcc = rng.choice(candidates)
            worked[band].add(call)
            serials[call] += rng.randint(1, 6)
            seconds += rng.randint(25, 75)
            qsos.append({
                "call": call, "dxcc": dxcc, "band": band,
                "hz": rng.randrange(low, high, 100), "seconds": seconds,
                "mode": "RTTY", "srx": serials[call], "name": names[call],
            })
    # What the module refuses: CW QSOs logged by mistake, and QSOs without a received number.
    for index in (40, 121, 230):
        qsos[index]["mode"] = "CW"
    for index in (77, 188):
        qsos[index]["srx"] = None
    for number, q in enumerate(qsos, start=1):
        q["stx"] = number
    return qsos


def hhmmss(seconds):
    return f"{seconds // 3600:02d}{seconds % 3600 // 60:02d}{seconds % 60:02d}"


def adif_record(q, date):
    fields = [
        field("CALL", q["call"]), field("QSO_DATE", date), field("TIME_ON", hhmmss(q["seconds"])),
        field("BAND", q["band"].upper()), field("FREQ", freq_text(q["hz"])),
        field("MODE", q["mode"]), field("RST_SENT", "599"), field("RST_RCVD", "599"),
        field("STX", str(q["stx"])),
    ]
    if q["srx"] is not None:
        fields += [field("SRX", str(q["srx"])), field("NAME", q["name"])]
    fields += [field("STATION_CALLSIGN", OWN_CALL), field("MY_NAME", OWN_NAME)]
    return " ".join(fields) + " <EOR>\n"


def adif_header(comment):
    return (f"{comment}\n" + field("ADIF_VER", "3.1.0") + "\n" +
            field("PROGRAMID", "make_sample_log") + "\n" + "<EOH>\n\n")


def write_sample(path):
    qsos = sample_qsos()
    date = f"{YEAR:04d}{MONTH:02d}{DAY:02d}"
    with open(path, "w", newline="\n") as out:
        out.write(adif_header("SKOLP New Year RTTY Contest 2013, SM5XYZ: a sample log made up "
                              "for skolp (scripts/make_sample_log.py)."))
        for q in qsos:
            out.write(adif_record(q, date))
    return qsos


def exchange_received(q):
    return None if q["srx"] is None else f"{q['srx']:03d} {q['name']}"


def expected_outputs(qsos):
    """The report, the Cabrillo QSO lines and err.txt of an export run over the sample."""
    band_list, accepted, err_lines = [], [], []
    for q in qsos:
        if q["band"] not in band_list:
            band_list.append(q["band"])
        rcvd = exchange_received(q)
        stamp = f"{YEAR:04d}-{MONTH:02d}-{DAY:02d} {hhmmss(q['seconds'])[:4]}"
        sent = f"{q['stx']:03d}"
        reason = None
        if rcvd is None:
            reason = "   NO TX or RX NUMBER ||!"
        elif q["mode"] != "RTTY":
            reason = "   NO RTTY MODE !!!"
        if reason:
            err_lines.append(f"QSO:  {q['hz'] // 1000}  {q['mode']}  {stamp}  {OWN_CALL}  599  "
                             f"{sent}  {q['call']}  599  {rcvd or ''}{reason}\r\n")
            continue
        accepted.append((q, stamp, f"{sent} {OWN_NAME}", rcvd))

    band_list.sort(key=lambda b: b.rjust(20, "0"), reverse=True)
    report = [f"\t\tSKOLP New Year RTTY Contest {DAY:02d}.{MONTH:02d}-{DAY:02d}.{MONTH:02d}."
              f"{YEAR} \r\n\t\t    Contestant: {OWN_CALL}\r\n"
              "Band\tQSOs\tPoints\tDXCC\tJW\tJX\tLA\tOH\tOX\tOY\tOZ\tSM\tTF\r\n"]
    totals = [0] * 11
    for band in band_list:
        rows = [a for a in accepted if a[0]["band"] == band]
        dxcc = {q["dxcc"] for q, *_ in rows if q["dxcc"] not in AREA_SCORED}
        areas = {c: set() for c in AREA_COLUMNS}
        for q, *_ in rows:
            digit = last_digit(area_source(q["call"]))
            if q["dxcc"] in COLUMN_OF and digit is not None:
                areas[COLUMN_OF[q["dxcc"]]].add(digit)
        values = [len(rows), len(rows), len(dxcc)] + [len(areas[c]) for c in AREA_COLUMNS]
        report.append(band + "".join(f"\t {v}" for v in values) + "\r\n")
        totals = [t + v for t, v in zip(totals, values[1:])]
    report.append("Total" + "".join(f"\t {v}" for v in [len(accepted)] + totals) + "\r\n")
    score = totals[0] * sum(totals[1:])
    report.append(f"\r\nClaimed score: {totals[0]} x (" + " + ".join(map(str, totals[1:])) +
                  f") = {score}")
    report_text = "".join(report).replace("\r\n", "\n") + "\n"

    cabrillo = [f"QSO: {q['hz'] // 1000:5d} RY {stamp} {OWN_CALL:<13s} 599 {sent:<5s}   "
                f"{q['call']:<10s}  599 {rcvd}\r\n" for q, stamp, sent, rcvd in accepted]
    return report_text, "".join(cabrillo), "".join(err_lines), score


def write_benchmark(path, count, mode=None):
    """Without `mode`, one QSO in 200 is CW (refused); with it, every QSO is in that mode."""
    rng = random.Random(count)
    letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ"
    prefixes = ["SM", "SA", "LA", "LB", "OH", "OZ", "OY", "TF", "DL", "DK", "G", "M", "F", "I",
                "SP", "ES", "YL", "LY", "UA", "RA", "OK", "HA", "PA", "ON", "EA", "OE", "S5",
                "YO", "K", "W", "N", "VE", "JA", "VK", "PY", "LU", "OH0/SM", "JW", "OX"]
    pool = []
    for _ in range(20000):
        call = rng.choice(prefixes) + str(rng.randint(0, 9)) + "".join(
            rng.choice(letters) for _ in range(rng.choice([2, 3])))
        if rng.random() < 0.02:
            call += rng.choice(["/P", "/7", "/M"])
        pool.append(call)
    bands = list(SEGMENTS)
    with open(path, "w", newline="\n") as out:
        out.write(adif_header(f"A log of {count} QSOs for the speed benchmark of skolp."))
        for n in range(count):
            band = rng.choice(bands)
            low, high = SEGMENTS[band]
            seconds = n  # one QSO a second: a log of 100 000 QSOs spans two days
            day = DAY + seconds // 86400
            q = {"call": rng.choice(pool), "band": band, "hz": rng.randrange(low, high, 100),
                 "seconds": seconds % 86400, "mode": "RTTY" if rng.random() < 0.995 else "CW",
                 "stx": n + 1, "srx": rng.randint(1, 2000), "name": rng.choice(NAMES)}
            if mode is not None:
                q["mode"] = mode
            out.write(adif_record(q, f"{YEAR:04d}{MONTH:02d}{day:02d}"))


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", help="the log to write (default: the bundled sample)")
    parser.add_argument("--qsos", type=int, help="write a benchmark log of this many QSOs")
    parser.add_argument("--mode", help="with --qsos: the mode of every QSO (CW: all refused)")
    parser.add_argument("--expected", metavar="DIR",
                        help="also write what skolp must make of the sample into DIR")
    args = parser.parse_args()
    if args.qsos is not None:
        if not args.out:
            parser.error("--qsos needs --out")
        write_benchmark(args.out, args.qsos, args.mode)
        return 0
    if args.mode is not None:
        parser.error("--mode needs --qsos")
    out = args.out or os.path.join(here, "..", "examples", "skolp-ny-2013-sm5xyz.adi")
    qsos = write_sample(out)
    if args.expected:
        report, cabrillo, err, score = expected_outputs(qsos)
        os.makedirs(args.expected, exist_ok=True)
        for name, text in (("sample.report.txt", report), ("sample.qso-lines.txt", cabrillo),
                           ("sample.err.txt", err)):
            with open(os.path.join(args.expected, name), "w", newline="") as f:
                f.write(text)
        print(f"expected claimed score: {score}", file=sys.stderr)
    return 0


if __name__ == "__main__":
    sys.exit(main())
