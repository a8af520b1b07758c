"""A small FTP server on 127.0.0.1 for the transfer tests.

Usage: ftp_server.py USER:PASSWORD:HOME [USER:PASSWORD:HOME ...]

Prints the port it listens on, then serves until its standard input closes
(so it never outlives the test that started it). A user named "truncate"
gets only the first half of any file it downloads, then the transfer aborts.
"""

import logging
import os
import sys
import threading

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer


class HalfThenFail:
    """Sends the first half of the bytes, then fails as a broken disk would."""

    def __init__(self, data):
        self.data = data
        self.sent = False

    def more(self):
        if not self.sent:
            self.sent = True
            return self.data[: len(self.data) // 2]
        raise OSError(5, "Input/output error")


class Handler(FTPHandler):
    def ftp_RETR(self, file):
        if self.username != "truncate":
            return super().ftp_RETR(file)
        with open(file, "rb") as source:
            data = source.read().replace(b"\n", b"\r\n")
        self.push_dtp_data(HalfThenFail(data), isproducer=True, cmd="RETR")


def main():
    authorizer = DummyAuthorizer()
    for spec in sys.argv[1:]:
        user, password, home = spec.split(":", 2)
        authorizer.add_user(user, password, home, perm="elradfmwMT")
    Handler.authorizer = authorizer
    Handler.banner = "Corvale test server ready."
    server = FTPServer(("127.0.0.1", 0), Handler)
    print(server.address[1], flush=True)

    def watch_stdin():
        sys.stdin.read()
        server.close_all()
        os._exit(0)

    threading.Thread(target=watch_stdin, daemon=True).start()
    logging.basicConfig(level=logging.WARNING)
    server.serve_forever(timeout=0.2)


if __name__ == "__main__":
    main()
