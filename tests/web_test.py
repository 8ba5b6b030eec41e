#!/usr/bin/python3
# SPDX-License-Identifier: MIT
# The page in a real browser (Debian's headless Chromium, driven by
# Selenium): for every example and every data file of the test corpus, the
# downloaded check (JSON), picture and tervox.out are byte for byte what the
# native programs give for the same file in a folder of the same name; an
# edit in the editor updates the problems; a CR LF Shift_JIS file survives
# an edit and a download unchanged but for the edit; a big file and an
# image get a clear message before anything is asked; the page starts on a
# screen of three ways in and no problem, its form the template's, which
# a box barge typed into gives a complete file; a refused value is marked
# at its box; a CR-only file's line ends are rewritten in one click; the
# page speaks the browser's language
# (Japanese or English), switches on request and remembers the switch, and
# its Japanese check is tervox-check's; its languages are po/'s files, and a
# copy of en.po as eo.po alone gives a page in Esperanto; the particulars,
# their working and CSV are tervox-check's; at phone size the
# first problem stands by its line and no control is too small for a finger;
# the printed sheet fits two A4 pages; a copied link and tervox-check --link
# open the same bytes in a fresh browser; a problem's fix, "Fix all safe"
# and a suggestion give the bytes of tervox-check --fix (--unsafe-fixes),
# and a fix is one edit that undo takes back; the browser's console holds no
# error. Usage: tests/web_test.py WEB_DIR NATIVE_BUILD_DIR [WASM_BUILD_DIR]
import base64
import glob
import json
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile
import time

from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.common.print_page_options import PrintOptions
from selenium.webdriver.support.ui import Select

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "support"))
from web_browser import chromium, serve  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
WEB, NATIVE = (os.path.abspath(path) for path in sys.argv[1:3])
# The WebAssembly build beside the native one, as `make web` makes it.
WASM = os.path.abspath(sys.argv[3]) if len(sys.argv) > 3 else NATIVE + "-wasm"
CHECKER = os.path.join(NATIVE, "src", "tervox-check")
TERVOX = os.path.join(NATIVE, "src", "tervox")
failures = []


def fail(what):
    failures.append(what)
    print("FAIL:", what)


def hook(driver, name):
    return driver.find_element(By.CSS_SELECTOR, f'[data-test="{name}"]')


def checks(driver):
    return int(driver.execute_script("return document.body.dataset.checks || '0'"))


def wait_for_check(driver, before, seconds=20):
    deadline = time.time() + seconds
    while checks(driver) <= before:
        if time.time() > deadline:
            raise TimeoutError("the page showed no check")
        time.sleep(0.02)
    time.sleep(0.05)  # the views of that check are written in the same task


# Chromium drops a page's downloads beyond ten in about a second (twelve
# clicks 50 ms apart gave ten files, 120 ms apart twelve): a download is
# taken at most eight times a second, so that every click the test makes
# is a download and a download refused by the page is told from one
# dropped by the browser.
DOWNLOAD_SPACING = 0.125
last_download = 0.0


def downloaded(downloads, name, seconds=20):
    global last_download
    path = os.path.join(downloads, name)
    deadline = time.time() + seconds
    while not os.path.exists(path) or glob.glob(os.path.join(downloads, "*.crdownload")):
        if time.time() > deadline:
            raise TimeoutError(f"no download {name}")
        time.sleep(0.02)
    with open(path, "rb") as f:
        data = f.read()
    os.remove(path)
    time.sleep(max(0.0, last_download + DOWNLOAD_SPACING - time.time()))
    last_download = time.time()
    return data


# The native programs speak English unless told otherwise, in UTF-8.
ENGLISH = {**os.environ, "LC_ALL": "C.UTF-8"}


def run(arguments, cwd):
    return subprocess.run(arguments, cwd=cwd, capture_output=True, env=ENGLISH)


def console_errors(driver):
    return [entry["message"] for entry in driver.get_log("browser") if entry["level"] == "SEVERE"]


def data_files():
    files = sorted(glob.glob(os.path.join(ROOT, "examples", "*", "tervox.dat")))
    files += sorted(glob.glob(os.path.join(ROOT, "tests", "fuzz", "corpus", "run", "*")))
    files += sorted(glob.glob(os.path.join(ROOT, "tests", "hulls", "*", "*.dat")))
    return files


def compare_file(driver, scratch, downloads, index, source):
    label = os.path.basename(source)
    folder = os.path.join(scratch, "files", str(index))
    os.makedirs(folder)
    path = os.path.join(folder, label)
    shutil.copyfile(source, path)
    what = os.path.relpath(source, ROOT)

    folder_input = driver.find_element(By.ID, "folder")
    folder_input.clear()
    folder_input.send_keys(folder + Keys.TAB)
    before = checks(driver)
    hook(driver, "file-input").send_keys(path)
    wait_for_check(driver, before)

    hook(driver, "json-download").click()
    page_json = downloaded(downloads, label + ".json")
    native_json = run([CHECKER, "--json", "--data-only", label], folder).stdout
    if page_json != native_json:
        fail(f"{what}: the page's JSON differs from tervox-check --json")

    hook(driver, "picture-download").click()
    page_picture = downloaded(downloads, label + ".svg")
    run([CHECKER, "--data-only", "--svg=native.svg", label], folder)
    with open(os.path.join(folder, "native.svg"), "rb") as f:
        if page_picture != f.read():
            fail(f"{what}: the page's picture differs from tervox-check --svg")

    # tervox itself, on the file as its tervox.dat beside an empty report.
    run_folder = os.path.join(folder, "run")
    os.makedirs(run_folder)
    shutil.copyfile(source, os.path.join(run_folder, "tervox.dat"))
    open(os.path.join(run_folder, "tervox.out"), "wb").close()
    status = run([TERVOX], run_folder).returncode
    button = hook(driver, "report-download")
    if status == 0:
        if not button.is_enabled():
            fail(f"{what}: tervox writes a report, the page offers none")
            return
        button.click()
        with open(os.path.join(run_folder, "tervox.out"), "rb") as f:
            if downloaded(downloads, "tervox.out") != f.read():
                fail(f"{what}: the page's tervox.out differs from tervox's")
    elif button.is_enabled():
        fail(f"{what}: tervox stops with {status}, the page offers a report")


def open_file(driver, path, replace=True):
    """Opens a file by the file input; an edited file's question, when the
    page asks it, is answered (replace or keep)."""
    hook(driver, "file-input").send_keys(path)
    answer_replace(driver, replace)


def answer_replace(driver, replace=True):
    box = hook(driver, "replace")
    if box.is_displayed():
        hook(driver, "replace-yes" if replace else "replace-no").click()


def go_to_line(driver, line):
    editor = driver.find_element(By.CSS_SELECTOR, ".cm-content")
    editor.click()
    editor.send_keys(Keys.CONTROL + Keys.HOME)
    for _ in range(line - 1):
        editor.send_keys(Keys.DOWN)
    editor.send_keys(Keys.END)
    return editor


def edit_updates_problems(driver):
    source = os.path.join(ROOT, "tests", "hulls", "mistaken", "kg-point-one-place-right.dat")
    before = checks(driver)
    open_file(driver, source)
    wait_for_check(driver, before)
    if "[kg-out-of-scale]" not in hook(driver, "problems").text:
        fail("the mistaken KG is not among the problems")
    if "6:10" not in hook(driver, "problems").text:
        fail("the KG's problem is not shown at 6:10")
    # An entry, reached and pressed with the keyboard, puts the cursor on
    # the value at fault.
    entry = hook(driver, "problems").find_element(By.TAG_NAME, "button")
    entry.send_keys(Keys.ENTER)
    active = driver.find_element(By.CSS_SELECTOR, ".cm-activeLine").text
    if active != "         56.":
        fail(f"the problem's entry moved the cursor to {active!r}, not to line 6")
    editor = go_to_line(driver, 6)
    before = checks(driver)
    editor.send_keys(Keys.BACKSPACE * 3 + "5.6")
    wait_for_check(driver, before)
    if "[kg-out-of-scale]" in hook(driver, "problems").text:
        fail("an edit that mends KG leaves its problem shown")


