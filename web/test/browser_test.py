#!/usr/bin/env python3
"""The browser build in Debian's headless Chromium (driven through chromedriver's WebDriver API): the
site is served on loopback; play scripts solve the first three levels, a second page load resumes at
level 4 from the progress kept in the browser, a screenshot of the play screen is checked as a
picture and kept, a failing replay reports its line, and a content update from a loopback content
server changes a level.
Usage: browser_test.py SITE_DIR SHOT.png CONTENT_TOOL"""
import base64
import json
import os
import shutil
import socket
import struct
import subprocess
import sys
import tempfile
import time
import urllib.request
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.dirname(HERE))
import serve  # noqa: E402

SCRIPT_FOLDERS = [os.path.join(HERE, "scripts"), os.path.join(ROOT, "tests", "app", "scripts")]
CHROMIUM_FLAGS = ["--headless", "--disable-gpu", "--no-first-run", "--disable-background-networking",
                  "--disable-component-update", "--disable-sync", "--window-size=540,960",
                  "--autoplay-policy=no-user-gesture-required"]
SCRIPT_TIMEOUT = 180


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class Browser:
    """One Chromium session with a fresh profile, so the page's IndexedDB starts empty."""

    def __init__(self, profile):
        chromium = shutil.which("chromium") or shutil.which("chromium-browser")
        driver = shutil.which("chromedriver")
        if not chromium or not driver:
            raise SystemExit("browser test: chromium and chromedriver must be on PATH (scripts/setup-web.sh)")
        self.port = free_port()
        self.driver = subprocess.Popen([driver, f"--port={self.port}"], stdout=subprocess.DEVNULL,
                                       stderr=subprocess.DEVNULL)
        flags = CHROMIUM_FLAGS + [f"--user-data-dir={profile}"]
        if os.geteuid() == 0:
            flags.append("--no-sandbox")  # Chromium refuses to start its sandbox as root
        options = {"binary": chromium, "args": flags}
        deadline = time.time() + 30
        while True:
            try:
                reply = self.call("POST", "/session", {"capabilities": {"alwaysMatch": {
                    "browserName": "chrome", "goog:chromeOptions": options,
                    "goog:loggingPrefs": {"browser": "ALL"}}}})
                break
            except (ConnectionError, urllib.error.URLError):
                if time.time() > deadline:
                    raise
                time.sleep(0.2)
        self.session = reply["sessionId"]

    def call(self, method, path, body=None):
        data = json.dumps(body).encode() if body is not None else None
        request = urllib.request.Request(f"http://127.0.0.1:{self.port}{path}", data=data, method=method,
                                         headers={"Content-Type": "application/json"})
        with urllib.request.urlopen(request, timeout=120) as reply:
            return json.loads(reply.read()).get("value")

    def session_call(self, method, path, body=None):
        return self.call(method, f"/session/{self.session}{path}", body)

    def open(self, url):
        self.session_call("POST", "/url", {"url": url})

    def title(self):
        return self.session_call("GET", "/title")

    def screenshot(self):
        return base64.b64decode(self.session_call("GET", "/screenshot"))

    def console(self):
        try:
            return [entry["message"] for entry in self.session_call("POST", "/se/log", {"type": "browser"})]
        except urllib.error.HTTPError:
            return []

    def close(self):
        try:
            self.session_call("DELETE", "")
        finally:
            self.driver.terminate()
            self.driver.wait()


def run_script(browser, site_url, name):
    """Loads the page with ?script=NAME and returns the outcome line the page title shows."""
    browser.open(f"{site_url}index.html?script={name}")
    deadline = time.time() + SCRIPT_TIMEOUT
    while time.time() < deadline:
        title = browser.title()
        if title.startswith("zorbly: script"):
            return title
        time.sleep(0.5)
    return f"no outcome after {SCRIPT_TIMEOUT} s (title \"{browser.title()}\")"


def decode_png(data):
    """RGBA rows of an 8-bit RGB or RGBA PNG (what Chromium's screenshots are)."""
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
    pos, chunks, header = 8, [], None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            chunks.append(body)
        pos += 12 + length
    width, height, depth, colour = header[:4]
    assert depth == 8 and colour in (2, 6), f"unexpected PNG format {depth}/{colour}"
    channels = 4 if colour == 6 else 3
    raw = zlib.decompress(b"".join(chunks))
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            corner = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
        rows.append([tuple(line[x * channels:x * channels + 3]) for x in range(width)])
        previous = line
    return rows


