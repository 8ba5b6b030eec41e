# SPDX-License-Identifier: MIT
"""tervox-check --lsp over a long run of edits to one mistaken hull: the
time from each full-text change sent to its diagnostics received, and the
server's resident memory after the first edits and after the last. Fails
when an answer takes 20 ms or more, or the memory grows by 10 % or more.

Usage: lsp_bench.py TERVOX-CHECK [EDITS]"""

import os
import statistics
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "tests", "support"))
from lsp_client import Client  # noqa: E402

ANSWER_LIMIT = 0.020
GROWTH_LIMIT = 0.10
WARM_EDITS = 20


def resident_kib(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    raise RuntimeError("no VmRSS")


def main():
    program = sys.argv[1]
    edits = int(sys.argv[2]) if len(sys.argv) > 2 else 1000
    hull_path = os.path.join(os.path.dirname(__file__), "..", "tests", "hulls", "mistaken", "kg-point-one-place-right.dat")
    with open(hull_path) as file:
        lines = file.read().split("\n")
    client = Client(program)
    client.initialize(options={"predictRun": False})
    uri = "file:///bench/tervox.dat"
    client.notify("textDocument/didOpen", {"textDocument": {"uri": uri, "languageId": "tervox", "version": 0, "text": "\n".join(lines)}})
    client.diagnostics(uri)
    times = []
    start_memory = None
    for k in range(1, edits + 1):
        # Each edit types a different KG, with or without its point.
        lines[5] = f"{(k % 900) / 10 + 1:12.1f}" if k % 3 else f"{k % 97:12d}"
        text = "\n".join(lines)
        sent = time.perf_counter()
        client.notify("textDocument/didChange", {"textDocument": {"uri": uri, "version": k}, "contentChanges": [{"text": text}]})
        published = client.diagnostics(uri)
        times.append(time.perf_counter() - sent)
        assert published["version"] == k
        if k == WARM_EDITS:
            start_memory = resident_kib(client.process.pid)
    end_memory = resident_kib(client.process.pid)
    client.close()
    growth = (end_memory - start_memory) / start_memory
    print(f"lsp: {edits} edits, diagnostics after each in {statistics.median(times) * 1000:.2f} ms "
          f"(median), {max(times) * 1000:.2f} ms (slowest)")
    print(f"lsp: resident memory {start_memory} KiB after {WARM_EDITS} edits, {end_memory} KiB "
          f"after {edits} ({growth * 100:+.1f} %)")
    if max(times) >= ANSWER_LIMIT or growth >= GROWTH_LIMIT:
        raise SystemExit("lsp: beyond 20 ms an answer or 10 % growth")


if __name__ == "__main__":
    main()