def crlf_shift_jis_survives_an_edit(driver, downloads):
    source = os.path.join(ROOT, "examples", "naval-architect", "tervox.dat")
    with open(source, "rb") as f:
        original = f.read()
    before = checks(driver)
    open_file(driver, source)
    wait_for_check(driver, before)
    editor = go_to_line(driver, 6)
    before = checks(driver)
    editor.send_keys(Keys.BACKSPACE * 2 + "90")
    wait_for_check(driver, before)
    hook(driver, "data-download").click()
    lines = original.split(b"\r\n")
    if lines[5] != b"        3.80":
        fail(f"line 6 of the example is {lines[5]!r}")
    lines[5] = b"        3.90"
    if downloaded(downloads, "tervox.dat") != b"\r\n".join(lines):
        fail("the edited CR LF Shift_JIS file did not come back as it was but for the edit")

    # A character Shift_JIS has no code for is named, and the file is not
    # written until it is changed.
    editor = go_to_line(driver, 1)
    before = checks(driver)
    editor.send_keys("\u20ac")
    wait_for_check(driver, before)
    note = driver.find_element(By.ID, "encoding-note").text
    if "line 1" not in note or "\u20ac" not in note:
        fail(f"a character Shift_JIS cannot hold is not named: {note!r}")
    hook(driver, "data-download").click()
    time.sleep(1)
    if os.path.exists(os.path.join(downloads, "tervox.dat")):
        fail("a file with a character Shift_JIS cannot hold was downloaded")


