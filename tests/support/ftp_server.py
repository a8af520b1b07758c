"""A throw-away FTP server on 127.0.0.1 for tests and benchmarks.

Usage: ftp_server.py USER:PASSWORD:HOME [USER:PASSWORD:HOME ...]

Each user logs in with its password into its own home folder. Listens on a
free port, prints the port on the first line and serves until its standard
input closes (so it never outlives its parent).

Some user names behave apart, for tests of failures: "truncate" gets only the
first half of any file it downloads, then the transfer aborts; "reader" may
only list and download; "flood" gets a listing of 17 MiB, more than any
client should hold; "badcode" has every change of folder answered first
with a reply whose code begins with 0, then with the usual one; "quota" has
an upload refused once 64 KiB of it have come: the data connection is
dropped, and "552 Quota exceeded" follows a moment later; "hangup" has the
control connection closed under any upload, listing or deletion. A user
named "mute" + a verb + an optional count N (1 when left out), such as
"muteCWD" or "muteRNTO2", has the N-th command of that verb, counted over all
its sessions, carried out but never answered: its preliminary reply goes
out, its final one does not, and every later command is answered as usual.
Other faults are scripted the same way, several joined by "-" in one name
("refuseRNTO2-closeRNTO3"):
  refuse  not carried out, answered "550 Refused on purpose.";
  close   carried out, then the connection is closed instead of answered;
  late    carried out, answered LATE_SECONDS later (after the client's
          timeout in the tests);
  slow    neither carried out nor answered until the user's next listing has
          been sent (on any session; the work is done before that listing's
          final reply), or LATE_SECONDS have passed: the work is done after
          the client has looked, and a session the client left does it all
          the same.
"""
import logging
import os
import re
import sys
import threading

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import DTPHandler, FTPHandler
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


class Flood:
    """A listing of 17 MiB of well-formed lines."""

    LINE = b"-rw-r--r--   1 owner    group        1024 Jan 01 00:00 " + b"f" * 64 + b"\r\n"

    def __init__(self):
        self.left = 17 << 20

    def more(self):
        if self.left <= 0:
            return b""
        chunk = self.LINE * 512
        self.left -= len(chunk)
        return chunk


QUOTA_BYTES = 64 * 1024


class QuotaDTPHandler(DTPHandler):
    """Refuses what a "quota" user uploads past QUOTA_BYTES, as a server
    whose disk quota runs out does: the data connection goes first, with
    unread bytes (so the client gets a reset), and the reply a little later."""

    def handle_read(self):
        super().handle_read()
        if (self.cmd_channel.username == "quota" and self.receive and not self._closed
                and self.tot_bytes_received > QUOTA_BYTES):
            self._resp = None
            command = self.cmd_channel
            self.close()
            command.ioloop.call_later(0.1, command.respond, "552 Quota exceeded")

    handle_read_event = handle_read


# Scripted faults: (kind, verb, count) for each part of a user name.
FAULT_PART = re.compile(r"(mute|refuse|close|late|slow)([A-Z]+?)(\d*)$")
LATE_SECONDS = 3


def faults_of(username):
    faults = []
    for part in username.split("-"):
        match = FAULT_PART.match(part)
        if not match:
            return []
        faults.append((match.group(1), match.group(2), int(match.group(3) or 1)))
    return faults


class Handler(FTPHandler):
    dtp_handler = QuotaDTPHandler

    banner = "ready"
    auth_failed_timeout = 0
    # Commands of each verb a scripted user has sent, over all its sessions.
    fault_counts = {}
    # Work of "slow" commands still to do, by user name.
    slow_work = {}
    # The fault of the command being handled, and that command's verb.
    fault = None
    command = None
    # The file system of a session the client left, while late work uses it.
    left_fs = None

    def pre_process_command(self, line, cmd, arg):
        self.fault = None
        self.command = cmd
        faults = faults_of(self.username) if self.authenticated else []
        if any(verb == cmd for _, verb, _ in faults):
            key = (self.username, cmd)
            Handler.fault_counts[key] = Handler.fault_counts.get(key, 0) + 1
        for kind, verb, count in faults:
            if cmd != verb or Handler.fault_counts[(self.username, cmd)] != count:
                continue
            if kind == "refuse":
                self.respond("550 Refused on purpose.")
                return None
            if kind == "slow":
                self.left_fs = self.fs
                work = lambda: self.do_late(line, cmd, arg)
                Handler.slow_work.setdefault(self.username, []).append(work)
                self.ioloop.call_later(LATE_SECONDS, self.run_slow_work, self.username, work)
                return None
            self.fault = kind
            break
        return super().pre_process_command(line, cmd, arg)

    @staticmethod
    def run_slow_work(username, only=None):
        pending = Handler.slow_work.get(username, [])
        for work in list(pending):
            if only is None or work is only:
                pending.remove(work)
                work()

    def do_late(self, line, cmd, arg):
        if self._closed:
            self.fs = self.left_fs
        try:
            FTPHandler.pre_process_command(self, line, cmd, arg)
        finally:
            if self._closed:
                self.fs = None

    def process_command(self, cmd, *args, **kwargs):
        if self._closed and self.fs is not None:
            # Late work of a session the client has left.
            return getattr(self, "ftp_" + cmd)(*args, **kwargs)
        return super().process_command(cmd, *args, **kwargs)

    def respond(self, resp, *args, **kwargs):
        if self._closed:
            return None
        if self.fault and not resp.startswith("1"):
            fault, self.fault = self.fault, None
            if fault == "close":
                self.close()
                return None
            if fault == "late":
                self.ioloop.call_later(LATE_SECONDS, self.respond, resp)
                return None
            if fault == "mute":
                return None
        if self.command == "LIST" and resp.startswith("2"):
            # The listing has gone out: the work is done before its last
            # word, so the client cannot end before the work has been done.
            self.run_slow_work(self.username)
        return super().respond(resp, *args, **kwargs)

    def ftp_RETR(self, file):
        if self.username != "truncate":
            return super().ftp_RETR(file)
        with open(file, "rb") as source:
            data = source.read().replace(b"\n", b"\r\n")
        self.push_dtp_data(HalfThenFail(data), isproducer=True, cmd="RETR")

    def ftp_LIST(self, path):
        if self.username == "flood":
            self.push_dtp_data(Flood(), isproducer=True, cmd="LIST")
            return path
        return self.hang_up_on("ftp_LIST", path)

    def ftp_CWD(self, path):
        if self.username == "badcode":
            self.respond("050 Changing folder")
        return super().ftp_CWD(path)

    def hang_up_on(self, command, *args):
        if self.username == "hangup":
            self.close()
            return None
        return getattr(super(), command)(*args)

    def ftp_STOR(self, file, mode="w"):
        return self.hang_up_on("ftp_STOR", file, mode)

    def ftp_DELE(self, path):
        return self.hang_up_on("ftp_DELE", path)


def main():
    logging.basicConfig(level=logging.CRITICAL)
    authorizer = DummyAuthorizer()
    for entry in sys.argv[1:]:
        user, password, home = entry.split(":", 2)
        authorizer.add_user(user, password, home, perm="elr" if user == "reader" else "elradfmwMT")
    Handler.authorizer = authorizer
    server = FTPServer(("127.0.0.1", 0), Handler)
    print(server.socket.getsockname()[1], flush=True)

    def watch_parent():
        sys.stdin.read()
        os._exit(0)

    threading.Thread(target=watch_parent, daemon=True).start()
    server.serve_forever()


if __name__ == "__main__":
    main()
