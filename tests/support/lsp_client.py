# SPDX-License-Identifier: MIT
"""A scripted client of tervox-check --lsp: frames messages, reads the
server's answers and notifications, and waits for the one it needs."""

import json
import os
import select
import subprocess


class Client:
    def __init__(self, program, args=("--lsp",), env=None):
        self.process = subprocess.Popen(
            [program, *args],
            stdin=subprocess.PIPE,
            stdout=subprocess.PIPE,
            env=env,
        )
        self.next_id = 0
        self.buffer = b""
        self.pending = []  # messages read while waiting for another

    def send_raw(self, data):
        self.process.stdin.write(data)
        self.process.stdin.flush()

    def send(self, message):
        body = json.dumps(message, ensure_ascii=False).encode("utf-8")
        self.send_raw(b"Content-Length: %d\r\n\r\n" % len(body) + body)

    def notify(self, method, params=None):
        message = {"jsonrpc": "2.0", "method": method}
        if params is not None:
            message["params"] = params
        self.send(message)

    def request(self, method, params=None):
        self.next_id += 1
        message = {"jsonrpc": "2.0", "id": self.next_id, "method": method}
        if params is not None:
            message["params"] = params
        self.send(message)
        return self.wait(lambda m: m.get("id") == self.next_id and "method" not in m)

    def read(self, timeout=10.0):
        """The next message from the server; raises on a silent server."""
        while True:
            end = self.buffer.find(b"\r\n\r\n")
            if end >= 0:
                header = self.buffer[:end].decode("ascii")
                length = int(header.split("Content-Length:")[1].split("\r\n")[0])
                if len(self.buffer) >= end + 4 + length:
                    body = self.buffer[end + 4 : end + 4 + length]
                    self.buffer = self.buffer[end + 4 + length :]
                    return json.loads(body)
            ready, _, _ = select.select([self.process.stdout], [], [], timeout)
            if not ready:
                raise TimeoutError("the server said nothing")
            chunk = os.read(self.process.stdout.fileno(), 1 << 16)
            if not chunk:
                raise EOFError("the server closed its output")
            self.buffer += chunk

    def wait(self, wanted, timeout=10.0):
        for k, message in enumerate(self.pending):
            if wanted(message):
                return self.pending.pop(k)
        while True:
            message = self.read(timeout)
            if wanted(message):
                return message
            self.pending.append(message)

    def diagnostics(self, uri, timeout=10.0):
        return self.wait(
            lambda m: m.get("method") == "textDocument/publishDiagnostics"
            and m["params"]["uri"] == uri,
            timeout,
        )["params"]

    def initialize(self, capabilities=None, options=None, locale=None):
        params = {"processId": None, "rootUri": None, "capabilities": capabilities or {}}
        if options is not None:
            params["initializationOptions"] = options
        if locale is not None:
            params["locale"] = locale
        answer = self.request("initialize", params)
        self.notify("initialized", {})
        return answer

    def close(self):
        """Shutdown and exit; returns the server's exit status."""
        self.request("shutdown")
        self.notify("exit")
        return self.process.wait(timeout=10)


def uri_of(path):
    from urllib.parse import quote

    return "file://" + quote(os.path.abspath(path))
