#!/usr/bin/env python3
"""Frame rate of the browser build in headless Chromium, as a ratio to the same browser's rate on an
empty page measured in the same run: the animation frames a second while the game replays the first
levels (balls sliding, levels changing), median of repetitions. A ratio near 1 means the game's
frames fit the browser's frame budget.
Usage: web_frame_rate.py SITE_DIR [REPETITIONS]"""
import os
import statistics
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "web"))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "web", "test"))
import browser_test  # noqa: E402
import serve  # noqa: E402

MEASURE_MS = 8000
COUNT_FRAMES = """const done = arguments[arguments.length - 1], until = performance.now() + arguments[0];
let frames = 0; const start = performance.now();
function tick() {
  frames++;
  if (performance.now() < until) requestAnimationFrame(tick);
  else done(frames * 1000 / (performance.now() - start));
}
requestAnimationFrame(tick);"""


def frames_per_second(browser, url, settle_seconds):
    browser.open(url)
    time.sleep(settle_seconds)
    return browser.session_call("POST", "/execute/async", {"script": COUNT_FRAMES, "args": [MEASURE_MS]})


def main():
    site = sys.argv[1]
    repetitions = int(sys.argv[2]) if len(sys.argv) > 2 else 3
    with tempfile.TemporaryDirectory(prefix="zorbly-web-bench-") as work:
        empty = os.path.join(work, "empty")
        os.makedirs(empty)
        with open(os.path.join(empty, "index.html"), "w") as page:
            page.write("<!doctype html><title>reference</title><body style='background:#000'></body>")
        reference_server = serve.start(empty)
        game_server = serve.start(site, overlays={"/scripts/": browser_test.SCRIPT_FOLDERS})
        browser = browser_test.Browser(os.path.join(work, "profile"))
        try:
            reference, game = [], []
            for _ in range(repetitions):
                reference.append(frames_per_second(
                    browser, f"http://127.0.0.1:{reference_server.server_address[1]}/", 1))
                # The replay's first swipe comes 5 s in; the window covers swipes and a level change.
                game.append(frames_per_second(
                    browser, f"http://127.0.0.1:{game_server.server_address[1]}/index.html"
                    "?script=first-three-levels.txt", 4.5))
        finally:
            browser.close()
    reference_median, game_median = statistics.median(reference), statistics.median(game)
    print(f"empty page: {reference_median:.1f} frames/s (median of {repetitions})")
    print(f"game replaying levels: {game_median:.1f} frames/s (median of {repetitions})")
    print(f"ratio game / empty page: {game_median / reference_median:.3f}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
