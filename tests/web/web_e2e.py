#!/usr/bin/env python3
"""The browser build in headless Chromium: the bot plays "Station 1", progress survives a reload,
a touch sweep and pull fling a group. Prints figures; exits 1 on a failed check."""
import argparse
import functools
import http.server
import json
import os
import shutil
import sys
import tempfile
import threading
import time
import urllib.parse

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser import Browser, BrowserError  # noqa: E402

REPORT_READY = "(function () { var e = document.getElementById('report'); return e && e.dataset.ready ? e.textContent : null; })()"


class Quiet(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


def serve(site):
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), functools.partial(Quiet, directory=site))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


class Run:
    def __init__(self, out):
        self.out = out
        self.passed, self.failed = [], []
        self.figures = {}

    def check(self, name, ok, detail):
        (self.passed if ok else self.failed).append(name)
        print(f"{'PASS' if ok else 'FAIL'} {name}: {detail}", flush=True)


def page_url(base, **params):
    return base + "?" + urllib.parse.urlencode(params, quote_via=urllib.parse.quote)


AUDIO_PROBE = """(function () {
  var a = Module.metroAudio;
  if (!a) return null;
  var decoded = 0;
  for (var k in a.buffers) if (a.buffers[k].decoded) decoded++;
  return {state: a.ctx.state, clips: Object.keys(a.buffers).length, decoded: decoded};
})()"""


def play(browser, url, metrics, timeout, shots=(), probes=None):
    """Opens `url`, takes the screenshots (seconds after the first frame, path), evaluates `probes`
    (name: expression) after them; returns the report and the page's stats."""
    browser.call("Emulation.setDeviceMetricsOverride", metrics)
    browser.navigate(url)
    if browser.wait_for("window.metroStats && window.metroStats.firstFrameMs !== null", 90) is None:
        raise BrowserError("no first frame within 90 s; console: " + " | ".join(browser.console[-5:]))
    started = time.time()
    for at, path in shots:
        browser.pump(max(0.0, at - (time.time() - started)))
        browser.screenshot(path)
    for name, expression in (probes or {}).items():
        browser.probed[name] = browser.evaluate(expression)
    text = browser.wait_for(REPORT_READY, timeout)
    if not text:
        raise BrowserError("no report within %d s; console: %s" % (timeout, " | ".join(browser.console[-5:])))
    return json.loads(text), browser.evaluate("window.metroStats")


def picture_facts(path):
    from PIL import Image
    img = Image.open(path).convert("RGB")
    colours = img.getcolors(maxcolors=1 << 20) or []
    total = img.width * img.height
    top = max(colours)[0] / total if colours else 1.0
    return len(colours), top, img.size


def autoplay_round(run, browser, base):
    shot = os.path.join(run.out, "station1-autoplay.png")
    metrics = {"width": 540, "height": 960, "deviceScaleFactor": 1, "mobile": True}
    browser.probed = {}
    report, stats = play(browser, page_url(base, scene="Station 1", autoplay=1, seconds=30, seed=1), metrics, 150,
                         shots=[(20, shot)], probes={"audio": AUDIO_PROBE})
    final = report["final"]
    run.check("autoplay boards passengers", final.get("scene") == "Station 1" and final.get("t", 0) >= 29.9 and
              final.get("boarded", 0) > 0,
              f"scene {final.get('scene')}, t {final.get('t', 0):.1f}, boarded {final.get('boarded')}, "
              f"throws {final.get('throws')}")
    colours, top, size = picture_facts(shot)
    run.check("screenshot shows the station", colours >= 200 and top < 0.6,
              f"{shot}: {size[0]}x{size[1]}, {colours} colours, commonest covers {top:.0%}")
    audio = browser.probed.get("audio") or {}
    run.check("sounds play through Web Audio", audio.get("state") == "running" and audio.get("decoded", 0) > 0,
              f"context {audio.get('state')}, {audio.get('decoded', 0)} of {audio.get('clips', 0)} clips decoded")
    frames = max(1, stats["frames"])
    run.figures.update({
        "first_frame_ms": round(stats["firstFrameMs"]),
        "frame_work_ms": round(stats["workMs"] / frames, 2),
        "frame_interval_ms": round(stats["intervalMs"] / frames, 2),
        "frames": stats["frames"],
    })
    return report


