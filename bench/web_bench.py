#!/usr/bin/python3
# SPDX-License-Identifier: MIT
# The page's budgets, measured: the module and the page gzipped; in
# headless Chromium, the time from navigation to the first check shown (an
# example opened by the page's address), median of 20 loads, on a first
# visit (the browser's cache and the site's storage and service worker
# cleared before each) and on a repeat visit, with the time the editor was
# ready beside it (it loads after the first check is shown); the machine's
# load average with each part; the time of a check inside
# the worker after an edit, median of 50 edits; axe-core's violations with
# a file open in both languages at a desk's and a phone's width; and
# Lighthouse's scores, mobile and desktop, on the start page and with an
# example open, three runs of each in turn (the median and each run's
# performance; the largest paint and the blocking time, whose spread is
# what moves that score). The page is served gzipped, as a static host
# serves it.
# Usage: bench/web_bench.py WEB_DIR
import gzip
import json
import os
import statistics
import subprocess
import sys
import tempfile
import time

from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tests", "support"))
from web_browser import chromium, serve  # noqa: E402

WEB = os.path.abspath(sys.argv[1])
MODULES = os.path.join(ROOT, "web", "node_modules")
# What a visit loads (the style is inside the HTML): every script (the
# editor's chunks too), the module and the page's small files; the service
# worker fetches the rest (manuals, examples) afterwards.
PAGE = ["index.html", "tervox.wasm", "manifest.webmanifest", "favicon.svg"] + sorted(
    name for name in os.listdir(WEB) if name.endswith(".js"))


def gzipped(name):
    with open(os.path.join(WEB, name), "rb") as f:
        return len(gzip.compress(f.read(), 9))


def wait(driver, condition, seconds=30):
    deadline = time.time() + seconds
    while not driver.execute_script(condition):
        if time.time() > deadline:
            raise TimeoutError(condition)
        time.sleep(0.005)


def first_check(driver, address, editors=None):
    """The time to the first check shown; with `editors`, the time the
    editor was ready is appended to it."""
    driver.get(address)
    wait(driver, "return document.body.dataset.firstCheck")
    if editors is not None:
        wait(driver, "return document.body.dataset.editorReady")
        editors.append(float(driver.execute_script("return document.body.dataset.editorReady")))
    return float(driver.execute_script("return document.body.dataset.firstCheck"))


def load():
    """The machine's load average (1, 5 and 15 minutes): the figures are
    comparable only at a like load."""
    return "load average " + ", ".join(f"{figure:.2f}" for figure in os.getloadavg())


def summary(times, budget):
    return (f"median {statistics.median(times):.0f} ms (from {min(times):.0f} to "
            f"{max(times):.0f}; budget {budget} ms)")


def fresh(driver, origin):
    """As a first visit: no cache, no storage, no service worker."""
    driver.get("about:blank")
    driver.execute_cdp_cmd("Network.clearBrowserCache", {})
    driver.execute_cdp_cmd("Storage.clearDataForOrigin", {"origin": origin, "storageTypes": "all"})


def navigation(driver, origin):
    address = f"{origin}/index.html?example=naval-architect"
    print(f"({load()})")
    firsts = []
    editors = []
    for _ in range(20):
        fresh(driver, origin)
        firsts.append(first_check(driver, address, editors))
    print(f"navigation to the first check shown, first visit: {summary(firsts, 300)}")
    print(f"  the editor ready: median {statistics.median(editors):.0f} ms")
    first_check(driver, address, [])
    driver.execute_async_script(
        "navigator.serviceWorker.ready.then(() => arguments[0](true))")
    editors = []
    repeats = [first_check(driver, address, editors) for _ in range(20)]
    print(f"navigation to the first check shown, repeat visit: {summary(repeats, 150)}")
    print(f"  the editor ready: median {statistics.median(editors):.0f} ms")
    print(f"({load()})")


def edits(driver):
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


