#!/usr/bin/env python3
"""A pyftpdlib server on 127.0.0.1 for the FTP upload tests.

Usage: ftpserver.py CONFIG.json

The configuration names the account ("user", "password": kept in a file, never on a command
line), the home folder ("home") and how the server behaves ("mode"):
  normal    every right of an account
  norename  no right to rename (RNFR is refused)
  drop      the server process ends as soon as the first bytes of an upload arrive
It prints "PORT n" once it listens and ends on SIGTERM or when its standard input closes.
"""
import json
import os
import sys
import threading

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import DTPHandler, FTPHandler
from pyftpdlib.servers import FTPServer


class DroppingDTPHandler(DTPHandler):
    def handle_read(self):
        os._exit(3)

    handle_read_event = handle_read


def make_handler(config):
    handler = FTPHandler
    perm = "elradfmw" if config["mode"] != "norename" else "elradmw"
    authorizer = DummyAuthorizer()
    authorizer.add_user(config["user"], config["password"], config["home"], perm=perm)
    handler.authorizer = authorizer
    handler.passive_ports = None
    if config["mode"] == "drop":
        handler.dtp_handler = DroppingDTPHandler
    return handler


def stop_on_stdin_eof():
    sys.stdin.buffer.read()
    os._exit(0)


def main():
    with open(sys.argv[1], encoding="utf-8") as f:
        config = json.load(f)
    server = FTPServer(("127.0.0.1", 0), make_handler(config))
    print("PORT %d" % server.socket.getsockname()[1], flush=True)
    threading.Thread(target=stop_on_stdin_eof, daemon=True).start()
    server.serve_forever()


if __name__ == "__main__":
    main()