def big_and_binary_files_are_refused(driver, scratch):
    """Refused at once, over an edit too: nothing is asked first."""
    big = os.path.join(scratch, "big.dat")
    with open(big, "wb") as f:
        f.write(b"       1.0\n" * (5 * 1024 * 1024 // 11 + 1))
    editor = go_to_line(driver, 1)
    before = checks(driver)
    editor.send_keys(" edited")
    wait_for_check(driver, before)
    before = checks(driver)
    for path, words in [(big, "MB"), (os.path.join(ROOT, "docs", "web-page.png"), "NUL")]:
        hook(driver, "file-input").send_keys(path)
        deadline = time.time() + 10
        message = driver.find_element(By.ID, "message")
        while words not in message.text and time.time() < deadline:
            time.sleep(0.02)
        if words not in message.text:
            fail(f"{os.path.basename(path)}: no clear message ({message.text!r})")
        if hook(driver, "replace").is_displayed():
            fail(f"{os.path.basename(path)}: the page asks about the edit before refusing it")
    # The page still answers: a good file is checked at once after them.
    open_file(driver, os.path.join(ROOT, "examples", "box-hull", "tervox.dat"))
    wait_for_check(driver, before)


def template_bytes(language="en"):
    folder = ["template"] + ([language] if language != "en" else [])
    with open(os.path.join(ROOT, "examples", *folder, "tervox.dat"), "rb") as f:
        return f.read()


def with_value(data, line, value, end=b"\n"):
    """The data with `value` right-aligned in columns 1-12 of `line`, its
    comment columns kept: what a careful hand types in the text."""
    lines = data.split(end)
    lines[line - 1] = value.rjust(12) + lines[line - 1][12:]
    return end.join(lines)


def editor_bytes(driver, downloads, name="tervox.dat"):
    hook(driver, "data-download").click()
    return downloaded(downloads, name)


def paste(driver, selector, text):
    """A paste as the clipboard gives it, into the element `selector`."""
    driver.execute_script(
        "const data = new DataTransfer(); data.setData('text/plain', arguments[1]);"
        "document.querySelector(arguments[0]).dispatchEvent(new ClipboardEvent('paste',"
        " {clipboardData: data, bubbles: true, cancelable: true}));", selector, text)


def form_box(driver, index):
    return driver.find_element(By.CSS_SELECTOR, f'#values input[data-index="{index}"]')


def type_over(box, text):
    """Types `text` over what the box holds (the template's 0.0), as a
    person selects a cell's value and types a new one."""
    box.send_keys(Keys.CONTROL + "a")
    box.send_keys(text)


def start_afresh(driver, language="en"):
    """The page as a first visit finds it: nothing kept, nothing opened."""
    driver.execute_script("localStorage.clear()")
    driver.execute_script(f"localStorage.setItem('tervox.language', '{language}')")
    driver.get(driver.current_url.split("?")[0])
    deadline = time.time() + 20
    while not driver.execute_script(
            "return document.body.dataset.editorReady && document.body.dataset.firstCheck"):
        if time.time() > deadline:
            raise TimeoutError("the first screen was not shown")
        time.sleep(0.02)
    time.sleep(0.1)


def shows_no_problem(driver, what):
    problems = hook(driver, "problems")
    if problems.find_elements(By.TAG_NAME, "li") or hook(driver, "summary").text:
        fail(f"{what}: problems are shown: {problems.text[:200]!r}")
    if driver.find_elements(By.CSS_SELECTOR, ".cm-lint-marker") or driver.find_element(By.ID, "message").text:
        fail(f"{what}: the editor or the message area shows a problem")


def the_first_screen(driver, width, height, language):
    """With nothing opened, the three ways in are on the first screen and
    no problem is shown anywhere; the form is the template's."""
    driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                           {"width": width, "height": height, "deviceScaleFactor": 1,
                            "mobile": width < 900})
    driver.execute_cdp_cmd("Emulation.setTouchEmulationEnabled", {"enabled": width < 900})
    try:
        start_afresh(driver, language)
        what = f"the first screen at {width}x{height} ({language})"
        wait_for_language(driver, language)
        ways = driver.find_elements(By.CSS_SELECTOR, '[data-test="start"]')
        kinds = sorted(way.tag_name + ":" + (way.get_attribute("type") or "") for way in ways)
        if kinds != ["button:button", "input:file", "select:select-one"]:
            fail(f"{what}: the ways in are {kinds}")
        for way in ways:
            top, bottom = driver.execute_script(
                "const r = arguments[0].getBoundingClientRect(); return [r.top, r.bottom]", way)
            if not way.is_displayed() or top < 0 or bottom > height:
                fail(f"{what}: a way in is not in view ({way.tag_name} at {top:.0f}-{bottom:.0f})")
        sentence = driver.find_element(By.CSS_SELECTOR, "#start p").text
        if sentence.count("tervox") != 1:
            fail(f"{what}: the page does not say what it is for: {sentence!r}")
        shows_no_problem(driver, what)
        if hook(driver, "file-info").text:
            fail(f"{what}: a file is named though none was opened")
        template = template_bytes(language).split(b"\n")
        multiplier = form_box(driver, 49).get_attribute("value")
        if multiplier != template[101][:12].decode().strip() or form_box(driver, 0).get_attribute("value") != "0.0":
            fail(f"{what}: the form is not the template's (station 21's multiplier: {multiplier!r})")
    finally:
        driver.execute_cdp_cmd("Emulation.setTouchEmulationEnabled", {"enabled": False})
        driver.execute_cdp_cmd("Emulation.clearDeviceMetricsOverride", {})
        driver.execute_script("localStorage.setItem('tervox.language', 'en')")


BARGE = ["3", "2214", "4", "3"] + ["6"] * 23  # T, displacement, KG, h; the half-breadths


def a_box_barge_typed_into_the_first_screen(driver, downloads):
    """L 60 m (h 3), B 12 m, T 3 m, KG 4 m, displacement 1.025 x 60 x 12 x 3
    = 2214 t, typed box by box into the first screen's form: the template
    with those values, a complete file with no problem, and the box's
    results; the spacing's box says what L the results use."""
    start_afresh(driver)
    for index, value in enumerate(BARGE):
        before = checks(driver)
        type_over(form_box(driver, index), value + Keys.TAB)
        wait_for_check(driver, before)
    # The check of the last value: the first one with every value in.
    deadline = time.time() + 10
    while hook(driver, "problems").text != "No problem found." and time.time() < deadline:
        time.sleep(0.05)
    time.sleep(0.1)
    expected = template_bytes()
    for index, value in enumerate(BARGE):
        line = 2 * index + 2 if index < 4 else 11 + 2 * (index - 4)
        expected = with_value(expected, line, value.encode() + b".")
    if editor_bytes(driver, downloads) != expected:
        fail("the box barge typed into the first screen's form is not the template with its values")
    if hook(driver, "problems").text != "No problem found.":
        fail(f"the box barge: {hook(driver, 'problems').text[:300]!r}")
    results = [row.find_element(By.CSS_SELECTOR, "td.number").text.strip()
               for row in hook(driver, "results").find_elements(By.TAG_NAME, "tr")]
    if results != ["720.000", "1.500", "4.000", "1.500"]:
        fail(f"the box barge's results are {results}, not A 720, KB 1.5, BM 4.0, GM 1.5")
    spacing = form_box(driver, 3)
    note = driver.find_element(By.ID, spacing.get_attribute("aria-describedby") or "message").text
    if "h = L/20" not in note or "L = 20 h = 60 m" not in note:
        fail(f"the spacing's box says {note!r}")
    return expected


def a_refused_value_is_marked_at_its_box(driver, downloads, expected):
    """6,5 typed into station 6: the box keeps it, is marked invalid and
    says why beside it, and the file is unchanged, through the next edit
    too, until a number is typed there."""
    box = form_box(driver, 10)  # station 6, line 23
    type_over(box, "6,5" + Keys.TAB)
    described = box.get_attribute("aria-describedby")
    note = driver.find_element(By.ID, described).text if described else ""
    if box.get_attribute("aria-invalid") != "true" or "6,5" not in note or not note.endswith("unchanged."):
        fail(f"a refused value is not marked at its box: {box.get_attribute('aria-invalid')!r}, {note!r}")
    if driver.find_element(By.ID, "message").text:
        fail("a refused value is named away from its box")
    before = checks(driver)
    type_over(form_box(driver, 11), "6.1" + Keys.TAB)
    wait_for_check(driver, before)
    expected = with_value(expected, 25, b"6.1")
    if box.get_attribute("value") != "6,5" or box.get_attribute("aria-invalid") != "true":
        fail(f"the next edit put {box.get_attribute('value')!r} back into the refused box")
    if editor_bytes(driver, downloads) != expected:
        fail("a refused value changed the file")
    before = checks(driver)
    type_over(box, "6.5" + Keys.TAB)
    wait_for_check(driver, before)
    if box.get_attribute("aria-invalid") != "false" or box.get_attribute("aria-describedby"):
        fail("a mended value is still marked")
    if editor_bytes(driver, downloads) != with_value(expected, 23, b"6.5"):
        fail("the mended value is not written")


def the_form_ends_the_lines_it_writes(driver, scratch, downloads):
    """In a short CR LF file the form writes each value on its record and
    every line it writes or adds ends as the file's lines do."""
    path = os.path.join(scratch, "short.dat")
    with open(path, "wb") as f:
        f.write(b"Caption\r\n")
    for index, expected in [(0, b"Caption\r\n         2.5\r\n"),
                            (1, b"Caption\r\n\r\n\r\n         2.5\r\n")]:
        open_and_check(driver, path)
        before = checks(driver)
        type_over(form_box(driver, index), "2.5" + Keys.TAB)
        wait_for_check(driver, before)
        if editor_bytes(driver, downloads) != expected:
            fail(f"the form's value {index} in a short CR LF file is not its record with its line end")


def a_student_starts_from_nothing(driver, downloads):
    """The first screen's empty editor is checked as it is typed and pasted
    into; New hull opens the template; Home on a value record goes to
    column 1; the form writes the columns a careful hand would, a pasted
    column fills the 23 half-breadths, and a form edit keeps a CR LF
    Shift_JIS file as it was."""
    start_afresh(driver)
    editor = driver.find_element(By.CSS_SELECTOR, ".cm-content")
    editor.click()
    before = checks(driver)
    editor.send_keys("Mean draught\n3.5\n")
    wait_for_check(driver, before)
    problems = hook(driver, "problems").text
    if "2:1" not in problems or "ends after line 2" not in problems:
        fail(f"the text typed into the empty editor is not what was checked: {problems[:200]!r}")
    if hook(driver, "start").is_displayed():
        fail("the first screen stays over a file typed in")
    if editor_bytes(driver, downloads) != b"Mean draught\n3.5\n":
        fail("the typed text does not download as tervox.dat")
    with open(os.path.join(ROOT, "examples", "box-hull", "tervox.dat"), "rb") as f:
        box = f.read()
    editor.send_keys(Keys.CONTROL + "a")
    before = checks(driver)
    paste(driver, ".cm-content", box.decode())
    wait_for_check(driver, before)
    if not hook(driver, "report-download").is_enabled():
        fail("the pasted box hull gives no report")
    # New hull asks first (the editor holds an edit not downloaded); kept,
    # the edit stays; downloaded, it is no longer asked about.
    hook(driver, "new-hull").click()
    if not hook(driver, "replace").is_displayed():
        fail("New hull replaced an edited file without asking")
    answer_replace(driver, replace=False)
    if editor_bytes(driver, downloads) != box:
        fail("the box hull pasted into the editor is not the file's bytes")
    before = checks(driver)
    hook(driver, "new-hull").click()
    if hook(driver, "replace").is_displayed():
        fail("New hull asks about an edit that was downloaded")
    answer_replace(driver)
    wait_for_check(driver, before)
    template = template_bytes()
    if editor_bytes(driver, downloads) != template:
        fail("New hull does not open the template")
    editor = go_to_line(driver, 2)
    editor.send_keys(Keys.HOME)
    cursor = hook(driver, "cursor").text
    if not cursor.startswith("Line 2, column 1:"):
        fail(f"Home on a value record does not go to column 1: {cursor!r}")
    editor.send_keys(Keys.END)
    if "column 1:" in hook(driver, "cursor").text:
        fail("the cursor's column is not shown as it moves")

    # The form: a value typed there is what a careful hand types in the text.
    before = checks(driver)
    type_over(form_box(driver, 0), "3.5" + Keys.TAB)
    wait_for_check(driver, before)
    expected = with_value(template, 2, b"3.5")
    before = checks(driver)
    type_over(form_box(driver, 2), "2" + Keys.TAB)  # KG: a point added, or it reads 0.000002
    wait_for_check(driver, before)
    expected = with_value(expected, 6, b"2.")
    # A column of 23 half-breadths from a spreadsheet, pasted into station 1.
    breadths = [f"{0.25 * k:.2f}" for k in range(23)]
    before = checks(driver)
    paste(driver, '#values input[data-index="4"]', "\r\n".join(breadths) + "\r\n")
    wait_for_check(driver, before)
    for k, value in enumerate(breadths):
        expected = with_value(expected, 11 + 2 * k, value.encode())
    if editor_bytes(driver, downloads) != expected:
        fail("the form's values are not the columns typed right-aligned in the text")
    shown = form_box(driver, 26).get_attribute("value")
    if shown != breadths[-1]:
        fail(f"the form shows station 21 as {shown!r}, not {breadths[-1]!r}")

    source = os.path.join(ROOT, "examples", "naval-architect", "tervox.dat")
    with open(source, "rb") as f:
        original = f.read()
    before = checks(driver)
    open_file(driver, source)
    wait_for_check(driver, before)
    box = form_box(driver, 2)
    box.clear()
    before = checks(driver)
    box.send_keys("3.9" + Keys.TAB)
    wait_for_check(driver, before)
    if editor_bytes(driver, downloads) != with_value(original, 6, b"3.9", b"\r\n"):
        fail("a form edit does not keep the CR LF Shift_JIS file as it was but for the value")


def says_information(driver, words, what):
    """`words` shown as information: in its own polite live region, not in
    the errors' (role alert), and not in the errors' colour."""
    info = hook(driver, "info")
    error = driver.find_element(By.ID, "message")
    if words not in info.text:
        fail(f"{what}: the information says {info.text!r}")
    if error.text:
        fail(f"{what}: the error area says {error.text!r}")
    if info.get_attribute("role") != "status" or error.get_attribute("role") != "alert":
        fail(f"{what}: the live regions' roles are {info.get_attribute('role')!r} "
             f"and {error.get_attribute('role')!r}")
    if (info.value_of_css_property("color") == error.value_of_css_property("color")
            or info.value_of_css_property("font-weight") == error.value_of_css_property("font-weight")):
        fail(f"{what}: the information is styled as an error")


def no_edit_is_lost(driver, web_url, downloads):
    """A reload restores an unsaved edit; choosing an example over an edit
    asks, keeps the edit when told to, and replaces it when told to."""
    before = checks(driver)
    Select(hook(driver, "example")).select_by_value("box-hull")
    answer_replace(driver)
    wait_for_check(driver, before)
    editor = go_to_line(driver, 1)
    before = checks(driver)
    editor.send_keys(" edited")
    wait_for_check(driver, before)
    if "edited" not in hook(driver, "file-info").text:
        fail("the page does not say the file was edited")
    driver.get(web_url)
    wait_for_check(driver, 0)
    says_information(driver, "was restored", "a restored edit")
    # Undo does not take the restored edit back to the file behind it.
    editor = driver.find_element(By.CSS_SELECTOR, ".cm-content")
    editor.click()
    editor.send_keys(Keys.CONTROL + "z")
    if "edited" not in hook(driver, "file-info").text:
        fail("after an undo the page takes the restored edit for the file opened")
    first_line = editor_bytes(driver, downloads).split(b"\n")[0]
    if not first_line.endswith(b" edited") or not first_line.startswith(b"BOX-SHAPED HULL"):
        fail(f"a reload lost the edit: line 1 is {first_line!r}")
    # Downloaded, the file is the edit; a new edit is asked about.
    editor = go_to_line(driver, 1)
    before = checks(driver)
    editor.send_keys(" again")
    wait_for_check(driver, before)
    Select(hook(driver, "example")).select_by_value("wigley")
    if not hook(driver, "replace").is_displayed():
        fail("choosing an example over an edit does not ask")
        return
    driver.switch_to.active_element.send_keys(Keys.ESCAPE)
    if hook(driver, "replace").is_displayed() or hook(driver, "example").get_attribute("value") == "wigley":
        fail("Esc does not close the question, keeping the edit")
    Select(hook(driver, "example")).select_by_value("wigley")
    answer_replace(driver, replace=False)
    if not editor_bytes(driver, downloads).split(b"\n")[0].endswith(b" edited again"):
        fail("keeping the edit lost it")
    if hook(driver, "example").get_attribute("value") == "wigley":
        fail("the example list names an example that was not opened")
    before = checks(driver)
    Select(hook(driver, "example")).select_by_value("wigley")
    answer_replace(driver, replace=True)
    wait_for_check(driver, before)
    with open(os.path.join(ROOT, "examples", "wigley", "tervox.dat"), "rb") as f:
        if editor_bytes(driver, downloads) != f.read():
            fail("replacing the edit did not open the example")


def cr_only_lines_are_kept(driver, scratch, downloads):
    """A file whose lines end in CR alone is shown as its lines, said to be
    so, and an edit keeps its CR ends."""
    with open(os.path.join(ROOT, "examples", "box-hull", "tervox.dat"), "rb") as f:
        lines = f.read().split(b"\n")
    path = os.path.join(scratch, "cr-only.dat")
    with open(path, "wb") as f:
        f.write(b"\r".join(lines))
    before = checks(driver)
    open_file(driver, path)
    wait_for_check(driver, before)
    info = hook(driver, "file-info").text
    if "CR line ends" not in info:
        fail(f"a CR-only file is not said to have CR line ends: {info!r}")
    if "one record" not in driver.find_element(By.ID, "encoding-note").text:
        fail("a CR-only file is not said to be one record to tervox")
    editor = go_to_line(driver, 3)
    before = checks(driver)
    editor.send_keys("!")
    wait_for_check(driver, before)
    lines[2] += b"!"
    if editor_bytes(driver, downloads) != b"\r".join(lines):
        fail("an edit of a CR-only file did not keep its CR line ends")
    # Its line ends written anew, in one click, and the file checked so.
    lines[2] = lines[2][:-1]
    for hook_name, end, name in [("line-end-lf", b"\n", "LF"), ("line-end-crlf", b"\r\n", "CR LF")]:
        open_and_check(driver, path)
        before = checks(driver)
        hook(driver, hook_name).click()
        wait_for_check(driver, before)
        if not hook(driver, "report-download").is_enabled() or hook(driver, "problems").text != "No problem found.":
            fail(f"the CR-only box hull with {name} line ends is not checked as a complete file")
        if f"{name} line ends" not in hook(driver, "file-info").text or driver.find_element(By.ID, "encoding-note").text:
            fail(f"the CR-only file written with {name} line ends is not said to have them")
        if editor_bytes(driver, downloads) != end.join(lines):
            fail(f"the CR-only file's line ends are not written as {name}")


def fits_a_phone(driver, scratch):
    """At 390 px the document is no wider than the window, also with a
    file of long lines open."""
    driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                           {"width": 390, "height": 844, "deviceScaleFactor": 1, "mobile": True})
    try:
        with open(os.path.join(ROOT, "examples", "box-hull", "tervox.dat"), "rb") as f:
            lines = f.read().split(b"\n")
        lines[0] = b"Long caption " * 40
        path = os.path.join(scratch, "long-lines.dat")
        with open(path, "wb") as f:
            f.write(b"\n".join(lines))
        for language in ["en", "ja"]:
            Select(driver.find_element(By.ID, "language")).select_by_value(language)
            before = checks(driver)
            open_file(driver, path)
            wait_for_check(driver, before)
            wide, window = driver.execute_script(
                "return [document.documentElement.scrollWidth, window.innerWidth]")
            if wide > window:
                fail(f"at 390 px ({language}) the page is {wide} px wide")
        Select(driver.find_element(By.ID, "language")).select_by_value("en")
    finally:
        driver.execute_cdp_cmd("Emulation.clearDeviceMetricsOverride", {})


