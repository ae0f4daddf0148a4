#!/usr/bin/env python3
"""Reference news service for tests and demos of libsignalis.

Serves on 127.0.0.1 (HTTP, or HTTPS with --cert/--key):
  GET  /urllist.host.json   the endpoint-list document
  POST /api/licensecontrol  session events, news checks, view events
  POST /api/sendmessage     users' update requests and questions
Every request is appended to the --record file as one JSON line
({"method", "path", "content_type", "body"}). Any other path answers 404.

Behaviour comes from the --control JSON file, read afresh for every request:
  {"list": "ok" | "capitals" | "empty" | "broken" | "null" | "error",
   "baseurl_suffix": "",             appended to the base address in the list
   "reply": {...},                   the reply object for "ok" answers
   "released": ["gate", ...],        gates that held requests may pass
   "rules": [{"match": "text in the body", "mode": "ok" | "error" | "empty" | "broken",
              "status": 500, "delay": 1.5, "hold": "gate", "reply": {...}}]}
The first rule whose "match" occurs in the body (or that has no "match") applies; without
one the answer is "ok". "hold" keeps the answer back until the gate is listed in "released"
(at most 60 seconds).

Prints "READY <port>" on stdout once it listens. Stops on SIGTERM or SIGINT, and with
--stop-on-stdin-eof also when its stdin closes.
"""

import argparse
import json
import os
import signal
import ssl
import sys
import threading
import time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

LIST_PATH = "/urllist.host.json"
ENDPOINTS = ("/api/licensecontrol", "/api/sendmessage")

DEFAULT_REPLY = {
    "user_data": {"vpnStatusParam": "", "hardNews": "", "timerInterval": 60},
    "update_info": {"Id": 3, "version": "3.81.6.0", "text": "<p>Новая версия</p>",
                    "url": "https://example.invalid/update"},
    "general_info": [
        {"Id": 12, "grp": 0, "title": "Новый каталог фурнитуры", "text": "<b>Каталог</b> обновлён",
         "url": "https://example.invalid/news/12", "createAt": "2024-05-02T09:30:00.000Z"},
        {"Id": 11, "grp": 0, "title": "Праздничный график", "text": "Работаем без выходных",
         "url": "", "createAt": "2024-04-28T12:00:00.000Z"},
    ],
    "personal_info": [
        {"Id": 5, "grp": 1, "title": "Продление лицензии", "text": "Срок лицензии истекает",
         "url": "", "createAt": "2024-05-01T08:00:00.000Z"},
    ],
    "init_event": 0,
}


class Service:
    def __init__(self, control_file, record_file, scheme):
        self.control_file = control_file
        self.record_file = record_file
        self.scheme = scheme
        self.port = 0
        self.record_lock = threading.Lock()

    def control(self):
        if not self.control_file or not os.path.exists(self.control_file):
            return {}
        try:
            with open(self.control_file, encoding="utf-8") as f:
                return json.load(f)
        except (OSError, ValueError):
            return {}

    def record(self, method, path, content_type, body):
        if not self.record_file:
            return
        line = json.dumps({"method": method, "path": path, "content_type": content_type,
                           "body": body}, ensure_ascii=False)
        with self.record_lock, open(self.record_file, "a", encoding="utf-8") as f:
            f.write(line + "\n")

    def base_url(self, control):
        return "%s://127.0.0.1:%d/api%s" % (self.scheme, self.port,
                                             control.get("baseurl_suffix", ""))

    def wait_for_gate(self, gate):
        deadline = time.monotonic() + 60
        while time.monotonic() < deadline:
            if gate in self.control().get("released", []):
                return
            time.sleep(0.05)


def make_handler(service):
    class Handler(BaseHTTPRequestHandler):
        def log_message(self, fmt, *args):
            pass

        def answer(self, status, body=b"", content_type="application/json; charset=utf-8"):
            try:
                self.send_response(status)
                self.send_header("Content-Type", content_type)
                self.send_header("Content-Length", str(len(body)))
                self.end_headers()
                self.wfile.write(body)
            except (BrokenPipeError, ConnectionResetError, ssl.SSLError):
                pass  # the client gave up waiting

        def do_GET(self):
            control = service.control()
            service.record("GET", self.path, self.headers.get("Content-Type", ""), "")
            if self.path != LIST_PATH:
                return self.answer(404, b"Not found", "text/plain")
            mode = control.get("list", "ok")
            base = service.base_url(control)
            if mode == "ok":
                doc = {"baseurl": base, "licensecontrol": "licensecontrol",
                       "sendmessage": "sendmessage", "comment": "ignored member"}
                return self.answer(200, json.dumps(doc).encode())
            if mode == "capitals":
                doc = {"BaseURL": base, "LicenseControl": "licensecontrol",
                       "SendMessage": "sendmessage"}
                return self.answer(200, json.dumps(doc).encode())
            if mode == "empty":
                return self.answer(200)
            if mode == "null":
                return self.answer(200, b"null")
            if mode == "broken":
                return self.answer(200, b"{\"baseurl\": ")
            return self.answer(500, b"Internal error", "text/plain")

        def do_POST(self):
            control = service.control()
            length = int(self.headers.get("Content-Length", "0"))
            raw = self.rfile.read(length)
            body = raw.decode("utf-8", errors="replace")
            service.record("POST", self.path, self.headers.get("Content-Type", ""), body)
            if self.path not in ENDPOINTS:
                return self.answer(404, b"Not found", "text/plain")
            rule = next((r for r in control.get("rules", [])
                         if "match" not in r or r["match"] in body), {})
            if "hold" in rule:
                service.wait_for_gate(rule["hold"])
            if rule.get("delay"):
                time.sleep(float(rule["delay"]))
            mode = rule.get("mode", "ok")
            if mode == "error":
                return self.answer(int(rule.get("status", 500)), b"Internal error", "text/plain")
            if mode == "empty":
                return self.answer(200)
            if mode == "broken":
                return self.answer(200, b"{\"user_data\": {\"hardNews\": ")
            reply = rule.get("reply", control.get("reply", DEFAULT_REPLY))
            return self.answer(200, json.dumps(reply, ensure_ascii=False).encode("utf-8"))

    return Handler


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--port", type=int, default=0, help="0 picks a free port")
    parser.add_argument("--cert", help="PEM certificate: serve HTTPS")
    parser.add_argument("--key", help="PEM private key of --cert")
    parser.add_argument("--control", help="JSON file steering the answers")
    parser.add_argument("--record", help="file that receives one JSON line per request")
    parser.add_argument("--stop-on-stdin-eof", action="store_true",
                        help="stop when stdin closes (the starting process has ended)")
    args = parser.parse_args()

    service = Service(args.control, args.record, "https" if args.cert else "http")
    server = ThreadingHTTPServer(("127.0.0.1", args.port), make_handler(service))
    server.daemon_threads = True
    if args.cert:
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(args.cert, args.key)
        server.socket = context.wrap_socket(server.socket, server_side=True)
    service.port = server.server_address[1]

    def stop(_signum, _frame):
        threading.Thread(target=server.shutdown, daemon=True).start()

    signal.signal(signal.SIGTERM, stop)
    signal.signal(signal.SIGINT, stop)
    if args.stop_on_stdin_eof:
        def watch_stdin():
            while os.read(0, 4096):  # raw reads: no buffer lock held at exit
                pass
            server.shutdown()

        threading.Thread(target=watch_stdin, daemon=True).start()
    print("READY %d" % service.port, flush=True)
    server.serve_forever(poll_interval=0.1)
    server.server_close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
