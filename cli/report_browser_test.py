#!/usr/bin/env python3
"""The analysis page as a person sees it: skolp writes the page of a log, headless Chromium
opens it, and the test checks what is on the screen.

- every section is there and has content, every chart is drawn (a canvas with painted pixels),
  and the page reports no error (uncaught exceptions and console.error);
- the result table and the score line are the module's result for the log (a result text known
  to be right, and the text `skolp score` prints for the log), and the page's figures are those
  of the JSON skolp wrote;
- the time from navigation start to the last chart drawn, as the page measures it, under
  --max-open-ms;
- a screenshot of the whole page.

Chromium runs with --no-sandbox only as root, where its sandbox refuses to start.
Exit status 0 when every check passed.
"""
import argparse
import html
import json
import os
import re
import shutil
import subprocess
import sys
import time
from pathlib import Path

SECTIONS = ["result", "rates", "rate-graph", "operating", "bands", "multipliers", "continents",
            "problems"]
CHARTS = ["result-chart", "rate-chart", "band-chart", "multiplier-chart", "continent-chart"]

# Loads the page into a frame of its own origin after a first script that records every error,
# then reads the page back once it has loaded.
PROBE = """<!DOCTYPE html><html><body><pre id="probe-out">pending</pre><script>
const out = document.getElementById('probe-out');
try {
  const request = new XMLHttpRequest();
  request.open('GET', %(page)s, false);
  request.send();
  const hook = '<script>window.pageErrors = [];' +
    'window.addEventListener("error", e => pageErrors.push(String(e.message)));' +
    'const originalError = console.error;' +
    'console.error = (...a) => { pageErrors.push(a.join(" ")); originalError(...a); };<\\/script>';
  const frame = document.createElement('iframe');
  frame.style.width = '1200px';
  frame.style.height = '900px';
  frame.srcdoc = request.responseText.replace('<head>', '<head>' + hook);
  frame.onload = () => {
    const w = frame.contentWindow, d = frame.contentDocument;
    const text = id => { const e = d.getElementById(id); return e ? e.textContent : null; };
    const cells = id => {
      const t = d.getElementById(id);
      if (!t) return null;
      return [...t.querySelectorAll('tr')].map(r => [...r.children].map(c => c.textContent));
    };
    const canvases = [...d.querySelectorAll('canvas')].map(c => {
      const pixels = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
      let painted = 0;
      for (let i = 3; i < pixels.length; i += 4) if (pixels[i] !== 0) ++painted;
      return { id: c.id, width: c.width, height: c.height, painted: painted };
    });
    out.textContent = JSON.stringify({
      errors: w.pageErrors,
      sections: Object.fromEntries([...d.querySelectorAll('section')].map(s =>
        [s.id, { children: s.children.length, text: s.textContent.length }])),
      canvases: canvases,
      resultTable: cells('result-table'),
      scoreLine: text('score-line'),
      resultText: (d.querySelector('#result pre') || {}).textContent,
      rateTable: cells('rate-table'),
      bestRates: text('best-rates'),
      onTime: text('on-time'),
      offTimes: cells('off-times'),
      bandChanges: text('band-change-count'),
      workedCells: d.querySelectorAll('.grid td.worked').length,
      couldCells: d.querySelectorAll('.grid td.could').length,
      refused: text('refused'),
      renderedMs: d.body.dataset.renderedMs,
      height: d.documentElement.scrollHeight,
    });
  };
  document.body.append(frame);
} catch (e) {
  out.textContent = JSON.stringify({ probeError: String(e) });
}
</script></body></html>
"""


class Checks:
    def __init__(self):
        self.failures = []

    def expect(self, ok, what):
        if not ok:
            self.failures.append(what)
        return ok

    def equal(self, seen, expected, what):
        return self.expect(seen == expected,
                           "%s: page shows %r, expected %r" % (what, seen, expected))