def reload_round(run, browser, base, first):
    metrics = {"width": 540, "height": 960, "deviceScaleFactor": 1, "mobile": True}
    report, _ = play(browser, page_url(base, scene="Station 1", seconds=3, seed=1), metrics, 60)
    before = first["samples"][1]["population"]
    after = report["samples"][1]["population"] if len(report["samples"]) > 1 else 0
    stored = report.get("prefs", {}).get("Satisfaction")
    run.check("progress survives a reload", stored is not None and after > before + 5,
              f"stored Satisfaction {stored}; crowd at 1 s: first visit {before}, after the reload {after}")


def colourful_cells(path, top=340, bottom=660, cell=12):
    """Cells (column, row) of `cell` drawn pixels with several strongly coloured pixels."""
    from PIL import Image
    img = Image.open(path).convert("RGB")
    counts = {}
    for y in range(top, bottom):
        for x in range(0, img.width, 2):
            r, g, b = img.getpixel((x, y))
            if max(r, g, b) - min(r, g, b) > 90:
                key = (x // cell, y // cell)
                counts[key] = counts.get(key, 0) + 1
    return {key for key, n in counts.items() if n >= 4}


def passengers_on_screen(path, scenery, cell=12):
    """Centres (in drawn pixels) of the colourful figures on the platform, between the track edge
    and the escalators' feet, leaving out what was there at the start (gates, signs)."""
    cells = [((cx + 0.5) * cell, (cy + 0.5) * cell) for cx, cy in colourful_cells(path) - scenery]
    figures = []
    for c in sorted(cells, key=lambda p: p[1]):
        if not any(abs(f[0] - c[0]) <= 16 and abs(f[1] - c[1]) <= 24 for f in figures):
            figures.append(c)
    return figures


def touch_round(run, browser, base):
    # A phone-sized page at 1.5 device pixels per CSS pixel: 360 x 640 CSS, 540 x 960 drawn.
    metrics = {"width": 360, "height": 640, "deviceScaleFactor": 1.5, "mobile": True}
    browser.call("Emulation.setDeviceMetricsOverride", metrics)
    browser.navigate(page_url(base, scene="Station 1", seconds=60, seed=3))
    if browser.wait_for("window.metroStats && window.metroStats.firstFrameMs !== null", 90) is None:
        raise BrowserError("touch round: no first frame")
    scale = 360 / 540  # drawn pixels of the 540 x 960 frame to CSS pixels
    # Like a player: look for people on the platform, sweep through them, lift, pull back, let go;
    # a few tries, as people walk on while the finger moves.
    before = os.path.join(run.out, "touch-before.png")
    browser.pump(0.5)
    browser.screenshot(before)
    scenery = colourful_cells(before)

    def glide(points, kind_first=None):
        """Moves the finger through `points` in steps of a few pixels, one step per frame or so."""
        x, y = points[0]
        if kind_first:
            browser.touch(kind_first, x * scale, y * scale)
        for tx, ty in points[1:]:
            steps = max(1, int(max(abs(tx - x), abs(ty - y)) / 6))
            for i in range(1, steps + 1):
                browser.touch("touchMove", (x + (tx - x) * i / steps) * scale, (y + (ty - y) * i / steps) * scale)
                browser.pump(0.016)
            x, y = tx, ty

    def look(finger=None):
        """People on the platform now, leaving out those hanging at the finger (already caught)."""
        browser.screenshot(before)
        found = passengers_on_screen(before, scenery)
        if finger:
            found = [f for f in found if (f[0] - finger[0]) ** 2 + (f[1] - finger[1]) ** 2 > 45 ** 2]
        return found

    def nearest(points, to):
        return min(points, key=lambda f: (f[0] - to[0]) ** 2 + (f[1] - to[1]) ** 2)

    seen = 0
    for attempt in range(6):
        figures = []
        for _ in range(10):
            browser.pump(0.5)
            figures = look()
            if figures:
                break
        seen = max(seen, len(figures))
        if not figures:
            continue
        # Press on someone just seen (people walk on while the finger moves), then chase the
        # nearest others for a moment, looking again before each stretch.
        finger = nearest(figures, (270, 520))
        finger = (finger[0], finger[1] + 8)  # the shoulders were found; the body is a little lower
        browser.touch("touchStart", finger[0] * scale, finger[1] * scale)
        for _ in range(8):
            others = look(finger)
            if not others:
                break
            target = nearest(others, finger)
            dx, dy = target[0] - finger[0], target[1] + 8 - finger[1]
            length = max(1.0, (dx * dx + dy * dy) ** 0.5)
            reach = min(length, 60.0)
            step_to = (finger[0] + dx * reach / length, finger[1] + dy * reach / length)
            glide([finger, step_to])
            finger = step_to
        # Carry the group towards the track, lift.
        glide([finger, (finger[0], 370)])
        browser.screenshot(os.path.join(run.out, f"touch-swept-{attempt + 1}.png"))
        browser.touch("touchEnd", 0, 0)
        browser.pump(1.0)
        # Aim: press on the near half of the platform below the group, pull back towards the
        # bottom of the screen, let go.
        x = min(max(finger[0], 100), 440)
        glide([(x, 605), (x, 820)], kind_first="touchStart")
        browser.screenshot(os.path.join(run.out, f"touch-aimed-{attempt + 1}.png"))
        browser.touch("touchEnd", 0, 0)
        browser.pump(1.5)
    text = browser.wait_for(REPORT_READY, 60)
    if not text:
        raise BrowserError("touch round: no report")
    report = json.loads(text)
    final = report["final"]
    groups = max(s.get("groupSize", 0) for s in report["samples"])
    run.check("a touch sweep and pull fling a group", final.get("flung", 0) > 0,
              f"up to {seen} people seen, largest group {groups}, throws {final.get('throws')}, "
              f"flung {final.get('flung')}, boarded {final.get('boarded')}")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--site", required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("--profile", help="browser profile to use (default: a fresh one)")
    parser.add_argument("--only", choices=("autoplay", "touch"), help="run one round only")
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)
    if not shutil.which("chromium"):
        print("web e2e: skipped: chromium is not installed")
        return 77
    run = Run(args.out)
    server = serve(args.site)
    base = f"http://127.0.0.1:{server.server_address[1]}/"
    profile = args.profile or tempfile.mkdtemp(prefix="metro-web-profile-")
    log = open(os.path.join(args.out, "console.log"), "w")
    try:
        for name, rounds in (("autoplay and reload", ("autoplay", "reload")), ("touch", ("touch",))):
            if args.only and args.only not in rounds:
                continue
            browser = Browser(profile, log=lambda line: log.write(line + "\n"))
            try:
                browser.open_page()
                first = None
                for r in rounds:
                    if r == "autoplay":
                        first = autoplay_round(run, browser, base)
                    elif r == "reload":
                        reload_round(run, browser, base, first)
                    else:
                        touch_round(run, browser, base)
            except (BrowserError, KeyError, ValueError) as e:
                run.check(name, False, str(e))
            finally:
                browser.close()
    finally:
        server.shutdown()
        log.close()
        if not args.profile:
            shutil.rmtree(profile, ignore_errors=True)
    with open(os.path.join(args.out, "figures.json"), "w") as f:
        json.dump(run.figures, f, indent=2)
    print("web figures: " + json.dumps(run.figures))
    print(f"web-e2e: {len(run.passed)} passed, {len(run.failed)} failed")
    return 1 if run.failed else 0


if __name__ == "__main__":
    sys.exit(main())
