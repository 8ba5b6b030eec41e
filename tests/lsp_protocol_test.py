# SPDX-License-Identifier: MIT
"""tervox-check --lsp driven by a scripted client: every request and
notification the server announces, positions in Shift_JIS, UTF-8 and a file
valid in neither, the settings, and the malformed messages.

Usage: lsp_protocol_test.py TERVOX-CHECK HULLS-FOLDER"""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "support"))
from lsp_client import Client, uri_of  # noqa: E402

PROGRAM = None
HULLS = None


def mistaken_lines():
    with open(os.path.join(HULLS, "mistaken", "kg-point-one-place-right.dat"), "rb") as file:
        return file.read().split(b"\n")


def write(folder, lines, name="tervox.dat"):
    path = os.path.join(folder, name)
    with open(path, "wb") as file:
        file.write(b"\n".join(lines))
    return path


def apply_edits(text, edits):
    """The text with LSP text edits applied (UTF-16 positions)."""
    lines = text.split("\n")

    def offset(position):
        before = sum(len(line) + 1 for line in lines[: position["line"]])
        line = lines[position["line"]].encode("utf-16-le")
        return before + len(line[: 2 * position["character"]].decode("utf-16-le"))

    for edit in sorted(edits, key=lambda e: (e["range"]["start"]["line"], e["range"]["start"]["character"]), reverse=True):
        start, end = offset(edit["range"]["start"]), offset(edit["range"]["end"])
        text = text[:start] + edit["newText"] + text[end:]
        lines = text.split("\n")
    return text


def by_code(diagnostics, code):
    return [d for d in diagnostics if d["code"] == code]