PHONE = {"width": 390, "height": 844, "deviceScaleFactor": 1, "mobile": True}


def wait_for_element(driver, selector, seconds=10):
    deadline = time.time() + seconds
    while not driver.find_elements(By.CSS_SELECTOR, selector):
        if time.time() > deadline:
            raise TimeoutError(f"the page shows no {selector}")
        time.sleep(0.02)
    return driver.find_element(By.CSS_SELECTOR, selector)


def in_view(driver, element):
    top, bottom, height = driver.execute_script(
        "const r = arguments[0].getBoundingClientRect(); return [r.top, r.bottom, innerHeight]",
        element)
    return top >= 0 and bottom <= height


def a_phone_keeps_the_work_together(driver):
    """At 390×844 with touch: brought to the editor, the first problem of a
    mistaken hull stands in view with its line, under the bar of sections;
    every control is at least 44 px high; no element scrolls sideways."""
    driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", PHONE)
    driver.execute_cdp_cmd("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 1})
    try:
        for language in ["en", "ja"]:
            Select(driver.find_element(By.ID, "language")).select_by_value(language)
            before = checks(driver)
            open_file(driver, os.path.join(ROOT, "tests", "hulls", "mistaken",
                                           "kg-point-one-place-right.dat"))
            wait_for_check(driver, before)
            driver.execute_script("document.getElementById('editor').scrollIntoView({block: 'start'})")
            time.sleep(0.2)
            bar = driver.execute_script(
                "return document.querySelector('nav.jump').getBoundingClientRect().bottom")
            first = hook(driver, "problems").find_element(By.TAG_NAME, "li")
            marked = wait_for_element(driver, ".cm-lintRange, .cm-lintPoint")
            line = driver.execute_script("return arguments[0].closest('.cm-line')", marked)
            line_top = driver.execute_script("return arguments[0].getBoundingClientRect().top", line)
            if "6:10" not in first.text or not in_view(driver, first) or not in_view(driver, line) \
                    or line_top < bar:
                fail(f"at 390 px ({language}) the first problem and its line are not both in view")
            # Every part laid out as it is when scrolled to.
            short, sideways = driver.execute_script("""
                for (const part of document.querySelectorAll('.values-box, .run, .picture')) {
                    part.style.contentVisibility = 'visible';
                }
                const short = [], sideways = [];
                for (const control of document.querySelectorAll('button, select, input')) {
                    const r = control.getBoundingClientRect();
                    if (r.width > 0 && r.height < 44) {
                        short.push(control.outerHTML.slice(0, 60) + ' ' + r.height);
                    }
                }
                for (const node of [document.documentElement, ...document.querySelectorAll('body *')]) {
                    if (node.scrollWidth > node.clientWidth + 1 &&
                            ['auto', 'scroll'].includes(getComputedStyle(node).overflowX) ||
                            node.getBoundingClientRect().right > innerWidth + 1) {
                        sideways.push(node.tagName + '.' + node.className);
                    }
                }
                for (const part of document.querySelectorAll('.values-box, .run, .picture')) {
                    part.style.contentVisibility = '';
                }
                return [short, sideways];""")
            if short:
                fail(f"at 390 px with touch ({language}) controls below 44 px: {short[:5]}")
            if sideways:
                fail(f"at 390 px ({language}) these scroll sideways or stand out: {sideways[:5]}")
        Select(driver.find_element(By.ID, "language")).select_by_value("en")
    finally:
        driver.execute_cdp_cmd("Emulation.setTouchEmulationEnabled", {"enabled": False})
        driver.execute_cdp_cmd("Emulation.clearDeviceMetricsOverride", {})


def the_particulars_and_their_working(driver, downloads):
    """The naval-architect example's particulars are tervox-check's, the
    working holds a row a station and the sums, and the CSV is one row named
    as the JSON's members, with the JSON's numbers."""
    source = os.path.join(ROOT, "examples", "naval-architect", "tervox.dat")
    before = checks(driver)
    open_file(driver, source)
    wait_for_check(driver, before)
    native = json.loads(run([CHECKER, "--json", "--data-only", source], ROOT).stdout)["files"][0]
    shown = hook(driver, "particulars").find_elements(By.TAG_NAME, "tr")
    if len(shown) != len(native["particulars"]) or "4.80397" not in shown[0].text:
        fail(f"the page shows {len(shown)} particulars, TPC as {shown[0].text if shown else None!r}")
    working = hook(driver, "working")
    rows = working.find_elements(By.CSS_SELECTOR, "tbody tr")
    sums = working.find_element(By.CSS_SELECTOR, "tfoot").text
    if len(rows) != len(native["working"]["rows"]) or "234.34" not in sums or "5474.83" not in sums:
        fail(f"the working has {len(rows)} rows and sums {sums!r}")
    if "I_F = I_L - A * LCF^2 = 98547 - 468.68 * (-1.66066)^2 = 97254.5 m⁴" not in working.text:
        fail("the working does not put the numbers into the formula of I_F")
    hook(driver, "csv-download").click()
    header, row = downloaded(downloads, "tervox.dat.csv").decode().split("\r\n")[:2]
    names, cells = header.split(","), row.split(",")
    expected = ["file", "mean_draught", "displacement", "kg", "ordinate_spacing", "waterplane_area",
                "kb", "bm", "gm", *native["particulars"]]
    if names != expected:
        fail(f"the CSV's columns are {names}")
    elif any(float(cells[names.index(key)]) != value
             for key, value in native["particulars"].items()):
        fail(f"the CSV's particulars differ from the JSON's: {row}")


def printed_text(pdf, scratch, name):
    path = os.path.join(scratch, name)
    with open(path, "wb") as f:
        f.write(base64.b64decode(pdf))
    pages = int(re.search(r"^Pages:\s+(\d+)", subprocess.run(
        ["pdfinfo", path], capture_output=True, text=True).stdout, re.M).group(1))
    text = subprocess.run(["pdftotext", "-layout", path, "-"], capture_output=True,
                          text=True).stdout
    return pages, text


def the_sheet_to_hand_in(driver, scratch):
    """The naval-architect example printed on A4, in both languages: at
    most two pages holding its results, particulars, working and link, and
    no control's text."""
    print_options = PrintOptions()
    print_options.page_width, print_options.page_height = 21.0, 29.7
    Select(driver.find_element(By.ID, "language")).select_by_value("en")
    before = checks(driver)
    Select(driver.find_element(By.ID, "example")).select_by_value("naval-architect")
    answer_replace(driver)
    wait_for_check(driver, before)
    for language, texts in [("en", ["Particulars", "tonnes per cm immersion TPC", "The working"]),
                            ("ja", ["水線の諸量", "毎センチ排水トン数 TPC", "計算の過程"])]:
        if page_language(driver) != language:
            before = checks(driver)
            Select(driver.find_element(By.ID, "language")).select_by_value(language)
            wait_for_check(driver, before)
        pages, text = printed_text(driver.print_page(print_options), scratch, f"sheet-{language}.pdf")
        if pages > 2:
            fail(f"the printed naval-architect example ({language}) takes {pages} pages")
        # A (stored) and KB, TPC and I_F, the sums of m·y and m·y·lever², the link.
        for wanted in texts + ["468.680", "1.946", "4.80397", "97254.5", "234.34", "5474.83",
                               "#v1;lang="]:
            if wanted not in text:
                fail(f"the printed sheet ({language}) lacks {wanted!r}")
        for control in [hook(driver, name).text for name in
                        ["copy-link", "data-download", "json-download", "new-hull"]]:
            if control in text:
                fail(f"the printed sheet ({language}) shows the control {control!r}")
    Select(driver.find_element(By.ID, "language")).select_by_value("en")


def the_link_in_the_address(driver, seconds=10):
    deadline = time.time() + seconds
    while "#v1;" not in driver.current_url:
        if time.time() > deadline:
            raise TimeoutError("Copy link put no link into the address")
        time.sleep(0.02)
    return driver.current_url


def opened_in_a_fresh_browser(link, downloads):
    """The data file a link opens in a browser of its own, and the page's language."""
    browser = chromium(downloads)
    try:
        browser.get(link)
        wait_for_check(browser, 0)
        data = editor_bytes(browser, downloads)
        for message in console_errors(browser):
            fail(f"the browser's console (a link): {message}")
        return data, page_language(browser)
    finally:
        browser.quit()


def a_link_carries_the_hull(driver, web_url, scratch, downloads):
    """Copy link puts the edited file and the language into the address; in
    a fresh browser that address opens the same bytes in that language, and
    in the page with an edit, once the person agrees to replace it.
    tervox-check --link's address opens there to the file's bytes. A link
    past 8,000 characters is refused with a word on sending the file."""
    open_file(driver, os.path.join(ROOT, "examples", "naval-architect", "tervox.dat"))
    Select(driver.find_element(By.ID, "language")).select_by_value("ja")
    editor = go_to_line(driver, 1)
    before = checks(driver)
    editor.send_keys(" 改")
    wait_for_check(driver, before)
    hook(driver, "copy-link").click()
    link = the_link_in_the_address(driver)
    edited = editor_bytes(driver, downloads)
    Select(driver.find_element(By.ID, "language")).select_by_value("en")
    if "改".encode("shift_jis") not in edited:
        fail("the edit is not in the downloaded file")
    if opened_in_a_fresh_browser(link, downloads) != (edited, "ja"):
        fail("the copied link opens other bytes, or not in Japanese, in a fresh browser")
    # The same link pasted into a page with an edit: asked first, then opened.
    open_file(driver, os.path.join(ROOT, "examples", "box-hull", "tervox.dat"))
    editor = go_to_line(driver, 1)
    before = checks(driver)
    editor.send_keys(" edited")
    wait_for_check(driver, before)
    driver.get(link)
    wait_for_element(driver, '[data-test="replace"]:not([hidden])')
    before = checks(driver)
    answer_replace(driver)
    wait_for_check(driver, before)
    if editor_bytes(driver, downloads) != edited:
        fail("a link opened over an edit, once agreed, gives other bytes")
    Select(driver.find_element(By.ID, "language")).select_by_value("en")

    for source in [os.path.join(ROOT, "examples", "box-hull", "tervox.dat"),
                   os.path.join(ROOT, "tests", "hulls", "mistaken", "kg-point-one-place-right.dat")]:
        made = run([CHECKER, f"--link={web_url}", source], ROOT)
        link = made.stdout.decode().strip()
        with open(source, "rb") as f:
            data = f.read()
        if made.returncode != 0 or not link.startswith(web_url + "#v1;lang=en;data="):
            fail(f"tervox-check --link gives {made.returncode}, {link[:80]!r}")
        elif opened_in_a_fresh_browser(link, downloads) != (data, "en"):
            fail(f"tervox-check --link of {os.path.basename(source)} opens other bytes in the page")

    # Comment columns of random letters do not deflate below 8,000 characters.
    rng = random.Random(38)
    with open(os.path.join(ROOT, "examples", "box-hull", "tervox.dat"), "rb") as f:
        lines = f.read().split(b"\n")
    noisy = [line.ljust(12) + b" " + bytes(rng.choice(b"abcdefghijklmnopqrstuvwxyz0123456789")
                                          for _ in range(200)) if line else line for line in lines]
    path = os.path.join(scratch, "noisy.dat")
    with open(path, "wb") as f:
        f.write(b"\n".join(noisy))
    before = checks(driver)
    open_file(driver, path)
    wait_for_check(driver, before)
    address = driver.current_url
    hook(driver, "copy-link").click()
    time.sleep(0.5)
    note = driver.find_element(By.ID, "link-note").text
    if driver.current_url != address or "8000" not in note or "Download the data file" not in note:
        fail(f"a link past 8,000 characters is not refused with the file offered: {note!r}")


def works_offline_and_says_why_not_from_a_file(web_dir):
    """A first visit by an example's address checks that example; after
    it the page opens and checks with its server stopped; opened from
    file: it says why it cannot run and the command to serve it."""
    server = serve(web_dir)
    url = f"http://127.0.0.1:{server.server_address[1]}/index.html"
    driver = chromium()
    try:
        driver.get(url + "?example=box-hull")
        wait_for_check(driver, 0)
        if not hook(driver, "report-download").is_enabled():
            fail("a first visit to index.html?example=box-hull gives no report")
        driver.execute_async_script(
            "const done = arguments[0];"
            "navigator.serviceWorker.ready.then(() => done(true));")
        server.shutdown()
        server.server_close()
        driver.get(url + "?example=wigley")
        wait_for_check(driver, 0)
        if "wigley" not in [o.get_attribute("value") for o in
                            driver.find_elements(By.CSS_SELECTOR, "#example option")]:
            fail("offline, the page has no list of examples")
        if not hook(driver, "report-download").is_enabled():
            fail("offline, the example's check gives no report")

        driver.get("file://" + os.path.join(web_dir, "index.html"))
        note = driver.find_element(By.ID, "served-only")
        deadline = time.time() + 10
        while not note.is_displayed() and time.time() < deadline:
            time.sleep(0.02)
        if "python3 -m http.server" not in note.text or web_dir not in note.text:
            fail(f"opened from a file, the page does not say how to serve it: {note.text!r}")
    finally:
        driver.quit()


def fix_buttons(driver, applicability=None):
    """The problems' fix buttons, of one applicability or of both."""
    kind = f".{applicability}" if applicability else ""
    return hook(driver, "problems").find_elements(By.CSS_SELECTOR, f"button.fix{kind}")


def open_and_check(driver, path):
    before = checks(driver)
    open_file(driver, path)
    wait_for_check(driver, before)


def press_and_check(driver, button):
    """A fix's button pressed with the keyboard (Enter on it); the page
    checks the mended file again."""
    before = checks(driver)
    button.send_keys(Keys.ENTER)
    wait_for_check(driver, before)


def native_fix(scratch, source, *options):
    """The bytes tervox-check --fix (with `options`) leaves in a copy of
    `source`, judged as data as the page judges it."""
    folder = tempfile.mkdtemp(dir=scratch)
    label = os.path.basename(source)
    shutil.copyfile(source, os.path.join(folder, label))
    run([CHECKER, "--data-only", "--fix", *options, label], folder)
    with open(os.path.join(folder, label), "rb") as f:
        return f.read()


def fixes_are_the_programs(driver, scratch, downloads):
    """For every file of the collections that has a safe fix, "Fix all
    safe" and the problems' Fix buttons pressed one after another until
    none is left give the bytes of tervox-check --fix; where the one fix of
    a file is an unsafe suggestion, applying it (and what the mended file
    offers then) gives those of --fix --unsafe-fixes; a correct file offers
    no fix. Returns the counts."""
    mended = suggested = 0
    for source in data_files():
        what = os.path.relpath(source, ROOT)
        with open(source, "rb") as f:
            original = f.read()
        fixed = native_fix(scratch, source)
        open_and_check(driver, source)
        safe = fix_buttons(driver, "safe")
        fix_all = hook(driver, "fix-all")
        if (fixed != original) != bool(safe) or bool(safe) != fix_all.is_displayed():
            fail(f"{what}: --fix changes it: {fixed != original}; the page offers "
                 f"{len(safe)} safe fixes and Fix all safe: {fix_all.is_displayed()}")
            continue
        if safe:
            mended += 1
            press_and_check(driver, fix_all)
            if editor_bytes(driver, downloads) != fixed:
                fail(f"{what}: Fix all safe differs from tervox-check --fix")
            if fix_buttons(driver, "safe") or hook(driver, "fix-all").is_displayed():
                fail(f"{what}: a safe fix is left after Fix all safe")
            open_and_check(driver, source)
            for _ in range(100):
                safe = fix_buttons(driver, "safe")
                if not safe:
                    break
                press_and_check(driver, safe[0])
            if editor_bytes(driver, downloads) != fixed:
                fail(f"{what}: its problems' Fix buttons give other bytes than tervox-check --fix")
            continue
        offered = fix_buttons(driver)
        if "/correct/" in source and offered:
            fail(f"{what}: a correct hull is offered {len(offered)} fixes")
        if len(offered) == 1:
            # Its suggestion applied, and the fixes that the mended file
            # shows then (--fix goes on checking and mending as well).
            suggested += 1
            if offered[0].text != "Apply suggestion":
                fail(f"{what}: an unsafe fix is offered as {offered[0].text!r}")
            for _ in range(100):
                press_and_check(driver, offered[0])
                offered = fix_buttons(driver)
                if not offered:
                    break
            if editor_bytes(driver, downloads) != native_fix(scratch, source, "--unsafe-fixes"):
                fail(f"{what}: the suggestion differs from tervox-check --fix --unsafe-fixes")
    if mended == 0 or suggested == 0:
        fail(f"the collections gave {mended} files with safe fixes, {suggested} with one suggestion")
    return mended, suggested


def a_fix_keeps_shift_jis_crlf_and_is_one_edit(driver, scratch, downloads):
    """The CR LF Shift_JIS example with a decimal comma and no line end on
    its last line: the fix offered at the comma's mark in the editor (its
    lint panel) mends the comma alone; undo takes the fix back in one step;
    Fix all safe gives tervox-check --fix's bytes; a fixed file counts as
    edited and is kept in the browser's storage."""
    with open(os.path.join(ROOT, "examples", "naval-architect", "tervox.dat"), "rb") as f:
        lines = f.read().split(b"\r\n")
    if lines[5] != b"        3.80" or lines[-1] != b"":
        fail(f"the example's line 6 is {lines[5]!r}, its end {lines[-1]!r}")
        return
    lines[5] = b"        3,80"
    path = os.path.join(scratch, "comma-crlf-sjis.dat")
    mistaken = b"\r\n".join(lines[:-1])  # the last line without its CR LF
    with open(path, "wb") as f:
        f.write(mistaken)
    driver.execute_script("localStorage.removeItem('tervox.draft')")
    open_and_check(driver, path)
    editor = go_to_line(driver, 6)
    editor.send_keys(Keys.CONTROL + Keys.SHIFT + "m")  # the editor's list of problems
    actions = driver.find_elements(By.CSS_SELECTOR, ".cm-panel-lint .cm-diagnosticAction")
    names = [button.text for button in actions]
    # The comma's own entry (the example's implied fraction digits have
    # their fixes too).
    fix = [button
           for entry in driver.find_elements(By.CSS_SELECTOR, ".cm-panel-lint .cm-diagnostic")
           if "comma-in-number" in entry.text
           for button in entry.find_elements(By.CSS_SELECTOR, ".cm-diagnosticAction")
           if button.text == "Fix"]
    if not fix:
        fail(f"the editor offers no Fix for the comma: {names}")
        return
    before = checks(driver)
    fix[0].click()
    wait_for_check(driver, before)
    comma_mended = mistaken.replace(b"        3,80", b"        3.80", 1)
    if editor_bytes(driver, downloads) != comma_mended:
        fail("the editor's Fix of a comma did not mend it alone in the CR LF Shift_JIS file")
    # After the download the fix is the file: open it again to see the edit.
    open_and_check(driver, path)
    before = checks(driver)
    hook(driver, "fix-all").send_keys(Keys.ENTER)
    wait_for_check(driver, before)
    if editor_bytes(driver, downloads) != native_fix(scratch, path):
        fail("Fix all safe on a CR LF Shift_JIS file differs from tervox-check --fix")
    open_and_check(driver, path)
    before = checks(driver)
    hook(driver, "fix-all").click()
    wait_for_check(driver, before)
    says_information(driver, "Fixes applied:", "Fix all safe")
    if "edited" not in hook(driver, "file-info").text:
        fail("a fixed file is not said to be edited")
    deadline = time.time() + 10
    while driver.execute_script("return localStorage.getItem('tervox.draft')") is None:
        if time.time() > deadline:
            fail("a fixed file is not kept in the browser's storage")
            break
        time.sleep(0.05)
    editor = driver.find_element(By.CSS_SELECTOR, ".cm-content")
    editor.click()
    before = checks(driver)
    editor.send_keys(Keys.CONTROL + "z")
    wait_for_check(driver, before)
    if "edited" in hook(driver, "file-info").text:
        fail("one undo did not take back Fix all safe")
    if "Fixes applied" in hook(driver, "info").text:
        fail("the message of a fix stays after the fix is undone")
    if editor_bytes(driver, downloads) != mistaken:
        fail("the file after undoing Fix all safe is not the file opened")


def a_fix_is_named_and_reached(driver):
    """A fix's button is reached by Tab from its problem's entry and named
    by its action, its problem's id and place."""
    open_and_check(driver, os.path.join(ROOT, "tests", "hulls", "mistaken", "kg-point-one-place-right.dat"))
    offered = fix_buttons(driver)
    if len(offered) != 1:
        fail(f"the mistaken KG offers {len(offered)} fixes")
        return
    name = offered[0].get_attribute("aria-label")
    if name != "Apply suggestion: kg-out-of-scale at 6:10":
        fail(f"the suggestion's button is named {name!r}")
    entry = hook(driver, "problems").find_element(By.TAG_NAME, "button")
    entry.send_keys(Keys.TAB)  # to the id's link
    driver.switch_to.active_element.send_keys(Keys.TAB)
    if driver.switch_to.active_element != offered[0]:
        fail("Tab from a problem's entry does not reach its fix")


def problems_reached_and_regions_named(driver):
    """The first thing Tab reaches is a link to the problems, from which
    the next Tab is on the first problem; every element the keyboard
    reaches has a name."""
    open_and_check(driver, os.path.join(ROOT, "tests", "hulls", "mistaken", "kg-point-one-place-right.dat"))
    reached = driver.execute_script(
        "return [...document.querySelectorAll('a[href], button, input, select, [tabindex]')]"
        ".filter(e => e.tabIndex >= 0 && !e.disabled && e.getClientRects().length > 0)")
    skip = reached[0]
    if skip.tag_name != "a" or skip.get_attribute("href").split("#")[-1] != "problems":
        fail(f"the first element Tab reaches is {skip.tag_name} {skip.text!r}, not a way to the problems")
    for element in reached:
        if not element.accessible_name.strip():
            fail(f"a {element.tag_name} the keyboard reaches has no name "
                 f"({element.get_attribute('class') or element.get_attribute('id')})")
    skip.send_keys(Keys.ENTER)
    driver.switch_to.active_element.send_keys(Keys.TAB)
    if driver.switch_to.active_element != hook(driver, "problems").find_element(By.TAG_NAME, "button"):
        fail("the link to the problems does not lead the keyboard to the first problem")


def a_new_file_opens_at_its_first_line(driver):
    open_and_check(driver, os.path.join(ROOT, "examples", "wigley", "tervox.dat"))
    driver.execute_script("document.querySelector('.cm-scroller').scrollTop = 100000")
    open_and_check(driver, os.path.join(ROOT, "examples", "box-hull", "tervox.dat"))
    top = driver.execute_script("return document.querySelector('.cm-scroller').scrollTop")
    if top != 0:
        fail(f"a new file opens scrolled {top} px down, where the last one was")


def page_language(driver):
    return driver.execute_script("return document.documentElement.lang")


def heading_texts(driver):
    return [h.text for h in driver.find_elements(By.CSS_SELECTOR, "h2")]


def wait_for_language(driver, language, seconds=10):
    deadline = time.time() + seconds
    while page_language(driver) != language:
        if time.time() > deadline:
            raise TimeoutError(f"the page did not turn to {language}")
        time.sleep(0.02)


def japanese_check_is_the_programs(driver, scratch, downloads):
    """The page's Japanese JSON is tervox-check --lang=ja --json's."""
    folder = os.path.join(scratch, "japanese")
    os.makedirs(folder)
    source = os.path.join(ROOT, "tests", "hulls", "mistaken", "kg-point-one-place-right.dat")
    label = os.path.basename(source)
    shutil.copyfile(source, os.path.join(folder, label))
    folder_input = driver.find_element(By.ID, "folder")
    folder_input.clear()
    folder_input.send_keys(folder + Keys.TAB)
    before = checks(driver)
    open_file(driver, os.path.join(folder, label))
    wait_for_check(driver, before)
    hook(driver, "json-download").click()
    page_json = downloaded(downloads, label + ".json")
    native = run([CHECKER, "--lang=ja", "--json", "--data-only", label], folder).stdout
    if page_json != native:
        fail("the page's Japanese JSON differs from tervox-check --lang=ja --json")
    problems = hook(driver, "problems").text
    if "KG 56 は" not in problems:
        fail(f"the problems are not in Japanese: {problems[:200]!r}")
    if "警告" not in problems or "warning" in problems:
        fail(f"the Japanese page does not name the severity once, in Japanese: {problems[:200]!r}")
    offered = [button.text for button in fix_buttons(driver)]
    if offered != ["提案を適用"]:
        fail(f"the Japanese page offers the KG's suggestion as {offered}")


def follows_the_browsers_language(web_url, scratch, downloads):
    driver = chromium(downloads, language="ja")
    try:
        driver.get(web_url)
        wait_for_language(driver, "ja")
        headings = heading_texts(driver)
        if "指摘" not in headings or "水線面" not in headings:
            fail(f"a Japanese browser gets no Japanese page: {headings}")
        # New hull opens the Japanese template.
        before = checks(driver)
        hook(driver, "new-hull").click()
        wait_for_check(driver, before)
        if editor_bytes(driver, downloads) != template_bytes("ja"):
            fail("the Japanese page's New hull does not open the Japanese template")
        japanese_check_is_the_programs(driver, scratch, downloads)
        for message in console_errors(driver):
            fail(f"the browser's console (Japanese): {message}")
    finally:
        driver.quit()


def switches_and_remembers(driver, web_url):
    """English by the browser; the switch turns the page and the check
    Japanese, a reload keeps it, and the switch turns it back."""
    if page_language(driver) != "en" or "Problems" not in heading_texts(driver):
        fail(f"an English browser gets no English page: {heading_texts(driver)}")
    before = checks(driver)
    Select(driver.find_element(By.ID, "language")).select_by_value("ja")
    wait_for_language(driver, "ja")
    wait_for_check(driver, before)
    if "指摘" not in heading_texts(driver):
        fail("the switch did not turn the headings Japanese")
    if "tervox を" not in hook(driver, "prediction").text:
        fail(f"the run's line is not Japanese: {hook(driver, 'prediction').text[:120]!r}")
    driver.get(web_url)
    wait_for_language(driver, "ja")
    Select(driver.find_element(By.ID, "language")).select_by_value("en")
    wait_for_language(driver, "en")
    if "Problems" not in heading_texts(driver):
        fail("the switch did not turn the page back to English")


def language_name(po):
    """A translation file's name for its language, else its code."""
    with open(po, encoding="utf-8") as f:
        text = f.read()
    match = re.search(r'^msgid "language\.name"\nmsgstr "(.*)"$', text, re.M)
    return match.group(1) if match else os.path.basename(po)[:-len(".po")]


def offered_languages(driver):
    return [(option.get_attribute("value"), option.get_attribute("textContent"))
            for option in driver.find_elements(By.CSS_SELECTOR, "#language option")]


def a_language_is_a_po_file(driver, scratch):
    """The page offers every file of po/, each in its own name; in a copy
    of the sources with en.po copied to eo.po and nothing else changed
    (one of its texts put into Esperanto, to tell it from English), the
    built page offers eo, speaks it to a browser that asks for it, takes
    its texts and, with no manual in Esperanto, links the English one."""
    # In the order tervox-check --help names them: by code, English last.
    codes = sorted(os.path.basename(po)[:-len(".po")]
                   for po in glob.glob(os.path.join(ROOT, "po", "*.po")))
    codes = [code for code in codes if code != "en"] + ["en"]
    expected = [(code, language_name(os.path.join(ROOT, "po", f"{code}.po"))) for code in codes]
    if offered_languages(driver) != expected:
        fail(f"the page offers {offered_languages(driver)}, po/ has {expected}")

    copy = os.path.join(scratch, "eo-sources")
    os.makedirs(copy)
    for folder in ["po", "examples", "man"]:
        shutil.copytree(os.path.join(ROOT, folder), os.path.join(copy, folder))
    shutil.copytree(os.path.join(ROOT, "web"), os.path.join(copy, "web"),
                    ignore=shutil.ignore_patterns("node_modules"))
    os.symlink(os.path.join(ROOT, "web", "node_modules"), os.path.join(copy, "web", "node_modules"))
    eo = os.path.join(copy, "po", "eo.po")
    shutil.copyfile(os.path.join(copy, "po", "en.po"), eo)
    with open(eo, encoding="utf-8") as f:
        text = f.read()
    heading = 'msgid "page.problems"\nmsgstr "Problems"\n'
    if heading not in text:
        fail("en.po has no page.problems of Problems")
        return
    with open(eo, "w", encoding="utf-8") as f:
        f.write(text.replace(heading, 'msgid "page.problems"\nmsgstr "Problemoj"\n'))
    built = os.path.join(scratch, "eo-web")
    subprocess.run(["node", os.path.join("web", "build.mjs"), built, WASM],
                   cwd=copy, check=True, capture_output=True)

    server = serve(built)
    browser = chromium(language="eo")
    try:
        browser.get(f"http://127.0.0.1:{server.server_address[1]}/index.html?example=box-hull")
        wait_for_language(browser, "eo")
        offered = offered_languages(browser)
        if ("eo", language_name(eo)) not in offered:
            fail(f"the page built with eo.po does not offer eo: {offered}")
        if browser.find_element(By.ID, "language").get_attribute("value") != "eo":
            fail("the page in Esperanto does not show eo as its language")
        if "Problemoj" not in heading_texts(browser):
            fail(f"the page in Esperanto takes no text of eo.po: {heading_texts(browser)}")
        wait_for_check(browser, 0)
        if not hook(browser, "report-download").is_enabled():
            fail("the page in Esperanto gives no report of box-hull")
        manual = browser.find_element(By.CSS_SELECTOR, '[data-manual="tervox"]')
        if manual.get_attribute("href") != f"http://127.0.0.1:{server.server_address[1]}/man/tervox.html":
            fail(f"the page in Esperanto links the manual {manual.get_attribute('href')}")
        for message in console_errors(browser):
            fail(f"the browser's console (Esperanto): {message}")
    finally:
        browser.quit()
        server.shutdown()
        server.server_close()


def main():
    scratch = tempfile.mkdtemp()
    downloads = os.path.join(scratch, "downloads")
    os.makedirs(downloads)
    server = serve(WEB)
    driver = chromium(downloads)
    web_url = f"http://127.0.0.1:{server.server_address[1]}/index.html"
    try:
        driver.get(web_url)
        for width, height in [(1366, 900), (390, 844)]:
            for language in ["en", "ja"]:
                the_first_screen(driver, width, height, language)
        print("the first screen at 1366x900 and 390x844 (en, ja): three ways in, no problem")
        driver.get(web_url)
        driver.find_element(By.ID, "platform").send_keys("Linux")
        files = data_files()
        for index, source in enumerate(files):
            compare_file(driver, scratch, downloads, index, source)
        print(f"{len(files)} files: the page's JSON, picture and report compared with the programs'")
        edit_updates_problems(driver)
        crlf_shift_jis_survives_an_edit(driver, downloads)
        print("an edit updates the problems; a CR LF Shift_JIS file survives an edit")
        big_and_binary_files_are_refused(driver, scratch)
        print("a 5 MB file and an image get a clear message before anything is asked, and the page goes on")
        expected = a_box_barge_typed_into_the_first_screen(driver, downloads)
        a_refused_value_is_marked_at_its_box(driver, downloads, expected)
        the_form_ends_the_lines_it_writes(driver, scratch, downloads)
        print("a box barge typed into the first screen's form is complete, its results right; "
              "a refused value is marked at its box; the form ends the lines it writes")
        a_student_starts_from_nothing(driver, downloads)
        print("the empty editor is checked; New hull, Home, the values form and a pasted column")
        a_new_file_opens_at_its_first_line(driver)
        no_edit_is_lost(driver, web_url, downloads)
        print("a reload restores an edit; replacing an edited file asks")
        mended, suggested = fixes_are_the_programs(driver, scratch, downloads)
        print(f"{mended} files: Fix all safe and each Fix give tervox-check --fix's bytes; "
              f"{suggested} files: the suggestion gives --fix --unsafe-fixes's")
        a_fix_keeps_shift_jis_crlf_and_is_one_edit(driver, scratch, downloads)
        a_fix_is_named_and_reached(driver)
        problems_reached_and_regions_named(driver)
        print("a fix keeps a CR LF Shift_JIS file, is one edit undo takes back, is named and "
              "reached; a link leads to the problems; what the keyboard reaches is named")
        cr_only_lines_are_kept(driver, scratch, downloads)
        fits_a_phone(driver, scratch)
        print("CR-only lines are kept, or written as LF or CR LF in one click; at 390 px the page fits the window")
        a_phone_keeps_the_work_together(driver)
        print("at 390 px with touch the first problem stands by its line, controls are 44 px, "
              "nothing scrolls sideways")
        the_particulars_and_their_working(driver, downloads)
        print("the particulars, their working and their CSV are tervox-check's")
        the_sheet_to_hand_in(driver, scratch)
        print("the naval-architect example prints on two A4 pages with its particulars and working")
        a_link_carries_the_hull(driver, web_url, scratch, downloads)
        print("a copied link and tervox-check --link open the same bytes in a fresh browser; "
              "a link too long is refused")
        switches_and_remembers(driver, web_url)
        follows_the_browsers_language(web_url, scratch, downloads)
        print("the page follows the browser's language, switches, remembers, and checks in Japanese")
        a_language_is_a_po_file(driver, scratch)
        print("the page offers po/'s languages; a copy of en.po as eo.po gives a page in Esperanto")
        works_offline_and_says_why_not_from_a_file(WEB)
        print("a first visit by an example's address checks it; the page works with its server "
              "stopped; from a file it says how to serve it")
        for message in console_errors(driver):
            fail(f"the browser's console: {message}")
    finally:
        driver.quit()
        server.shutdown()
        shutil.rmtree(scratch)
    if failures:
        print(f"{len(failures)} failures")
        sys.exit(1)


main()
