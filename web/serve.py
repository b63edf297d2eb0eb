#!/usr/bin/env python3
"""Serves the web build's folder (and, for tests, other folders under their own prefixes) over
HTTP with the types a browser needs for WebAssembly and the manifest.

    serve.py FOLDER PORT [PREFIX=FOLDER ...]
"""
import functools
import http.server
import os
import sys
import urllib.parse


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".webmanifest": "application/manifest+json",
        ".js": "text/javascript",
        ".data": "application/octet-stream",
    }
    mounts = {}

    def translate_path(self, path):
        clean = urllib.parse.urlsplit(path).path
        for prefix, folder in self.mounts.items():
            if clean.startswith(prefix + "/"):
                rest = urllib.parse.unquote(clean[len(prefix) + 1:])
                target = os.path.realpath(os.path.join(folder, rest))
                # Nothing outside the mounted folder, whatever the path says.
                if target.startswith(os.path.realpath(folder) + os.sep):
                    return target
                return os.path.join(folder, "\0missing")
        return super().translate_path(path)

    def end_headers(self):
        # The page and the service worker decide what is cached; the server asks for fresh
        # copies so a new build is seen at once.
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def log_message(self, *args):
        if os.environ.get("POUNCE_WEB_LOG"):
            super().log_message(*args)


def make_server(folder, port, mounts=None):
    Handler.mounts = dict(mounts or {})
    handler = functools.partial(Handler, directory=folder)
    return http.server.ThreadingHTTPServer(("", port), handler)


if __name__ == "__main__":
    folder, port = sys.argv[1], int(sys.argv[2])
    mounts = dict(arg.split("=", 1) for arg in sys.argv[3:])
    server = make_server(folder, port, mounts)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
