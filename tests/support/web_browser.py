# SPDX-License-Identifier: MIT
# The page served from its folder on a local port, compressed as a static
# host serves it, and Debian's Chromium, headless, to open it: for the
# page's test, its benchmark and `make serve-web`.
# As a program: web_browser.py FOLDER PORT serves FOLDER until interrupted.
import functools
import gzip
import http.server
import os
import sys
import threading

COMPRESSED = {".html", ".js", ".css", ".svg", ".json", ".wasm", ".webmanifest", ".txt", ".dat"}


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript",
                      ".webmanifest": "application/manifest+json"}

    def log_message(self, *args):
        pass

    def do_GET(self):
        """Text and the module gzipped when the browser takes gzip: the
        FILE.gz the build made beside FILE, else compressed here."""
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            if not self.path.split("?")[0].endswith("/"):
                super().do_GET()  # the folder's address with its slash
                return
            path = os.path.join(path, "index.html")
        if ("gzip" not in self.headers.get("Accept-Encoding", "")
                or os.path.splitext(path)[1] not in COMPRESSED or not os.path.isfile(path)):
            super().do_GET()
            return
        if os.path.isfile(path + ".gz"):  # compressed by the page's build
            with open(path + ".gz", "rb") as f:
                body = f.read()
        else:
            with open(path, "rb") as f:
                body = gzip.compress(f.read(), 6)
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(path))
        self.send_header("Content-Encoding", "gzip")
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Vary", "Accept-Encoding")
        self.end_headers()
        self.wfile.write(body)


def serve(directory, port=0):
    """Serves `directory` until shutdown(); the address is server_address."""
    server = http.server.ThreadingHTTPServer(
        ("127.0.0.1", port), functools.partial(QuietHandler, directory=directory))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def chromium(downloads=None, language=None, window="1400,1800", scrollbars=True):
    """Headless Chromium without its background connections (the machine's
    network is closed), sandboxed unless run as root (where Chromium will
    not start sandboxed); downloads, when given, land in that folder; the
    browser's language, when given, is that one ("ja"), its own words (a
    file box's) too."""
    from selenium import webdriver
    from selenium.webdriver.chrome.options import Options
    from selenium.webdriver.chrome.service import Service

    options = Options()
    environment = None
    if language:
        options.add_argument(f"--lang={language}")
        options.add_experimental_option("prefs", {"intl.accept_languages": language})
        # Chromium on Linux takes its own words from LANGUAGE.
        environment = {**os.environ, "LANGUAGE": language, "LANG": "C.UTF-8"}
    arguments = ["--headless=new", "--disable-gpu", "--disable-quic", "--no-first-run",
                 "--disable-background-networking", "--disable-component-update",
                 "--disable-sync", f"--window-size={window}"]
    if not scrollbars:
        arguments.append("--hide-scrollbars")
    if hasattr(os, "geteuid") and os.geteuid() == 0:
        arguments.append("--no-sandbox")
    for argument in arguments:
        options.add_argument(argument)
    options.binary_location = "/usr/bin/chromium"
    options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
    driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver", env=environment),
                              options=options)
    if downloads:
        driver.execute_cdp_cmd("Page.setDownloadBehavior",
                               {"behavior": "allow", "downloadPath": downloads})
    return driver


if __name__ == "__main__":
    served = serve(os.path.abspath(sys.argv[1]), int(sys.argv[2]))
    try:
        threading.Event().wait()
    except KeyboardInterrupt:
        served.shutdown()
