"""A TCP proxy on loopback that cuts connections, for tests of broken transfers.

Usage: cutproxy.py PORTFILE TARGETPORT [--ftp] [--cut control|data] [--nth K] [--after N]
                   [--how fin|rst] [--swallow] [--times M]

Listens on 127.0.0.1 (a port the system picks, written to PORTFILE atomically) and forwards every
connection to 127.0.0.1:TARGETPORT. With --ftp the passive replies (227, 229) of the server are
rewritten so the data connections run through the proxy too.

From the K-th connection of the chosen kind on ("control": the ones made to the proxy's port;
"data": the FTP data connections), a connection is cut once N bytes have passed it (both directions
counted); shorter ones pass whole. The side toward the server is closed with FIN (shutdown) or RST
(SO_LINGER 0). Without --swallow the client's side is closed the same way; with it the proxy goes on
reading and dropping what the client sends, so the client believes every byte arrived. After M cuts
(default 1) everything is forwarded untouched.
"""
import argparse
import os
import re
import socket
import struct
import threading

lock = threading.Lock()
state = {"control": 0, "data": 0, "cuts": 0}


def close(sock, how):
    try:
        if how == "rst":
            sock.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
        else:
            sock.shutdown(socket.SHUT_RDWR)
    except OSError:
        pass
    try:
        sock.close()
    except OSError:
        pass


class Link:
    """One client connection and its server connection."""

    def __init__(self, args, client, kind, target_port):
        self.args = args
        self.client = client
        self.kind = kind
        self.server = socket.create_connection(("127.0.0.1", target_port))
        self.passed = 0
        self.cut = False
        with lock:
            state[kind] += 1
            armed = args.cut == kind and state[kind] >= args.nth
        self.limit = args.after if armed else -1
        self.done = threading.Event()

    def count(self, n):
        """Bytes that may pass now; cuts the link once the limit is reached."""
        with lock:
            if self.cut:
                return 0
            if self.limit < 0:
                return n
            allowed = max(0, min(n, self.limit - self.passed))
            self.passed += allowed
            if self.passed >= self.limit:
                if state["cuts"] >= self.args.times:
                    self.limit = -1  # enough cuts: this one passes whole
                    return n
                state["cuts"] += 1
                self.cut = True
            return allowed

    def cut_now(self):
        close(self.server, self.args.how)
        if not self.args.swallow:
            close(self.client, self.args.how)

    def pump(self, src, dst, rewrite):
        buf = b""
        try:
            while True:
                data = src.recv(65536)
                if not data:
                    break
                if self.cut:
                    continue  # swallowing what the client still sends
                if rewrite:
                    buf += data
                    lines = buf.split(b"\n")
                    buf = lines.pop()
                    data = b"".join(rewrite(line + b"\n") for line in lines)
                    if not data:
                        continue
                allowed = self.count(len(data))
                if allowed:
                    dst.sendall(data[:allowed])
                if self.cut:
                    self.cut_now()
                    if not self.args.swallow or src is not self.client:
                        break
        except OSError:
            pass
        if not self.cut:
            try:
                dst.shutdown(socket.SHUT_WR)
            except OSError:
                pass
        self.done.set()

    def run(self, rewrite=None):
        t = threading.Thread(target=self.pump, args=(self.server, self.client, rewrite), daemon=True)
        t.start()
        self.pump(self.client, self.server, None)
        t.join()
        for s in (self.client, self.server):
            try:
                s.close()
            except OSError:
                pass


def data_listener(args, target_port):
    """A one-shot listener for one passive data connection; returns its port."""
    listener = socket.socket()
    listener.bind(("127.0.0.1", 0))
    listener.listen(1)

    def accept():
        listener.settimeout(60)
        try:
            client, _ = listener.accept()
        except OSError:
            return
        finally:
            listener.close()
        Link(args, client, "data", target_port).run()

    threading.Thread(target=accept, daemon=True).start()
    return listener.getsockname()[1]


EPSV = re.compile(rb"^229 (.*)\(\|\|\|(\d+)\|\)(.*)$", re.S)
PASV = re.compile(rb"^227 (.*?)(\d+),(\d+),(\d+),(\d+),(\d+),(\d+)(.*)$", re.S)


def rewrite_passive(args):
    def rewrite(line):
        m = EPSV.match(line)
        if m:
            port = data_listener(args, int(m.group(2)))
            return b"229 %s(|||%d|)%s" % (m.group(1), port, m.group(3))
        m = PASV.match(line)
        if m:
            port = data_listener(args, int(m.group(6)) * 256 + int(m.group(7)))
            return b"227 %s127,0,0,1,%d,%d%s" % (m.group(1), port // 256, port % 256, m.group(8))
        return line

    return rewrite


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("port_file")
    parser.add_argument("target_port", type=int)
    parser.add_argument("--ftp", action="store_true")
    parser.add_argument("--cut", choices=["control", "data", "none"], default="none")
    parser.add_argument("--nth", type=int, default=1)
    parser.add_argument("--after", type=int, default=0)
    parser.add_argument("--how", choices=["fin", "rst"], default="fin")
    parser.add_argument("--swallow", action="store_true")
    parser.add_argument("--times", type=int, default=1)
    args = parser.parse_args()

    listener = socket.socket()
    listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    listener.bind(("127.0.0.1", 0))
    listener.listen(16)
    tmp = args.port_file + ".tmp"
    with open(tmp, "w") as f:
        f.write("%d" % listener.getsockname()[1])
    os.replace(tmp, args.port_file)
    rewrite = rewrite_passive(args) if args.ftp else None
    while True:
        client, _ = listener.accept()
        try:
            link = Link(args, client, "control", args.target_port)
        except OSError:
            client.close()
            continue
        threading.Thread(target=link.run, args=(rewrite,), daemon=True).start()


if __name__ == "__main__":
    main()
