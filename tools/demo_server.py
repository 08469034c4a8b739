#!/usr/bin/env python3
"""A small receiving server for the demo and the tests, on the loopback only.

It accepts the program's two form posts, /import/index.php (the newest reading)
and /import/import.php (the import request), answers a short French page that
shows the decoded reading, and can record every request (path, headers, exact
body bytes) as JSON lines for the tests. It never shows the import access word.
"""
import argparse
import base64
import ctypes
import html
import json
import os
import signal
import ssl
import time
import urllib.parse
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

READING_FIELDS = [("da", "Date"), ("he", "Heure"), ("pr", "Pression"), ("t", "Temp\u00e9rature"),
                  ("hu", "Humidit\u00e9"), ("v", "Vitesse du vent"), ("di", "Direction"), ("pl", "Pluie")]


def page(title, body):
    text = ("<!DOCTYPE html><html lang=\"fr\"><head><meta charset=\"windows-1252\">"
            f"<title>{html.escape(title)}</title><style>body{{font-family:sans-serif;font-size:13px}}"
            "td{padding:1px 8px}</style></head>"
            f"<body><h3>{html.escape(title)}</h3>{body}</body></html>")
    return text.encode("cp1252", errors="xmlcharrefreplace")


def reading_page(fields, console_message):
    rows = "".join(f"<tr><td>{html.escape(label)}</td><td>{html.escape(fields.get(key, ''))}</td></tr>"
                   for key, label in READING_FIELDS)
    # A warning, then an error that it is done, which a test may let through.
    script = (f"<script>console.warn({json.dumps(console_message)}); console.error('fin')</script>"
              if console_message else "")
    return page("Relev\u00e9 re\u00e7u", f"<table>{rows}</table>{script}")


def import_page(fields):
    known = "oui" if fields.get("code") else "non"
    return page("Demande d'import re\u00e7ue", f"<p>Code d'acc\u00e8s fourni : {known}.</p>")


class Handler(BaseHTTPRequestHandler):
    server_version = "VentorelDemo/1"

    def log_message(self, *args):
        pass

    def do_GET(self):
        if self.path != "/favicon.ico":  # the browser's own, not the program's
            self.record(b"")
        self.answer(200, page("Serveur de d\u00e9monstration", "<p>En attente des relev\u00e9s.</p>"))

    def do_POST(self):
        length = int(self.headers.get("Content-Length") or 0)
        body = self.rfile.read(length)
        self.record(body)
        options = self.server.options
        if options.delay:
            time.sleep(options.delay)
        if options.stall:
            self.send_response(200)
            self.send_header("Content-Length", "100")
            self.end_headers()
            self.wfile.flush()
            time.sleep(3600)
        if options.redirect and not self.path.startswith("/moved"):
            self.send_response(options.redirect)
            self.send_header("Location", "/moved" + self.path)
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        fields = dict(urllib.parse.parse_qsl(body.decode("ascii", errors="replace"),
                                             keep_blank_values=True, encoding="cp1252"))
        if options.status != 200:
            self.answer(options.status, page("Erreur du serveur", "<p>R\u00e9essayez plus tard.</p>"))
        elif self.path.endswith("/import/import.php"):
            self.answer(200, import_page(fields))
        else:
            self.answer(200, reading_page(fields, options.console_message))

    def record(self, body):
        if not self.server.options.record:
            return
        entry = {"path": self.path, "headers": dict(self.headers.items()),
                 "body": base64.b64encode(body).decode("ascii"), "time": time.time()}
        with open(self.server.options.record, "a", encoding="utf-8") as out:
            out.write(json.dumps(entry) + "\n")

    def answer(self, status, content):
        if status == 204:
            content = b""  # "no content" has none
        self.send_response(status)
        self.send_header("Content-Type", "text/html; charset=windows-1252")
        self.send_header("Content-Length", str(len(content)))
        self.end_headers()
        self.wfile.write(content)


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--port", type=int, default=8080, help="0 picks a free port")
    parser.add_argument("--port-file", help="write the port listened on to this file")
    parser.add_argument("--record", help="append each request as a JSON line to this file")
    parser.add_argument("--status", type=int, default=200, help="answer the posts with this status")
    parser.add_argument("--delay", type=float, default=0, help="seconds to wait before answering a post")
    parser.add_argument("--stall", action="store_true",
                        help="send a post's status line and headers, then nothing more")
    parser.add_argument("--with-parent", action="store_true",
                        help="end when the process that started it ends, however it ends")
    parser.add_argument("--redirect", type=int, default=0, metavar="STATUS",
                        help="redirect each post once with this status (301, 307, ...)")
    parser.add_argument("--console-message",
                        help="a script in the reading's reply page warns this, then logs the error 'fin'")
    parser.add_argument("--certificate", help="serve https with this certificate (PEM)")
    parser.add_argument("--key", help="the certificate's private key (PEM)")
    options = parser.parse_args()
    if options.with_parent:
        PR_SET_PDEATHSIG = 1
        ctypes.CDLL(None, use_errno=True).prctl(PR_SET_PDEATHSIG, signal.SIGKILL)

    server = ThreadingHTTPServer(("127.0.0.1", options.port), Handler)
    if options.certificate:
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(options.certificate, options.key)
        server.socket = context.wrap_socket(server.socket, server_side=True)
    server.daemon_threads = True
    server.options = options
    if options.port_file:
        with open(options.port_file + ".tmp", "w") as out:
            out.write(str(server.server_address[1]))
        os.replace(options.port_file + ".tmp", options.port_file)
    server.serve_forever()


if __name__ == "__main__":
    main()
