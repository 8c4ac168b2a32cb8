"""Loopback FTP server (and optional HTTP server) for the publish tests.

Usage: ftpserver.py FTPROOT USER PASSWORD PORTFILE [HTTPROOT]

Binds 127.0.0.1 only, on ports the system picks. When both servers listen, "FTPPORT HTTPPORT" is
written to PORTFILE (atomically), so the test never races for a port number. The HTTP server serves
HTTPROOT, which may be another folder than the FTP root.
"""
import functools
import http.server
import logging
import os
import sys
import threading

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


def main():
    ftp_root, user, password, port_file = sys.argv[1:5]
    http_root = sys.argv[5] if len(sys.argv) > 5 else None
    logging.basicConfig(level=logging.WARNING)

    authorizer = DummyAuthorizer()
    authorizer.add_user(user, password, ftp_root, perm="elradfmwMT")
    handler = FTPHandler
    handler.authorizer = authorizer
    # Rejected logins answer at once; the default pause would only slow the tests down.
    handler.auth_failed_timeout = 0.05
    handler.permit_foreign_addresses = False
    ftp = FTPServer(("127.0.0.1", 0), handler)

    http_port = 0
    if http_root:
        httpd = http.server.ThreadingHTTPServer(
            ("127.0.0.1", 0), functools.partial(QuietHandler, directory=http_root))
        http_port = httpd.server_address[1]
        threading.Thread(target=httpd.serve_forever, daemon=True).start()

    tmp = port_file + ".tmp"
    with open(tmp, "w") as f:
        f.write("%d %d" % (ftp.socket.getsockname()[1], http_port))
    os.replace(tmp, port_file)
    ftp.serve_forever(handle_exit=True)


if __name__ == "__main__":
    main()