class Session(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp()
        self.clients = []

    def tearDown(self):
        for client in self.clients:
            if client.process.poll() is None:
                client.process.kill()
                client.process.wait()
            for pipe in (client.process.stdin, client.process.stdout):
                if not pipe.closed:
                    pipe.close()
        shutil.rmtree(self.folder)

    def client(self, **initialize):
        client = Client(PROGRAM)
        self.clients.append(client)
        self.answer = client.initialize(**initialize)
        return client

    def open(self, client, path, text, language="tervox"):
        uri = uri_of(path)
        client.notify("textDocument/didOpen", {"textDocument": {"uri": uri, "languageId": language, "version": 1, "text": text}})
        return uri

    def test_announced_requests_on_a_mistaken_hull(self):
        lines = mistaken_lines()
        lines[7] = b"           4"  # the spacing without its point
        path = write(self.folder, lines)
        open(os.path.join(self.folder, "tervox.out"), "wb").close()
        client = self.client()
        capabilities = self.answer["result"]["capabilities"]
        self.assertEqual(capabilities["positionEncoding"], "utf-16")
        self.assertEqual(capabilities["textDocumentSync"]["change"], 1)
        self.assertEqual(capabilities["codeActionProvider"]["codeActionKinds"], ["quickfix", "source.fixAll.tervox"])
        self.assertTrue(capabilities["hoverProvider"] and capabilities["inlayHintProvider"])

        text = b"\n".join(lines).decode()
        uri = self.open(client, path, text)
        published = client.diagnostics(uri)
        self.assertEqual(published["version"], 1)
        spacing = by_code(published["diagnostics"], "no-decimal-point")
        self.assertEqual(len(spacing), 1)
        self.assertEqual(spacing[0]["range"], {"start": {"line": 7, "character": 11}, "end": {"line": 7, "character": 12}})
        self.assertEqual(spacing[0]["severity"], 2)
        self.assertEqual(spacing[0]["source"], "tervox-check")
        self.assertIn("0.000004", spacing[0]["message"])
        # The CLI's findings, the same ids at the same lines.
        cli = subprocess.run([PROGRAM, "--brief", path], capture_output=True, text=True).stdout
        for d in published["diagnostics"]:
            place = f"tervox.dat:{d['range']['start']['line'] + 1}:" if d["range"]["end"] != d["range"]["start"] else "tervox.dat: "
            self.assertTrue(any(place in line and f"[{d['code']}]" in line for line in cli.splitlines()), (d, cli))

        hover = client.request("textDocument/hover", {"textDocument": {"uri": uri}, "position": {"line": 7, "character": 11}})["result"]["contents"]
        self.assertEqual(hover["kind"], "markdown")
        for said in ("**ordinate spacing h** (m)", "`           4`", "tervox reads `0.000004`", "`no-decimal-point`"):
            self.assertIn(said, hover["value"])
        self.assertNotIn("&", hover["value"])
        caption = client.request("textDocument/hover", {"textDocument": {"uri": uri}, "position": {"line": 6, "character": 2}})["result"]
        self.assertIn("next line holds the ordinate spacing h", caption["contents"]["value"])

        actions = client.request("textDocument/codeAction", {"textDocument": {"uri": uri}, "range": {"start": {"line": 7, "character": 0}, "end": {"line": 7, "character": 0}}, "context": {"diagnostics": spacing}})["result"]
        preferred = [a for a in actions if a.get("isPreferred")]
        self.assertEqual(len(preferred), 1)
        self.assertEqual(preferred[0]["kind"], "quickfix")
        self.assertNotIn("command", preferred[0])
        fixed = apply_edits(text, preferred[0]["edit"]["changes"][uri])
        fix_all = client.request("textDocument/codeAction", {"textDocument": {"uri": uri}, "range": {"start": {"line": 0, "character": 0}, "end": {"line": 0, "character": 0}}, "context": {"diagnostics": [], "only": ["source.fixAll"]}})["result"]
        self.assertEqual([a["kind"] for a in fix_all], ["source.fixAll.tervox"])
        self.assertEqual(apply_edits(text, fix_all[0]["edit"]["changes"][uri]), fixed)
        subprocess.run([PROGRAM, "--fix", path], capture_output=True)
        with open(path, "rb") as file:
            self.assertEqual(fixed.encode(), file.read())
        # The unsafe fix of the KG is offered, not preferred.
        unsafe = client.request("textDocument/codeAction", {"textDocument": {"uri": uri}, "range": {"start": {"line": 5, "character": 0}, "end": {"line": 5, "character": 12}}, "context": {"diagnostics": []}})["result"]
        self.assertTrue(unsafe and all(a["kind"] == "quickfix" and not a["isPreferred"] for a in unsafe if a["kind"] == "quickfix"), unsafe)

        hints = client.request("textDocument/inlayHint", {"textDocument": {"uri": uri}, "range": {"start": {"line": 0, "character": 0}, "end": {"line": 9, "character": 0}}})["result"]
        self.assertEqual([(h["position"]["line"], h["label"]) for h in hints], [(1, "→ 5.5"), (3, "→ 4401.9"), (5, "→ 56"), (7, "→ 0.000004")])

        # The text as typed, then the settings: the finding disabled, Japanese.
        client.notify("textDocument/didChange", {"textDocument": {"uri": uri, "version": 2}, "contentChanges": [{"text": fixed}]})
        published = client.diagnostics(uri)
        self.assertEqual(published["version"], 2)
        self.assertFalse(by_code(published["diagnostics"], "no-decimal-point"))
        client.notify("textDocument/didChange", {"textDocument": {"uri": uri, "version": 3}, "contentChanges": [{"text": text}]})
        self.assertTrue(by_code(client.diagnostics(uri)["diagnostics"], "no-decimal-point"))
        client.notify("workspace/didChangeConfiguration", {"settings": {"tervox": {"disable": ["no-decimal-point", "no-such-id"], "language": "ja"}}})
        published = client.diagnostics(uri)["diagnostics"]
        self.assertFalse(by_code(published, "no-decimal-point"))
        self.assertTrue(any("である" in d["message"] or "。" in d["message"] for d in published), published)
        client.notify("textDocument/didSave", {"textDocument": {"uri": uri}})
        client.diagnostics(uri)
        client.notify("textDocument/didClose", {"textDocument": {"uri": uri}})
        self.assertEqual(client.diagnostics(uri)["diagnostics"], [])
        self.assertEqual(client.close(), 0)

    def test_run_predicted_or_judged_as_data(self):
        lines = mistaken_lines()
        path = write(self.folder, lines)  # no tervox.out beside it
        text = b"\n".join(lines).decode()
        client = self.client()
        uri = self.open(client, path, text)
        self.assertTrue(by_code(client.diagnostics(uri)["diagnostics"], "report-missing"))
        client.close()
        client = self.client(options={"predictRun": False})
        uri = self.open(client, path, text)
        self.assertFalse(by_code(client.diagnostics(uri)["diagnostics"], "report-missing"))
        # A file of another name is judged as data, as on the command line;
        # a name ending .DAT is a data file without a language.
        other = write(self.folder, lines, "HULL.DAT")
        uri = self.open(client, other, text, language="plaintext")
        self.assertFalse(by_code(client.diagnostics(uri)["diagnostics"], "report-missing"))
        client.notify("textDocument/didOpen", {"textDocument": {"uri": uri_of(os.path.join(self.folder, "notes.txt")), "languageId": "plaintext", "version": 1, "text": "x"}})
        self.assertEqual(client.request("textDocument/hover", {"textDocument": {"uri": uri_of(os.path.join(self.folder, "notes.txt"))}, "position": {"line": 0, "character": 0}})["result"], None)
        self.assertFalse([m for m in client.pending if m.get("method") == "textDocument/publishDiagnostics" and m["params"]["uri"].endswith("notes.txt")])
        # A finding that weighs the hull names the other values it weighed.
        swapped = os.path.join(HULLS, "mistaken", "draught-and-kg-swapped.dat")
        with open(swapped, encoding="latin-1") as file:
            uri = self.open(client, swapped, file.read())
        related = [r for d in client.diagnostics(uri)["diagnostics"] for r in d.get("relatedInformation", [])]
        self.assertIn(({"line": 1, "character": 9}, "mean draught T: 0.6 (explanation 3)"), [(r["location"]["range"]["start"], r["message"]) for r in related])
        client.close()

    def encodings_case(self, encoding, units, expect_start, expect_end, expect_hint):
        lines = mistaken_lines()
        lines[0] = "平均吃水 T (m)".encode(encoding)
        lines[1] = "     ４.5".encode(encoding)
        lines[3] = b"      4401.9  " + "排水量".encode(encoding) + b" 12"
        path = write(self.folder, lines)
        text = b"\n".join(lines).decode(encoding)
        capabilities = {"general": {"positionEncodings": [units]}} if units else {}
        client = self.client(capabilities=capabilities, options={"predictRun": False})
        self.assertEqual(self.answer["result"]["capabilities"]["positionEncoding"], units or "utf-16")
        uri = self.open(client, path, text)
        for version, sent in ((1, text), (2, text.replace("排水量", "排水"))):
            if version == 2:
                # An edited line is the client's text in the file's encoding.
                client.notify("textDocument/didChange", {"textDocument": {"uri": uri, "version": 2}, "contentChanges": [{"text": sent}]})
            found = by_code(client.diagnostics(uri)["diagnostics"], "unreadable-value")
            self.assertEqual(found[0]["range"], {"start": {"line": 1, "character": expect_start}, "end": {"line": 1, "character": expect_end}})
            hover = client.request("textDocument/hover", {"textDocument": {"uri": uri}, "position": {"line": 3, "character": expect_start + 11}})["result"]
            self.assertIn("comment", hover["contents"]["value"])
            hint = client.request("textDocument/inlayHint", {"textDocument": {"uri": uri}, "range": {"start": {"line": 3, "character": 0}, "end": {"line": 3, "character": 0}}})["result"]
            self.assertEqual(hint[0]["position"]["character"], expect_hint[version - 1])
        client.notify("textDocument/didChange", {"textDocument": {"uri": uri, "version": 3}, "contentChanges": [{"text": text}]})
        client.diagnostics(uri)
        action = client.request("textDocument/codeAction", {"textDocument": {"uri": uri}, "range": {"start": {"line": 1, "character": 0}, "end": {"line": 1, "character": 0}}, "context": {"diagnostics": []}})["result"]
        edit = [a for a in action if a["kind"] == "quickfix"][0]["edit"]["changes"][uri][0]
        # The full-width 4 replaced by its ASCII digit, in as many bytes.
        self.assertEqual(edit, {"range": {"start": {"line": 1, "character": expect_start}, "end": {"line": 1, "character": expect_end - 2}}, "newText": " " * (len("４".encode(encoding)) - 1) + "4"})
        client.close()

    def test_positions_in_shift_jis_and_utf8(self):
        # "     ４.5": the full-width 4 begins at column 6 in either encoding;
        # the comment's 排水量 takes 6 bytes in Shift_JIS, 9 in UTF-8.
        for encoding, units, start, end, hint in (
            ("shift_jis", None, 5, 8, (20, 19)),
            ("utf-8", None, 5, 8, (20, 19)),
            ("shift_jis", "utf-8", 5, 10, (26, 23)),
            ("utf-8", "utf-32", 5, 8, (20, 19)),
        ):
            with self.subTest(encoding=encoding, units=units):
                self.encodings_case(encoding, units, start, end, hint)

    def test_file_valid_in_neither_encoding(self):
        lines = mistaken_lines()
        lines[1] = b"\xff\xfe    5.5 \xff"
        lines[3] = b"  \x80 4401.9"
        path = write(self.folder, lines)
        raw = b"\n".join(lines)
        # An editor that falls back to Latin-1, and one that shows each
        # byte it cannot read as U+FFFD.
        for shown, units, end in ((raw.decode("latin-1"), None, 11), (raw.decode("latin-1"), "utf-8", 14), (raw.decode("utf-8", "replace"), None, 11), (raw.decode("utf-8", "replace"), "utf-8", 17)):
            with self.subTest(units=units, shown=shown[:20]):
                capabilities = {"general": {"positionEncodings": [units]}} if units else {}
                client = self.client(capabilities=capabilities, options={"predictRun": False})
                uri = self.open(client, path, shown)
                found = by_code(client.diagnostics(uri)["diagnostics"], "unreadable-value")
                self.assertEqual([d["range"]["start"] for d in found], [{"line": 1, "character": 0}, {"line": 3, "character": 2}])
                self.assertEqual(found[0]["range"]["end"]["character"], end)
                if units is None and "ÿ" in shown:
                    # A line edited in the Latin-1 view is the bytes the
                    # editor writes back: one a character.
                    edited = shown.replace("  \x80 4401.9", "\xe9\xe9 1234567.8")
                    client.notify("textDocument/didChange", {"textDocument": {"uri": uri, "version": 2}, "contentChanges": [{"text": edited}]})
                    said = {d["range"]["start"]["line"]: d["message"].split("\n")[0] for d in by_code(client.diagnostics(uri)["diagnostics"], "unreadable-value")}
                    with open(path, "wb") as file:
                        file.write(edited.encode("latin-1"))
                    cli = subprocess.run([PROGRAM, "--brief", "--data-only", path], capture_output=True).stdout.decode("latin-1")
                    self.assertIn(f"tervox.dat:4:1: error: {said[3]} [unreadable-value]", cli)
                    with open(path, "wb") as file:
                        file.write(raw)
                client.close()

    def test_plain_text_hover_and_client_locale(self):
        path = write(self.folder, mistaken_lines())
        client = self.client(capabilities={"textDocument": {"hover": {"contentFormat": ["plaintext"]}}}, locale="ja", options={"predictRun": False})
        uri = self.open(client, path, b"\n".join(mistaken_lines()).decode())
        client.diagnostics(uri)
        hover = client.request("textDocument/hover", {"textDocument": {"uri": uri}, "position": {"line": 5, "character": 10}})["result"]["contents"]
        self.assertEqual(hover["kind"], "plaintext")
        self.assertNotIn("**", hover["value"])
        self.assertIn("tervox が読む値は 56 である", hover["value"])
        client.close()

    def test_file_beyond_the_size_bound(self):
        # The last multiplier's line runs on past the bytes the checker reads.
        lines = mistaken_lines()
        lines[101] = lines[101] + b" " * (64 << 20)
        path = write(self.folder, lines)
        client = self.client(options={"predictRun": False})
        uri = self.open(client, path, b"\n".join(lines).decode())
        found = client.diagnostics(uri, timeout=60)["diagnostics"]
        cli = subprocess.run([PROGRAM, "--brief", "--data-only", path], capture_output=True, text=True).stdout
        self.assertIn("file-too-large", [d["code"] for d in found])
        self.assertEqual({d["code"] for d in found}, {line.split("[")[-1].rstrip("]") for line in cli.splitlines() if line.endswith("]")})
        client.close()

    def test_malformed_messages(self):
        client = self.client()
        cases = [
            (b"Content-Length: 3\r\n\r\n{x}", -32700),
            (b"Content-Length: 2\r\n\r\n[]", -32600),
            (b'Content-Length: 18\r\n\r\n{"jsonrpc":"2.0"}\n', -32600),
            (b"Content-Type: x\r\n\r\n", -32700),
            (b"Content-Length: zz\r\n\r\n", -32700),
            (b"Content-Length: 2\r\nContent-Length: 2\r\n\r\n", -32700),
        ]
        for data, code in cases:
            with self.subTest(data=data):
                client.send_raw(data)
                self.assertEqual(client.read()["error"]["code"], code)
        for method, params, code in (
            ("no/such", {}, -32601),
            ("textDocument/hover", {"textDocument": 3}, -32602),
            ("textDocument/codeAction", {"textDocument": {"uri": "file:///x.dat"}}, -32602),
            ("initialize", {}, -32600),
        ):
            with self.subTest(method=method):
                self.assertEqual(client.request(method, params)["error"]["code"], code)
        client.notify("no/such/notification", {})
        client.notify("textDocument/didOpen", {"textDocument": {"uri": 5}})
        self.assertEqual(client.request("shutdown")["result"], None)
        self.assertEqual(client.request("textDocument/hover", {})["error"]["code"], -32600)
        client.notify("exit")
        self.assertEqual(client.process.wait(timeout=10), 0)
        # A body past any data file's size: refused at once, its bytes passed over.
        client = self.client()
        client.send_raw(b"Content-Length: 99999999999\r\n\r\n{}")
        self.assertEqual(client.read()["error"]["code"], -32700)
        client.process.stdin.close()
        self.assertEqual(client.process.wait(timeout=10), 1)

    def test_exit_status(self):
        # Before initialize: the requests refused; exit without shutdown is 1.
        client = Client(PROGRAM)
        self.clients.append(client)
        self.assertEqual(client.request("textDocument/hover", {})["error"]["code"], -32002)
        client.notify("exit")
        self.assertEqual(client.process.wait(timeout=10), 1)
        client = Client(PROGRAM)
        self.clients.append(client)
        client.process.stdin.close()
        self.assertEqual(client.process.wait(timeout=10), 1)


if __name__ == "__main__":
    PROGRAM, HULLS = sys.argv[1], sys.argv[2]
    unittest.main(argv=sys.argv[:1])
