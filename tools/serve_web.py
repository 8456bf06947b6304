#!/usr/bin/python3
"""Serves a directory of web pages as a good static host does: each file
with its MIME type (application/wasm, so that the browser compiles the
WebAssembly while it downloads; application/manifest+json for a web app
manifest), gzipped when the browser accepts it and it is worth it, with a
validator so that a browser's cached copy is checked rather than fetched
again.

    tools/serve_web.py DIR [--port 8000] [--bind 127.0.0.1]

./run web serves the game's page with it; the browser tests serve their
pages with its handler.
"""
import argparse
import functools
import gzip
import http.server
import os
import sys
import threading

TYPES = {
    ".wasm": "application/wasm",
    ".webmanifest": "application/manifest+json",
    ".js": "text/javascript",
    ".html": "text/html; charset=utf-8",
    ".png": "image/png",
    ".data": "application/octet-stream",
}
# Already compressed, or too small to gain from it.
NOT_GZIPPED = {".png"}
SMALLEST_GZIPPED = 1024


class Handler(http.server.SimpleHTTPRequestHandler):
    """GET and HEAD of the directory's files, gzipped where accepted."""

    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, **TYPES}
    # Every response says how its content may be cached: "no-cache" (check
    # each time, with the validator) for a host, "no-store" for tests.
    cache_control = "no-cache"
    quiet = False
    # (path, mtime, size) -> gzipped bytes, shared by the server's threads.
    gzipped = {}
    lock = threading.Lock()

    def end_headers(self):
        self.send_header("Cache-Control", self.cache_control)
        super().end_headers()

    def send_head(self):
        path = self.translate_path(self.path)
        extension = os.path.splitext(path)[1]
        accepts = "gzip" in self.headers.get("Accept-Encoding", "")
        if os.path.isdir(path) or not os.path.isfile(path) or not accepts or extension in NOT_GZIPPED:
            return super().send_head()
        stat = os.stat(path)
        if stat.st_size < SMALLEST_GZIPPED:
            return super().send_head()
        tag = f'"{stat.st_mtime_ns:x}-{stat.st_size:x}-gz"'
        modified = self.date_time_string(int(stat.st_mtime))
        if self.headers.get("If-None-Match") == tag or (
                "If-None-Match" not in self.headers and self.headers.get("If-Modified-Since") == modified):
            self.send_response(304)
            self.send_header("ETag", tag)
            self.send_header("Last-Modified", modified)
            self.end_headers()
            return None
        key = (path, stat.st_mtime_ns, stat.st_size)
        with self.lock:
            body = self.gzipped.get(key)
        if body is None:
            with open(path, "rb") as f:
                body = gzip.compress(f.read(), compresslevel=9, mtime=0)
            with self.lock:
                self.gzipped[key] = body
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(path))
        self.send_header("Content-Encoding", "gzip")
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Vary", "Accept-Encoding")
        self.send_header("ETag", tag)
        self.send_header("Last-Modified", modified)
        self.end_headers()
        return _Bytes(body)

    def log_message(self, *args):
        if not self.quiet:
            super().log_message(*args)


class _Bytes:
    """What copyfile reads a gzipped body from."""

    def __init__(self, body):
        self.body = body

    def read(self, size=-1):
        body, self.body = (self.body, b"") if size < 0 else (self.body[:size], self.body[size:])
        return body

    def close(self):
        pass


def server(directory, bind="127.0.0.1", port=0, handler=Handler):
    """A threading HTTP server of `directory` (port 0: one the system picks)."""
    return http.server.ThreadingHTTPServer((bind, port), functools.partial(handler, directory=directory))


def main():
    parser = argparse.ArgumentParser(description="Serves a directory of web pages.")
    parser.add_argument("directory")
    parser.add_argument("--port", type=int, default=8000)
    parser.add_argument("--bind", default="127.0.0.1")
    args = parser.parse_args()
    httpd = server(os.path.abspath(args.directory), args.bind, args.port)
    print(f"Serving {args.directory} at http://{args.bind}:{httpd.server_address[1]}/ (Ctrl+C stops)",
          flush=True)
    try:
        httpd.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
