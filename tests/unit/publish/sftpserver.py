"""Loopback SFTP server with password login for the publish tests.

Usage: sftpserver.py ROOT USER PASSWORD HOSTKEYFILE PORTFILE

Serves ROOT as "/" on 127.0.0.1, on a port the system picks, written to PORTFILE (atomically). The
host key is read from HOSTKEYFILE, or made and written there when the file does not exist yet, so a
test can keep a key across restarts or present another one.
"""
import asyncio
import os
import sys
import warnings

warnings.simplefilter("ignore")
import asyncssh  # noqa: E402


def main():
    root, user, password, key_file, port_file = sys.argv[1:6]

    class Server(asyncssh.SSHServer):
        def begin_auth(self, username):
            return True

        def password_auth_supported(self):
            return True

        def validate_password(self, username, pw):
            return username == user and pw == password

    class Sftp(asyncssh.SFTPServer):
        def __init__(self, chan):
            super().__init__(chan, chroot=root)

    if not os.path.exists(key_file):
        key = asyncssh.generate_private_key("ssh-ed25519")
        key.write_private_key(key_file)

    async def run():
        server = await asyncssh.create_server(
            Server, "127.0.0.1", 0, server_host_keys=[key_file], sftp_factory=Sftp)
        port = server.sockets[0].getsockname()[1]
        tmp = port_file + ".tmp"
        with open(tmp, "w") as f:
            f.write("%d" % port)
        os.replace(tmp, port_file)
        await asyncio.Event().wait()

    asyncio.run(run())


if __name__ == "__main__":
    main()
