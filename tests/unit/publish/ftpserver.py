"""Loopback FTP server for the publish tests.

Usage: ftpserver.py ROOT PORT USER PASSWORD [PORTFILE]
Binds 127.0.0.1 only. With PORT 0 the system picks a free port; the chosen port is written to
PORTFILE (or printed) so the test can connect without racing for a port number.
"""
import os
import sys

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer


def main():
    root, port, user, password = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4]
    port_file = sys.argv[5] if len(sys.argv) > 5 else None
    authorizer = DummyAuthorizer()
    authorizer.add_user(user, password, root, perm="elradfmwMT")
    handler = FTPHandler
    handler.authorizer = authorizer
    handler.passive_ports = None
    handler.permit_foreign_addresses = False
    server = FTPServer(("127.0.0.1", port), handler)
    chosen = server.socket.getsockname()[1]
    if port_file:
        tmp = port_file + ".tmp"
        with open(tmp, "w") as f:
            f.write(str(chosen))
        os.replace(tmp, port_file)
    else:
        print(chosen, flush=True)
    server.serve_forever(handle_exit=True)


if __name__ == "__main__":
    main()
