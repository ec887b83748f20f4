#!/usr/bin/env python3
"""Drives a page of a headless Chromium over its DevTools protocol, for the desktop tests: a
minimal WebSocket client (RFC 6455, loopback, no extensions) and a few commands.

    devtools.py <user-data-dir> eval <url part> <expression>      prints the value as JSON
    devtools.py <user-data-dir> wait <url part> <expression> <s>  until the value is truthy (at most s)
    devtools.py <user-data-dir> shot <url part> <file.png>
    devtools.py <user-data-dir> open <url>                        a new page at that address

The browser is found through the DevToolsActivePort file it writes into its user-data folder
when started with --remote-debugging-port=0. Exit status 0 on success, 1 when the expression
stayed false, 2 on any other failure (message on stderr).
"""

import base64
import hashlib
import json
import os
import socket
import struct
import sys
import time
import urllib.request

GUID = "258EAFA5-E914-47DA-95CA-C5AB0DC85B11"
GUARD = 30  # seconds any one exchange may take


class DevToolsError(Exception):
    pass


class WebSocket:
    """Text messages over one client connection; pings answered, masking done."""

    def __init__(self, url):
        if not url.startswith("ws://"):
            raise DevToolsError("not a loopback WebSocket address: %s" % url)
        host_port, _, path = url[len("ws://"):].partition("/")
        host, _, port = host_port.partition(":")
        self.sock = socket.create_connection((host, int(port or 80)), timeout=GUARD)
        key = base64.b64encode(os.urandom(16)).decode()
        self.sock.sendall(("GET /%s HTTP/1.1\r\nHost: %s\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                           "Sec-WebSocket-Key: %s\r\nSec-WebSocket-Version: 13\r\n\r\n" % (path, host_port, key))
                          .encode())
        head = b""
        while b"\r\n\r\n" not in head:
            chunk = self.sock.recv(4096)
            if not chunk:
                raise DevToolsError("the browser closed the connection during the handshake")
            head += chunk
        head, _, self.buffer = head.partition(b"\r\n\r\n")
        lines = head.decode("latin-1").split("\r\n")
        if " 101 " not in lines[0] + " ":
            raise DevToolsError("handshake refused: %s" % lines[0])
        accept = base64.b64encode(hashlib.sha1((key + GUID).encode()).digest()).decode()
        headers = {k.strip().lower(): v.strip() for k, _, v in (line.partition(":") for line in lines[1:])}
        if headers.get("sec-websocket-accept") != accept:
            raise DevToolsError("handshake answered with a wrong key")

    def _read(self, count):
        while len(self.buffer) < count:
            chunk = self.sock.recv(65536)
            if not chunk:
                raise DevToolsError("the browser closed the connection")
            self.buffer += chunk
        data, self.buffer = self.buffer[:count], self.buffer[count:]
        return data

    def _send_frame(self, opcode, payload):
        mask = os.urandom(4)
        length = len(payload)
        if length < 126:
            head = struct.pack("!BB", 0x80 | opcode, 0x80 | length)
        elif length < 1 << 16:
            head = struct.pack("!BBH", 0x80 | opcode, 0x80 | 126, length)
        else:
            head = struct.pack("!BBQ", 0x80 | opcode, 0x80 | 127, length)
        masked = bytes(b ^ mask[i % 4] for i, b in enumerate(payload))
        self.sock.sendall(head + mask + masked)

    def send(self, text):
        self._send_frame(0x1, text.encode("utf-8"))

    def receive(self):
        message = b""
        while True:
            first, second = self._read(2)
            fin, opcode, length = first & 0x80, first & 0x0F, second & 0x7F
            if length == 126:
                length = struct.unpack("!H", self._read(2))[0]
            elif length == 127:
                length = struct.unpack("!Q", self._read(8))[0]
            mask = self._read(4) if second & 0x80 else None
            payload = self._read(length)
            if mask:
                payload = bytes(b ^ mask[i % 4] for i, b in enumerate(payload))
            if opcode == 0x9:
                self._send_frame(0xA, payload)
                continue
            if opcode == 0x8:
                raise DevToolsError("the browser closed the connection")
            if opcode in (0x0, 0x1, 0x2):
                message += payload
                if fin:
                    return message.decode("utf-8")

    def close(self):
        try:
            self._send_frame(0x8, b"")
        except OSError:
            pass
        self.sock.close()


def devtools_port(profile):
    try:
        with open(os.path.join(profile, "DevToolsActivePort")) as f:
            return int(f.readline())
    except (OSError, ValueError) as error:
        raise DevToolsError("no DevTools port in %s: %s" % (profile, error)) from None


def open_page(profile, url):
    request = urllib.request.Request("http://127.0.0.1:%d/json/new?%s" % (devtools_port(profile), url), method="PUT")
    with urllib.request.urlopen(request, timeout=GUARD) as reply:
        return json.loads(reply.read().decode("utf-8"))["id"]


class Page:
    """One page of the browser, found by a part of its address."""

    def __init__(self, profile, url_part):
        port = devtools_port(profile)
        with urllib.request.urlopen("http://127.0.0.1:%d/json/list" % port, timeout=GUARD) as reply:
            targets = json.loads(reply.read().decode("utf-8"))
        pages = [t for t in targets if t.get("type") == "page" and url_part in t.get("url", "")]
        if not pages:
            raise DevToolsError("no page at an address holding %r among %s" % (url_part, [t.get("url") for t in targets]))
        self.ws = WebSocket(pages[0]["webSocketDebuggerUrl"])
        self.next_id = 0

    def call(self, method, **params):
        self.next_id += 1
        self.ws.send(json.dumps({"id": self.next_id, "method": method, "params": params}))
        while True:
            reply = json.loads(self.ws.receive())
            if reply.get("id") == self.next_id:
                if "error" in reply:
                    raise DevToolsError("%s: %s" % (method, reply["error"]))
                return reply["result"]

    def evaluate(self, expression):
        result = self.call("Runtime.evaluate", expression=expression, returnByValue=True, awaitPromise=True)
        if "exceptionDetails" in result:
            details = result["exceptionDetails"]
            raise DevToolsError("the page threw: %s" % details.get("exception", {}).get("description", details))
        return result["result"].get("value")

    def close(self):
        self.ws.close()


def wait(profile, url_part, expression, seconds):
    """Evaluates until the value is truthy. A page still loading (no page yet, an element not
    there) counts as not yet; the last such error is told when the time is up."""
    end = time.monotonic() + seconds
    page, error = None, None
    try:
        while time.monotonic() < end:
            try:
                page = page or Page(profile, url_part)
                if page.evaluate(expression):
                    return 0
                error = None
            except (DevToolsError, OSError, ValueError) as failure:
                error = failure
                if page is not None and not isinstance(failure, DevToolsError):
                    page.close()
                    page = None
            time.sleep(0.1)
    finally:
        if page is not None:
            page.close()
    if error is not None:
        sys.stderr.write("devtools: %s\n" % error)
    return 1


def main(argv):
    if len(argv) < 4:
        sys.stderr.write(__doc__)
        return 2
    profile, command, url_part = argv[1:4]
    if command == "wait" and len(argv) == 6:
        return wait(profile, url_part, argv[4], float(argv[5]))
    try:
        if command == "open" and len(argv) == 4:
            print(open_page(profile, url_part))
            return 0
        page = Page(profile, url_part)
        try:
            if command == "eval" and len(argv) == 5:
                print(json.dumps(page.evaluate(argv[4]), ensure_ascii=False))
                return 0
            if command == "shot" and len(argv) == 5:
                data = page.call("Page.captureScreenshot", format="png")["data"]
                with open(argv[4], "wb") as f:
                    f.write(base64.b64decode(data))
                return 0
        finally:
            page.close()
    except (DevToolsError, OSError, ValueError) as error:
        sys.stderr.write("devtools: %s\n" % error)
        return 2
    sys.stderr.write(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
