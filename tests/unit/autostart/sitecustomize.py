"""Loaded by the test FTP server when PYTHONPATH points here: with LADORA_FTP_CUT_AFTER=N the server
process ends abruptly once it has received N files, as a crash or a cut line would end it."""
import os

_limit = int(os.environ.get("LADORA_FTP_CUT_AFTER", "0") or 0)
if _limit > 0:
    from pyftpdlib.handlers import FTPHandler

    _received = [0]

    def _on_file_received(self, file):
        _received[0] += 1
        if _received[0] >= _limit:
            os._exit(9)

    FTPHandler.on_file_received = _on_file_received
