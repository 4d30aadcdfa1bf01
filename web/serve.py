#!/usr/bin/env python3
"""Serves a static folder on 127.0.0.1: the web site (make web-serve) or, in the browser test, the
site and a content server. Replies are never cached, and may carry CORS headers so that a page on
another port can read them (a content server)."""
import argparse
import functools
import http.server
import os
import sys
import threading


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, ".wasm": "application/wasm",
                      ".js": "text/javascript", ".data": "application/octet-stream"}

    def __init__(self, *args, overlays=None, cors=False, **kwargs):
        self.overlays = overlays or {}
        self.cors = cors
        super().__init__(*args, **kwargs)

    def translate_path(self, path):
        # An overlay maps a URL folder ("/scripts/") onto other folders, the first holding the file.
        clean = path.split("?", 1)[0].split("#", 1)[0]
        for prefix, folders in self.overlays.items():
            if clean.startswith(prefix):
                name = os.path.basename(clean[len(prefix):]) or os.path.basename(prefix)
                found = [os.path.join(f, name) for f in folders if os.path.isfile(os.path.join(f, name))]
                return found[0] if found else os.path.join(folders[0], name)
        return super().translate_path(path)

    def end_headers(self):
        self.send_header("Cache-Control", "no-store")
        if self.cors:
            self.send_header("Access-Control-Allow-Origin", "*")
        super().end_headers()

    def log_message(self, format, *args):
        pass


def start(folder, port=0, overlays=None, cors=False):
    """Starts a server thread; returns the server (its port is server.server_address[1])."""
    handler = functools.partial(Handler, directory=folder, overlays=overlays, cors=cors)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", port), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("folder")
    parser.add_argument("--port", type=int, default=0, help="0 picks a free port")
    parser.add_argument("--cors", action="store_true")
    args = parser.parse_args()
    server = start(args.folder, args.port, cors=args.cors)
    print(f"serving {args.folder} on http://127.0.0.1:{server.server_address[1]}/ (Ctrl-C stops)", flush=True)
    try:
        threading.Event().wait()
    except KeyboardInterrupt:
        server.shutdown()
        return 0


if __name__ == "__main__":
    sys.exit(main())
