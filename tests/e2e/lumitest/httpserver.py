"""A local HTTP server on 127.0.0.1 that records every request exactly as it
arrived and answers with canned replies.

The request line is split by hand (method first, version last, the target is
everything between), so a target with raw spaces or odd bytes is recorded
unchanged instead of being refused. Bytes are kept as Latin-1 text, one
character per byte.
"""
import http.client
import socketserver
import threading
import time
from dataclasses import dataclass, field
from urllib.parse import parse_qsl, urlsplit

from .poll import wait_until


@dataclass
class Request:
    method: str
    path: str            # raw path and query as sent, Latin-1 decoded
    version: str
    headers: http.client.HTTPMessage
    body: bytes = b""
    time: float = field(default_factory=time.monotonic)

    @property
    def route(self):
        """The path without the query."""
        return self.path.split("?", 1)[0]

    def query(self):
        """The query's keys and percent-decoded values (UTF-8), in order; an
        absent value reads as empty text."""
        return dict(parse_qsl(urlsplit(self.path).query, keep_blank_values=True))


@dataclass
class Reply:
    prefix: str
    status: int
    body: bytes
    delay: float
    headers: dict
    cut_after: int = None   # bytes of the body sent before the connection ends
    hang: float = 0         # seconds the connection is held open after them
    trickle: float = 0      # seconds between the body's bytes, sent one by one
    trickle_head: bool = False  # the status line and headers too


class _Handler(socketserver.StreamRequestHandler):
    timeout = 30

    def handle(self):
        server = self.server.owner
        line = self.rfile.readline(65537)
        if not line:
            return
        words = line.decode("latin-1").rstrip("\r\n").split(" ")
        if len(words) < 3 or not words[-1].startswith("HTTP/"):
            self.wfile.write(b"HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\n"
                             b"Connection: close\r\n\r\n")
            return
        headers = http.client.parse_headers(self.rfile)
        length = int(headers.get("Content-Length") or 0)
        body = self.rfile.read(length) if length else b""
        request = Request(words[0], " ".join(words[1:-1]), words[-1], headers, body)
        server._record(request)
        reply = server._reply_for(request.path)
        if reply.delay and server._stopping.wait(reply.delay):
            return
        head = [f"HTTP/1.1 {reply.status} {http.client.responses.get(reply.status, 'Status')}",
                f"Content-Length: {len(reply.body)}", "Connection: close"]
        head += [f"{k}: {v}" for k, v in reply.headers.items()]
        head = ("\r\n".join(head) + "\r\n\r\n").encode("latin-1")
        try:
            if not reply.trickle_head:
                self.wfile.write(head)
                head = b""
            if request.method != "HEAD" and reply.trickle:
                for byte in head + reply.body[:reply.cut_after]:
                    self.wfile.write(bytes([byte]))
                    self.wfile.flush()
                    if server._stopping.wait(reply.trickle):
                        return
            elif request.method != "HEAD":
                self.wfile.write(reply.body[:reply.cut_after])
            if reply.cut_after is not None and reply.hang:
                self.wfile.flush()
                server._stopping.wait(reply.hang)
        except OSError:
            pass  # the client gave up waiting


class _Server(socketserver.ThreadingTCPServer):
    daemon_threads = True
    block_on_close = False
    allow_reuse_address = True


class HttpServer:
    """Start with start(), stop with stop(); url is http://127.0.0.1:PORT.
    Without a matching reply the answer is 404 with an empty body."""

    def __init__(self):
        self._lock = threading.Lock()
        self._requests = []
        self._replies = []
        self._stopping = threading.Event()
        self._server = _Server(("127.0.0.1", 0), _Handler)
        self._server.owner = self
        self._thread = threading.Thread(target=self._server.serve_forever,
                                        kwargs={"poll_interval": 0.05}, daemon=True)
        self.port = self._server.server_address[1]
        self.url = f"http://127.0.0.1:{self.port}"

    def start(self):
        self._thread.start()
        return self

    def stop(self):
        self._stopping.set()
        self._server.shutdown()
        self._server.server_close()

    def reply(self, path_prefix, status=200, body=b"", delay=0, headers=None, cut_after=None, hang=0,
              trickle=0, trickle_head=False):
        """Answers requests whose raw path starts with path_prefix; the
        longest matching prefix wins, and a later reply replaces an earlier
        one for the same prefix. A str body is sent as UTF-8; delay (seconds)
        holds the answer back. cut_after sends only that many bytes of the
        body (its full length still announced), then holds the connection
        open for hang seconds and closes it. trickle sends the body a byte
        at a time, that many seconds apart, and with trickle_head its status
        line and headers before it."""
        if isinstance(body, str):
            body = body.encode("utf-8")
        with self._lock:
            self._replies = [r for r in self._replies if r.prefix != path_prefix]
            self._replies.append(Reply(path_prefix, status, body, delay, dict(headers or {}),
                                       cut_after, hang, trickle, trickle_head))

    def _reply_for(self, path):
        with self._lock:
            matching = [r for r in self._replies if path.startswith(r.prefix)]
        if not matching:
            return Reply("", 404, b"", 0, {})
        return max(matching, key=lambda r: len(r.prefix))

    def _record(self, request):
        with self._lock:
            self._requests.append(request)

    @property
    def requests(self):
        """A snapshot of the requests received so far, oldest first."""
        with self._lock:
            return list(self._requests)

    def requests_to(self, route):
        """Requests whose path without query equals route."""
        return [r for r in self.requests if r.route == route]

    def wait_for_requests(self, count=1, route=None, timeout=10):
        """Waits until at least count requests (to route, if given) arrived
        and returns them."""
        def arrived():
            found = self.requests if route is None else self.requests_to(route)
            return found if len(found) >= count else None
        return wait_until(arrived, timeout,
                          message=f"{count} request(s) to {route or 'any path'} at {self.url}")

    def __enter__(self):
        return self.start()

    def __exit__(self, *exc):
        self.stop()