def check_play_screen(png):
    """A drawn play screen: many colours (not a blank or single-colour canvas) and both balls (a
    strongly red and a strongly blue patch) on the board."""
    rows = decode_png(png)
    colours, red, blue = set(), 0, 0
    for y in range(0, len(rows), 2):
        for x in range(0, len(rows[y]), 2):
            r, g, b = rows[y][x]
            colours.add((r, g, b))
            red += r > 170 and g < 90 and b < 90
            blue += b > 170 and r < 90 and g < 150
    problems = []
    if len(colours) < 100:
        problems.append(f"only {len(colours)} colours: the canvas is blank")
    if red < 20 or blue < 20:
        problems.append(f"no board with both balls ({red} red and {blue} blue samples)")
    return problems


def prepare_content_server(folder, content_tool):
    """A content server copy whose first level is the shipped fourth level (LZMA-compressed, as a
    real server serves it)."""
    source = os.path.join(folder, "source")
    shutil.copytree(os.path.join(ROOT, "content", "[AssetsBundleSource]", "ConfigData"), source)
    levels = os.path.join(source, "Levels")
    shutil.copyfile(os.path.join(levels, "Level_4.txt"), os.path.join(levels, "Level_1.txt"))
    root, served = os.path.join(folder, "root"), os.path.join(folder, "served")
    os.makedirs(os.path.join(root, "AssetsBundle"))
    subprocess.run([content_tool, "pack", source, os.path.join(root, "AssetsBundle", "ConfigData.assetbundle")],
                   check=True, stdout=subprocess.DEVNULL)
    subprocess.run([content_tool, "manifest", root, "--compress", served], check=True, stdout=subprocess.DEVNULL)
    return served


def main():
    site, shot, content_tool = sys.argv[1:4]
    failures = []
    with tempfile.TemporaryDirectory(prefix="zorbly-web-") as work:
        content = serve.start(prepare_content_server(work, content_tool), cors=True)
        content_url = f"http://127.0.0.1:{content.server_address[1]}/"
        # The first browser plays the shipped levels offline; the second gets settings.json naming
        # the content server.
        offline_site = serve.start(site, overlays={"/scripts/": SCRIPT_FOLDERS})
        settings_folder = os.path.join(work, "settings")
        os.makedirs(settings_folder)
        with open(os.path.join(settings_folder, "settings.json"), "w") as f:
            json.dump({"contentServer": content_url}, f)
        updating_site = serve.start(site, overlays={"/scripts/": SCRIPT_FOLDERS,
                                                    "/settings.json": [settings_folder]})

        def expect(browser, site_server, name, what, wanted="zorbly: script passed"):
            outcome = run_script(browser, f"http://127.0.0.1:{site_server.server_address[1]}/", name)
            print(f"browser test: {what}: {outcome}", flush=True)
            if not outcome.startswith(wanted):
                failures.append(f"{what}: {outcome}")
                for line in browser.console()[-20:]:
                    print("    console: " + line)
            return outcome.startswith(wanted)

        browser = Browser(os.path.join(work, "profile-offline"))
        try:
            if expect(browser, offline_site, "first-three-levels.txt", "the first three levels"):
                if expect(browser, offline_site, "resume-at-level-4.txt", "a reload resumes at level 4"):
                    png = browser.screenshot()
                    problems = check_play_screen(png)
                    failures += [f"play screen screenshot: {p}" for p in problems]
                    if not problems:
                        os.makedirs(os.path.dirname(os.path.abspath(shot)), exist_ok=True)
                        with open(shot, "wb") as f:
                            f.write(png)
                        print(f"browser test: play screen screenshot kept in {shot}")
                    expect(browser, offline_site, "wrong-level.txt", "a failing replay names its line",
                           "zorbly: script failed at line 3: expect-level 9 does not hold: the stored level is 4")
        finally:
            browser.close()
        browser = Browser(os.path.join(work, "profile-update"))
        try:
            expect(browser, updating_site, "changed-first-level.txt", "a content update changes level 1")
        finally:
            browser.close()
    for failure in failures:
        print("browser test FAILED: " + failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
