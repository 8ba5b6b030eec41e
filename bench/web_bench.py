#!/usr/bin/python3
# SPDX-License-Identifier: MIT
# The page's budgets, measured: the module and the whole page gzipped; in
# headless Chromium, the time from navigation to the first check shown (an
# example opened by the page's address), median of 20 loads; and the time
# of a check inside the worker after an edit, median of 50 edits.
# Usage: bench/web_bench.py WEB_DIR
import gzip
import os
import statistics
import sys
import time

from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tests", "support"))
from web_browser import chromium, serve  # noqa: E402

WEB = os.path.abspath(sys.argv[1])


def gzipped(name):
    with open(os.path.join(WEB, name), "rb") as f:
        return len(gzip.compress(f.read(), 9))


def wait(driver, condition, seconds=20):
    deadline = time.time() + seconds
    while not driver.execute_script(condition):
        if time.time() > deadline:
            raise TimeoutError(condition)
        time.sleep(0.005)


def main():
    module = gzipped("tervox.wasm")
    page = sum(gzipped(name) for name in
               ["tervox.wasm", "main.js", "worker.js", "style.css", "index.html"])
    print(f"module gzipped: {module / 1024:.1f} KB (budget 200 KB)")
    print(f"page gzipped (module, script, worker, style, HTML): {page / 1024:.1f} KB (budget 350 KB)")

    server = serve(WEB)
    driver = chromium()
    try:
        address = f"http://127.0.0.1:{server.server_address[1]}/index.html?example=naval-architect"
        firsts = []
        for _ in range(20):
            driver.get(address)
            wait(driver, "return document.body.dataset.firstCheck")
            firsts.append(float(driver.execute_script("return document.body.dataset.firstCheck")))
        print(f"navigation to the first check shown: median {statistics.median(firsts):.0f} ms "
              f"(from {min(firsts):.0f} to {max(firsts):.0f}; budget 300 ms)")

        editor = driver.find_element(By.CSS_SELECTOR, ".cm-content")
        editor.click()
        times = []
        for k in range(50):
            before = int(driver.execute_script("return document.body.dataset.checks"))
            editor.send_keys(Keys.END + ("x" if k % 2 == 0 else Keys.BACKSPACE))
            wait(driver, f"return Number(document.body.dataset.checks) > {before}")
            times.append(float(driver.execute_script("return document.body.dataset.lastCheckTime")))
        print(f"a check after an edit, in the worker: median {statistics.median(times):.2f} ms "
              f"(budget 5 ms)")
    finally:
        driver.quit()
        server.shutdown()


main()
