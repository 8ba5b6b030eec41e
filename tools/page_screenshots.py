#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""The page's pictures in docs/, each in English and in Japanese.

Serves the built page on a free local port, opens it in Debian's headless
Chromium through Selenium and writes into docs/:

  web-page.png, web-page-ja.png              the desk layout (1366x900) with
                                             examples/box-hull opened and one
                                             half-breadth typed ten times too
                                             big, so that its warning shows;
  web-page-phone.png, web-page-phone-ja.png  the phone layout (390x844, touch)
                                             with the same mistaken hull, the
                                             first problem beside its line;
  web-page-print.png, web-page-print-ja.png  the naval-architect example
                                             printed on A4, its pages side by
                                             side (pdftoppm -r 60);
  web-page-start.png, web-page-start-ja.png  the first screen with nothing
                                             opened, desk and phone side by
                                             side.

Needs chromium, chromium-driver, python3-selenium and poppler-utils;
chromium-l10n too, else the file box of the Japanese pictures is English.

Usage: /usr/bin/python3 tools/page_screenshots.py BUILD_WEB_DIR (make web first)
"""
import base64
import os
import struct
import subprocess
import sys
import tempfile
import time
import zlib

from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.common.print_page_options import PrintOptions

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tests", "support"))
import web_browser  # noqa: E402
from web_browser import serve  # noqa: E402

DOCS = os.path.join(ROOT, "docs")
DESK = {"width": 1366, "height": 900, "deviceScaleFactor": 1, "mobile": False}
PHONE = {"width": 390, "height": 844, "deviceScaleFactor": 1, "mobile": True}
LANGUAGES = [("en", ""), ("ja", "-ja")]
# Line 31 of examples/box-hull holds station 10's half-breadth, 5.0: typed
# as 50. it is ten times its neighbours, which the checker warns of.
MISTAKE_LINE, MISTAKE = 31, Keys.BACKSPACE * 3 + "50."
GAP = 24  # between pictures set side by side
BACKDROP = (0xe4, 0xe4, 0xe4)


def chromium(language):
    """Headless Chromium in that language, its scroll bars hidden."""
    return web_browser.chromium(language=language, window="1400,1000", scrollbars=False)


# --- PNG, read and written without any imaging library -------------------

def png_bytes(width, height, rows):
    """An 8-bit RGB PNG of `rows`, each width * 3 bytes."""
    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data
                + struct.pack(">I", zlib.crc32(kind + data) & 0xffffffff))
    raw = b"".join(b"\0" + bytes(row) for row in rows)
    return (b"\x89PNG\r\n\x1a\n"
            + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def png_rows(data):
    """Width, height and RGB rows of an 8-bit, non-interlaced RGB or RGBA
    PNG, as Chromium writes its screenshots."""
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG")
    at, idat, header = 8, [], None
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat.append(body)
        at += 12 + length
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in (2, 6) or interlace:
        raise ValueError(f"a PNG of depth {depth}, colour type {colour}, interlace {interlace}")
    step = 3 if colour == 2 else 4
    stride = width * step
    raw = zlib.decompress(b"".join(idat))
    previous = bytearray(stride)
    rows = []
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        if kind == 1:
            for i in range(step, stride):
                line[i] = (line[i] + line[i - step]) & 0xff
        elif kind == 2:
            line = bytearray((a + b) & 0xff for a, b in zip(line, previous))
        elif kind == 3:
            for i in range(stride):
                left = line[i - step] if i >= step else 0
                line[i] = (line[i] + ((left + previous[i]) >> 1)) & 0xff
        elif kind == 4:
            for i in range(stride):
                a = line[i - step] if i >= step else 0
                b = previous[i]
                c = previous[i - step] if i >= step else 0
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                near = a if pa <= pb and pa <= pc else (b if pb <= pc else c)
                line[i] = (line[i] + near) & 0xff
        previous = line
        if step == 4:
            rgb = bytearray(width * 3)
            rgb[0::3], rgb[1::3], rgb[2::3] = line[0::4], line[1::4], line[2::4]
            rows.append(rgb)
        else:
            rows.append(line)
    return width, height, rows


def ppm_rows(data):
    """Width, height and RGB rows of a binary PPM (P6), as pdftoppm writes."""
    fields, at = [], 0
    while len(fields) < 4:
        while data[at:at + 1].isspace():
            at += 1
        if data[at:at + 1] == b"#":
            at = data.index(b"\n", at)
            continue
        end = at
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[at:end])
        at = end
    at += 1  # the one white space after the largest value
    if fields[0] != b"P6" or fields[3] != b"255":
        raise ValueError("not an 8-bit binary PPM")
    width, height = int(fields[1]), int(fields[2])
    stride = width * 3
    return width, height, [data[at + y * stride:at + (y + 1) * stride] for y in range(height)]


def side_by_side(pictures):
    """The pictures (width, height, rows) in a row, tops aligned, GAP apart
    on a grey backdrop; written as PNG bytes."""
    height = max(h for _, h, _ in pictures) + 2 * GAP
    width = sum(w for w, _, _ in pictures) + GAP * (len(pictures) + 1)
    backdrop = bytes(BACKDROP) * width
    rows = [bytearray(backdrop) for _ in range(height)]
    x = GAP
    for w, h, picture in pictures:
        for y in range(h):
            rows[GAP + y][x * 3:(x + w) * 3] = picture[y]
        x += w + GAP
    return png_bytes(width, height, rows)


def write(name, data):
    path = os.path.join(DOCS, name)
    with open(path, "wb") as f:
        f.write(data)
    print("wrote", os.path.relpath(path, ROOT))


# --- the page -------------------------------------------------------------

def checks(driver):
    return int(driver.execute_script("return document.body.dataset.checks || '0'"))


def wait(what, condition, seconds=30):
    deadline = time.time() + seconds
    while not condition():
        if time.time() > deadline:
            raise TimeoutError(what)
        time.sleep(0.05)


def settled(driver):
    """Fonts loaded, two frames drawn and a moment more."""
    driver.execute_async_script(
        "const done = arguments[0]; document.fonts.ready.then(() =>"
        " requestAnimationFrame(() => requestAnimationFrame(() => done(true))));")
    time.sleep(0.5)


def open_page(driver, base, query, metrics, language):
    """The page afresh at that size, in that language, nothing kept but the
    language, opened at index.html`query`; drawn, and checked once when a
    file was asked for."""
    driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", metrics)
    touch = {"enabled": True, "maxTouchPoints": 1} if metrics["mobile"] else {"enabled": False}
    driver.execute_cdp_cmd("Emulation.setTouchEmulationEnabled", touch)
    # Cleared from a picture of the same address, not from the page, which
    # keeps its edit when it is left.
    driver.get(base + "favicon.svg")
    driver.execute_script("localStorage.clear();"
                          f"localStorage.setItem('tervox.language', '{language}')")
    driver.get(base + "index.html" + query)
    wait("the page was not drawn", lambda: driver.execute_script(
        "return document.body.dataset.editorReady && document.body.dataset.firstCheck"
        " && document.documentElement.lang === arguments[0]", language))
    if query:
        wait("the page showed no check", lambda: checks(driver) > 0)
    settled(driver)


def type_the_mistake(driver):
    editor = driver.find_element(By.CSS_SELECTOR, ".cm-content")
    editor.click()
    editor.send_keys(Keys.CONTROL + Keys.HOME)
    for _ in range(MISTAKE_LINE - 1):
        editor.send_keys(Keys.DOWN)
    editor.send_keys(Keys.END)
    before = checks(driver)
    editor.send_keys(MISTAKE)
    wait("the edit was not checked", lambda: checks(driver) > before)
    wait("the edit's problem is not shown", lambda: driver.find_elements(
        By.CSS_SELECTOR, '[data-test="problems"] li'))
    settled(driver)


def desk(driver, base, language, suffix):
    open_page(driver, base, "?example=box-hull", DESK, language)
    type_the_mistake(driver)
    driver.execute_script("document.activeElement.blur(); window.scrollTo(0, 0)")
    settled(driver)
    write(f"web-page{suffix}.png", driver.get_screenshot_as_png())


def phone(driver, base, language, suffix):
    open_page(driver, base, "?example=box-hull", PHONE, language)
    type_the_mistake(driver)
    # Brought to the editor, as a person is by the bar of sections, then on
    # until the first problem ends at the foot of the screen, its line above.
    driver.execute_script("""
        document.activeElement.blur();
        document.getElementById('editor').scrollIntoView({block: 'start'});""")
    time.sleep(0.2)
    driver.execute_script("""
        const first = document.querySelector('[data-test="problems"] li');
        window.scrollBy(0, Math.max(0, first.getBoundingClientRect().bottom - innerHeight + 8));""")
    settled(driver)
    write(f"web-page-phone{suffix}.png", driver.get_screenshot_as_png())


def printed(driver, base, language, suffix, scratch):
    open_page(driver, base, "?example=naval-architect", DESK, language)
    options = PrintOptions()
    options.page_width, options.page_height = 21.0, 29.7
    pdf = os.path.join(scratch, f"sheet-{language}.pdf")
    with open(pdf, "wb") as f:
        f.write(base64.b64decode(driver.print_page(options)))
    stem = os.path.join(scratch, f"sheet-{language}")
    subprocess.run(["pdftoppm", "-r", "60", pdf, stem], check=True)
    pages = []
    for name in sorted(n for n in os.listdir(scratch)
                       if n.startswith(f"sheet-{language}-") and n.endswith(".ppm")):
        with open(os.path.join(scratch, name), "rb") as f:
            pages.append(ppm_rows(f.read()))
    write(f"web-page-print{suffix}.png", side_by_side(pages))


def start(driver, base, language, suffix):
    pictures = []
    for metrics in [DESK, PHONE]:
        open_page(driver, base, "", metrics, language)
        pictures.append(png_rows(driver.get_screenshot_as_png()))
    write(f"web-page-start{suffix}.png", side_by_side(pictures))


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: page_screenshots.py BUILD_WEB_DIR")
    server = serve(os.path.abspath(sys.argv[1]))
    base = f"http://127.0.0.1:{server.server_address[1]}/"
    try:
        with tempfile.TemporaryDirectory() as scratch:
            for language, suffix in LANGUAGES:
                driver = chromium(language)
                try:
                    desk(driver, base, language, suffix)
                    phone(driver, base, language, suffix)
                    printed(driver, base, language, suffix, scratch)
                    start(driver, base, language, suffix)
                finally:
                    driver.quit()
    finally:
        server.shutdown()
        server.server_close()


if __name__ == "__main__":
    main()
