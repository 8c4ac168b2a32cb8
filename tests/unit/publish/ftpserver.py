"""Loopback FTP server (and optional HTTP server) for the publish tests.

Usage: ftpserver.py FTPROOT USER PASSWORD PORTFILE [HTTPROOT] [--max-cons N] [--without CMD,...] [--http-only]

Binds 127.0.0.1 only, on ports the system picks. When both servers listen, "FTPPORT HTTPPORT" is
written to PORTFILE (atomically), so the test never races for a port number. The HTTP server serves
HTTPROOT, which may be another folder than the FTP root. --max-cons limits the connections from one
address (the server answers 421 beyond it), --without removes commands (SIZE, MLST, ...) as older
servers lack them, --http-only runs the HTTP server alone (FTPPORT is then 0).
"""
import argparse
import functools
import http.server
import logging
import os
import threading

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("ftp_root")
    parser.add_argument("user")
    parser.add_argument("password")
    parser.add_argument("port_file")
    parser.add_argument("http_root", nargs="?")
    parser.add_argument("--max-cons", type=int, default=0)
    parser.add_argument("--without", default="")
    parser.add_argument("--http-only", action="store_true")
    args = parser.parse_args()
    logging.basicConfig(level=logging.WARNING)

    http_port = 0
    if args.http_root:
        httpd = http.server.ThreadingHTTPServer(
            ("127.0.0.1", 0), functools.partial(QuietHandler, directory=args.http_root))
        http_port = httpd.server_address[1]
        threading.Thread(target=httpd.serve_forever, daemon=not args.http_only).start()

    ftp = None
    if not args.http_only:
        authorizer = DummyAuthorizer()
        authorizer.add_user(args.user, args.password, args.ftp_root, perm="elradfmwMT")

        class Handler(FTPHandler):
            pass

        Handler.authorizer = authorizer
        # Rejected logins answer at once; the default pause would only slow the tests down.
        Handler.auth_failed_timeout = 0.05
        Handler.permit_foreign_addresses = False
        if args.max_cons:
            Handler.max_cons_per_ip = args.max_cons
        missing = {c.strip().upper() for c in args.without.split(",") if c.strip()}
        if missing:
            Handler.proto_cmds = {k: v for k, v in FTPHandler.proto_cmds.items() if k not in missing}
        ftp = FTPServer(("127.0.0.1", 0), Handler)

    tmp = args.port_file + ".tmp"
    with open(tmp, "w") as f:
        f.write("%d %d" % (ftp.socket.getsockname()[1] if ftp else 0, http_port))
    os.replace(tmp, args.port_file)
    if ftp:
        ftp.serve_forever(handle_exit=True)


if __name__ == "__main__":
    main()
