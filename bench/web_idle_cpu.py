#!/usr/bin/env python3
"""CPU the browser build takes on a still play screen (level 1 after a swipe), against a page that only
runs an empty animation-frame loop on a canvas of the same size, in the same headless Chromium and run:
all of the browser's processes, from /proc over the same time. The page steps the game only when input,
a timer or a change asks for it, and keeps the music fed in between.
Usage: web_idle_cpu.py SITE_DIR [SECONDS]"""
import os
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "web"))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "web", "test"))
import browser_test  # noqa: E402
import serve  # noqa: E402

LOOP_PAGE = """<!doctype html><title>reference</title><body style='background:#000'>
<canvas width=540 height=960></canvas><script>function tick() { requestAnimationFrame(tick); } tick();</script>"""
STILL_SCRIPT = "wait 6\nswipe up\nwait 600\nquit\n"


def process_tree_seconds(root):
    """User and system CPU seconds of `root` and every process below it."""
    children, seconds = {}, {}
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat") as stat:
                fields = stat.read().rsplit(")", 1)[1].split()
        except OSError:
            continue
        children.setdefault(int(fields[1]), []).append(int(entry))
        seconds[int(entry)] = (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")
    total, pending = 0.0, [root]
    while pending:
        pid = pending.pop()
        total += seconds.get(pid, 0.0)
        pending += children.get(pid, [])
    return total


def percent_of_a_core(browser, url, settle_seconds, seconds):
    browser.open(url)
    time.sleep(settle_seconds)
    cpu, wall = process_tree_seconds(browser.driver.pid), time.monotonic()
    time.sleep(seconds)
    return 100 * (process_tree_seconds(browser.driver.pid) - cpu) / (time.monotonic() - wall)


def main():
    site = sys.argv[1]
    seconds = float(sys.argv[2]) if len(sys.argv) > 2 else 10
    with tempfile.TemporaryDirectory(prefix="zorbly-web-idle-") as work:
        reference_folder, scripts = os.path.join(work, "reference"), os.path.join(work, "scripts")
        os.makedirs(reference_folder)
        os.makedirs(scripts)
        with open(os.path.join(reference_folder, "index.html"), "w") as page:
            page.write(LOOP_PAGE)
        with open(os.path.join(scripts, "still.txt"), "w") as script:
            script.write(STILL_SCRIPT)
        reference_server = serve.start(reference_folder)
        game_server = serve.start(site, overlays={"/scripts/": [scripts]})
        browser = browser_test.Browser(os.path.join(work, "profile"))
        try:
            reference = percent_of_a_core(browser, f"http://127.0.0.1:{reference_server.server_address[1]}/", 2,
                                          seconds)
            # The swipe comes 6 s in; the hearts of the first screen are gone with it.
            game = percent_of_a_core(
                browser, f"http://127.0.0.1:{game_server.server_address[1]}/index.html?script=still.txt", 14,
                seconds)
        finally:
            browser.close()
    print(f"empty animation-frame loop: {reference:.1f}% of one core [all browser processes, /proc, wall clock]")
    print(f"game, still play screen: {game:.1f}% of one core; {game - reference:.1f} points above the loop")
    return 0


if __name__ == "__main__":
    sys.exit(main())
