"""Statistics servers that fail: a loopback port on which nothing listens
(connections are refused at once) and a blackhole, a socket that listens and
never accepts, so connections complete into its backlog and nothing ever
answers. Afterwards the blackhole tells what reached it."""
import socket
import time


def refused_port():
    """A loopback port that was free a moment ago, so nothing listens there."""
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


class Blackhole:
    """Use as a context manager; url is http://127.0.0.1:PORT."""

    BACKLOG = 16

    def __init__(self):
        self._socket = socket.socket()
        self._socket.bind(("127.0.0.1", 0))
        self._socket.listen(self.BACKLOG)
        self.port = self._socket.getsockname()[1]
        self.url = f"http://127.0.0.1:{self.port}"

    def received(self, wait=1.0):
        """Accepts, only now, the connections that queued up and returns the
        bytes each one sent (requests whose senders gave up are kept too)."""
        self._socket.settimeout(wait)
        sent = []
        while True:
            try:
                connection, _ = self._socket.accept()
            except (socket.timeout, BlockingIOError):
                return sent
            with connection:
                connection.settimeout(wait)
                data, deadline = b"", time.monotonic() + wait
                while b"\r\n\r\n" not in data and time.monotonic() < deadline:
                    try:
                        chunk = connection.recv(65536)
                    except (socket.timeout, ConnectionResetError):
                        break
                    if not chunk:
                        break
                    data += chunk
                sent.append(data)

    def close(self):
        self._socket.close()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()