def chromium(args, out_dir, timeout):
    command = ["chromium", "--headless", "--disable-gpu", "--no-first-run",
               "--disable-dev-shm-usage", "--user-data-dir=" + str(out_dir / "chromium-profile")]
    if os.geteuid() == 0:
        command.append("--no-sandbox")
    started = time.monotonic()
    result = subprocess.run(command + args, capture_output=True, text=True, timeout=timeout)
    return result, time.monotonic() - started


def module_rows(result_text):
    """The band rows and the total row of the module's result text, as lists of cells."""
    rows = []
    for line in result_text.splitlines():
        cells = [c.strip() for c in line.split("\t")]
        is_row = cells[0].endswith("m") or cells[0] == "Total"
        if len(cells) == 13 and is_row and cells[1].isdigit():
            rows.append(cells)
    return rows


def check_page(seen, figures, expected_text, score_text, checks):
    checks.equal(seen.get("errors"), [], "errors")
    for section in SECTIONS:
        s = seen["sections"].get(section)
        checks.expect(s is not None and s["children"] > 1 and s["text"] > 20,
                      "section %s missing or empty: %r" % (section, s))
    drawn = {c["id"]: c for c in seen["canvases"]}
    for chart in CHARTS:
        c = drawn.get(chart)
        checks.expect(c is not None and c["width"] > 0 and c["height"] > 0 and c["painted"] > 500,
                      "chart %s not drawn: %r" % (chart, c))

    # The module's result: the page's table and score line against its result text.
    expected_rows = module_rows(expected_text)
    table = [[c.strip() for c in row] for row in seen["resultTable"][1:]]
    checks.equal(table, expected_rows, "result table")
    score_line = [l for l in expected_text.splitlines() if l.startswith("Claimed score:")][0]
    checks.equal(seen["scoreLine"], score_line, "score line")
    # The whole text as `skolp score` prints it in a live run, the rates of the last hour included.
    checks.equal(seen["resultText"].rstrip("\n"), score_text.rstrip("\n"), "module's result text")

    # The page shows the JSON's figures.
    bands = figures["bands"]
    hours = figures["rateSheet"]["hours"]
    totals = seen["rateTable"][-1]
    checks.equal(totals[0], "Total", "rate sheet total row")
    checks.equal([int(x) for x in totals[1:]],
                 [sum(h["perBand"][i] for h in hours) for i in range(len(bands))] +
                 [sum(h["total"] for h in hours)], "rate sheet totals")
    checks.equal([int(x) for x in totals[1:-1]], [r["qsos"] for r in figures["result"]["rows"]],
                 "rate sheet totals against the module's rows")
    checks.equal(len(seen["rateTable"]) - 2, len(hours), "rate sheet hours")
    for best in ("best60", "best10"):
        b = figures["rateSheet"][best]
        checks.expect("%d QSOs from %s" % (b["qsos"], b["start"]) in seen["bestRates"],
                      "%s %r not in %r" % (best, b, seen["bestRates"]))
    o = figures["operating"]
    checks.expect("On-time: %d h %02d min" % divmod(o["onTimeMinutes"], 60) in seen["onTime"],
                  "on-time %r not in %r" % (o["onTimeMinutes"], seen["onTime"]))
    checks.equal(len(seen["offTimes"]) - 1 if seen["offTimes"] else 0, len(o["offTimes"]),
                 "off-times")
    checks.equal(seen["bandChanges"], "%d band changes." % figures["bandChanges"]["count"],
                 "band changes")
    area_total = sum(sum(r["multipliers"][1:]) for r in figures["result"]["rows"])
    checks.equal(seen["workedCells"], area_total, "worked cells of the call-area grids")
    checks.equal(seen["refused"] or "", "\n".join(figures["refused"]), "refused QSOs")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--skolp", required=True)
    parser.add_argument("--log", required=True)
    parser.add_argument("--expected-result", help="the module's result text for the log")
    parser.add_argument("--out", required=True, help="a folder of the test's own")
    parser.add_argument("--screenshot", help="where to save the screenshot (PNG)")
    parser.add_argument("--timeout", type=float, default=240, help="seconds per Chromium run")
    parser.add_argument("--max-open-ms", type=int, default=2000,
                        help="the longest time from navigation start to the last chart drawn")
    options = parser.parse_args()

    if not shutil.which("chromium"):
        print("chromium is not installed: install Debian's package chromium "
              "(scripts/install_deps.sh does)")
        return 1
    out = Path(options.out).resolve()
    out.mkdir(parents=True, exist_ok=True)
    figures_path = out / "figures.json"
    started = time.monotonic()
    run = subprocess.run([options.skolp, "report", options.log, "--out", str(out), "--json",
                          str(figures_path)], capture_output=True, text=True, timeout=120)
    report_seconds = time.monotonic() - started
    sys.stderr.write(run.stderr)
    if run.returncode != 0:
        print("skolp report failed with status %d" % run.returncode)
        return 1
    print("skolp report: %.3f s" % report_seconds)
    page = out / "report.html"
    figures = json.loads(figures_path.read_text(encoding="utf-8"))

    # The page alone, as a browser opens it: the page measures itself. On a loaded machine one
    # opening can be slowed by others' work, so it is opened up to three times and the fastest
    # counts.
    fastest = None
    for _ in range(3):
        result, seconds = chromium(["--dump-dom", page.as_uri()], out, options.timeout)
        rendered = re.search(r'data-rendered-ms="(\d+)"', result.stdout)
        if not rendered:
            print("the page did not finish drawing:\n" + result.stderr[-3000:])
            return 1
        ms = int(rendered.group(1))
        print("page drawn %d ms after navigation start (Chromium run %.1f s)" % (ms, seconds))
        fastest = ms if fastest is None else min(fastest, ms)
        if fastest < options.max_open_ms:
            break

    checks = Checks()
    checks.expect(fastest < options.max_open_ms,
                  "the page took %d ms to draw, more than %d" % (fastest, options.max_open_ms))
    height = 4200
    if options.expected_result:
        probe = out / "probe.html"
        probe.write_text(PROBE % {"page": json.dumps(page.name)}, encoding="utf-8")
        result, _ = chromium(["--allow-file-access-from-files", "--virtual-time-budget=20000",
                              "--dump-dom", probe.as_uri()], out, options.timeout)
        found = re.search(r'<pre id="probe-out">(.*?)</pre>', result.stdout, re.S)
        if not found or found.group(1) == "pending":
            print("the probe did not read the page:\n" + result.stdout[-2000:] +
                  result.stderr[-3000:])
            return 1
        seen = json.loads(html.unescape(found.group(1)))
        if "probeError" in seen:
            print("the probe failed: " + seen["probeError"])
            return 1
        expected = Path(options.expected_result).read_text(encoding="utf-8")
        score = subprocess.run([options.skolp, "score", options.log, "--out", str(out / "score"),
                                "-q"], capture_output=True, text=True, timeout=120)
        if score.returncode != 0:
            print("skolp score failed with status %d: %s" % (score.returncode, score.stderr))
            return 1
        check_page(seen, figures, expected, score.stdout, checks)
        height = seen["height"] + 40

    if options.screenshot:
        shot = Path(options.screenshot).resolve()
        result, _ = chromium(["--hide-scrollbars", "--window-size=1200,%d" % height,
                              "--screenshot=" + str(shot), page.as_uri()], out, options.timeout)
        checks.expect(shot.exists() and shot.stat().st_size > 10000,
                      "no screenshot: " + result.stderr[-2000:])
        print("screenshot: " + str(shot))

    for failure in checks.failures:
        print("FAILED: " + failure)
    return 1 if checks.failures else 0


if __name__ == "__main__":
    sys.exit(main())