def axe(driver, origin):
    with open(os.path.join(MODULES, "axe-core", "axe.min.js"), encoding="utf-8") as f:
        source = f.read()
    for width, height in [(1366, 900), (390, 844)]:
        driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                               {"width": width, "height": height, "deviceScaleFactor": 1,
                                "mobile": width < 900})
        for language in ["en", "ja"]:
            fresh(driver, origin)
            driver.get(f"{origin}/index.html")
            driver.execute_script(f"localStorage.setItem('tervox.language', '{language}')")
            first_check(driver, f"{origin}/index.html?example=naval-architect", [])
            driver.execute_script(source)
            found = driver.execute_async_script(
                "axe.run(document).then(r => arguments[0](r.violations.map("
                "v => v.id + ' (' + v.nodes.length + ')')))")
            print(f"axe-core, {width}x{height}, {language}, a file open: "
                  f"{len(found)} violations {found if found else ''}".rstrip())
    driver.execute_cdp_cmd("Emulation.clearDeviceMetricsOverride", {})


# Lighthouse's performance score moves with the machine's load from run to
# run: each page and preset is measured this many times, in turn.
LIGHTHOUSE_RUNS = 3


def lighthouse_once(origin, path, preset):
    cli = os.path.join(MODULES, "lighthouse", "cli", "index.js")
    flags = ("--headless=new --no-sandbox --disable-gpu --disable-quic --no-first-run "
             "--disable-background-networking --disable-component-update --disable-sync")
    with tempfile.TemporaryDirectory() as scratch:
        report = os.path.join(scratch, "report.json")
        arguments = ["node", cli, origin + path, "--quiet", "--output=json",
                     f"--output-path={report}", f"--chrome-flags={flags}",
                     "--only-categories=performance,accessibility,best-practices,seo"]
        if preset == "desktop":
            arguments.append("--preset=desktop")
        subprocess.run(arguments, check=True,
                       env={**os.environ, "CHROME_PATH": "/usr/bin/chromium"})
        with open(report, encoding="utf-8") as f:
            return json.load(f)


def lighthouse(origin):
    pages = [("start page", "/index.html"),
             ("an example open", "/index.html?example=naval-architect")]
    results = {}
    for run in range(LIGHTHOUSE_RUNS):
        print(f"(Lighthouse, run {run + 1} of {LIGHTHOUSE_RUNS}: {load()})")
        for page, path in pages:
            for preset in ["mobile", "desktop"]:
                results.setdefault((page, preset), []).append(
                    lighthouse_once(origin, path, preset))
    for (page, preset), runs in results.items():
        scores = {name: [round(result["categories"][name]["score"] * 100) for result in runs]
                  for name in runs[0]["categories"]}
        audits = [result["audits"] for result in runs]
        performance = scores["performance"]
        shift = max(audit["cumulative-layout-shift"]["numericValue"] for audit in audits)
        paints = [audit["largest-contentful-paint"]["numericValue"] for audit in audits]
        blocking = [audit["total-blocking-time"]["numericValue"] for audit in audits]
        print(f"Lighthouse {preset}, {page}: performance median "
              f"{statistics.median(performance):.0f} ({', '.join(map(str, performance))}), "
              f"accessibility {min(scores['accessibility'])}, best practices "
              f"{min(scores['best-practices'])}, SEO {min(scores['seo'])} (the lowest of "
              f"{len(runs)}); layout shift at most {shift:.3f}; largest paint "
              f"{min(paints) / 1000:.1f} to {max(paints) / 1000:.1f} s, blocking time "
              f"{min(blocking):.0f} to {max(blocking):.0f} ms")
        # What costs points outside performance, by audit.
        for name, category in runs[0]["categories"].items():
            failing = sorted({ref["id"] for result in runs
                              for ref in result["categories"][name]["auditRefs"]
                              if ref["weight"] > 0 and name != "performance"
                              and result["audits"][ref["id"]]["score"] not in (None, 1)})
            if failing:
                print(f"  {name}: {', '.join(failing)}")


def main():
    module = gzipped("tervox.wasm")
    page = sum(gzipped(name) for name in PAGE)
    print(f"module gzipped: {module / 1024:.1f} KB (budget 200 KB)")
    print(f"page gzipped ({', '.join(PAGE)}): {page / 1024:.1f} KB (budget 350 KB)")

    server = serve(WEB)
    origin = f"http://127.0.0.1:{server.server_address[1]}"
    try:
        driver = chromium()
        try:
            navigation(driver, origin)
            edits(driver)
            axe(driver, origin)
        finally:
            driver.quit()
        lighthouse(origin)
    finally:
        server.shutdown()


main()
