// SPDX-License-Identifier: MIT
// The tervox page: a data file in an editor with its problems where they
// are, the values as tervox will use them, the results, the run's
// prediction, the waterplane and the report, all from the same cores as
// the programs, running in a worker. Nothing leaves the browser.
import { EditorView, basicSetup } from "codemirror";
import { EditorState } from "@codemirror/state";
import { linter, lintGutter, forceLinting, setDiagnostics } from "@codemirror/lint";
import { describe, splitLines, encodeLines } from "./encoding.js";
import texts from "tervox:texts";

const LARGEST_FILE = 4 * 1024 * 1024; // data files are a few KB
const FOLDER_KEY = "tervox.folder.";
const LANGUAGE_KEY = "tervox.language";
const SEVERITY = { error: "error", warning: "warning", note: "info" };
const utf8 = new TextDecoder("utf-8");

const $ = (name) => document.querySelector(`[data-test="${name}"]`);
const byId = (id) => document.getElementById(id);

// The file as opened: its bytes, name, encoding and line end, and whether
// the editor's text still is those bytes.
let file = null;
let edited = false;
let lastReport = null;
let lastJson = null;
let lastPicture = null;
let complete = false;

// --- Language ---------------------------------------------------------------

// Japanese or English: the one chosen on this page before, else the first
// of the browser's languages that is one of them, else English.
function defaultLanguage() {
    const stored = localStorage.getItem(LANGUAGE_KEY);
    if (stored in texts) {
        return stored;
    }
    for (const tag of navigator.languages ?? [navigator.language]) {
        const primary = String(tag).toLowerCase().split("-")[0];
        if (primary in texts) {
            return primary;
        }
    }
    return "en";
}
let language = defaultLanguage();

// A text of the translation files with its {named} values put in.
function t(key, values = {}) {
    const template = texts[language][key] ?? texts.en[key] ?? key;
    return template.replace(/\{([a-z_]+)\}/g, (whole, name) =>
        name in values ? String(values[name]) : whole,
    );
}

function applyLanguage() {
    document.documentElement.lang = language;
    byId("language").value = language;
    for (const node of document.querySelectorAll("[data-text]")) {
        node.textContent = t(node.dataset.text);
    }
    for (const node of document.querySelectorAll("[data-label]")) {
        node.setAttribute("aria-label", t(node.dataset.label));
    }
    for (const node of document.querySelectorAll("[data-alt]")) {
        node.setAttribute("alt", t(node.dataset.alt));
    }
    for (const link of document.querySelectorAll("[data-manual]")) {
        const folder = language === "ja" ? "man/ja/" : "man/";
        link.setAttribute("href", `${folder}${link.dataset.manual}.html`);
    }
    view.contentDOM.setAttribute("aria-label", t("page.editor"));
    showFileInfo();
}

const worker = new Worker("worker.js");
let nextRequest = 0;
const waiting = new Map();
worker.onmessage = (event) => {
    const resolve = waiting.get(event.data.id);
    waiting.delete(event.data.id);
    resolve?.(event.data);
};
function checkBytes(bytes) {
    const id = ++nextRequest;
    return new Promise((resolve) => {
        waiting.set(id, resolve);
        worker.postMessage({
            id,
            bytes,
            label: file.name,
            folder: folderName(),
            windows: platform() === "windows",
            japanese: language === "ja",
        });
    });
}

// --- Platform and folder ------------------------------------------------------

function platform() {
    return byId("platform").value;
}
function defaultPlatform() {
    const name = navigator.userAgentData?.platform ?? navigator.platform ?? "";
    return /win/i.test(name) ? "windows" : "linux";
}
function defaultFolder(kind) {
    return kind === "windows" ? "C:\\hulls\\hull" : "/home/user/hulls/hull";
}
function folderName() {
    return byId("folder").value || defaultFolder(platform());
}
function restoreFolder() {
    byId("folder").value =
        localStorage.getItem(FOLDER_KEY + platform()) ?? defaultFolder(platform());
}

// --- The editor ---------------------------------------------------------------

// The bytes the editor holds: the file's own while unedited, else its text
// encoded back as the file was.
function currentBytes() {
    if (!edited) {
        return { bytes: file.bytes, missing: [] };
    }
    const texts = [];
    for (const line of view.state.doc.iterLines()) {
        texts.push(line);
    }
    return encodeLines(texts, file.lines, file.encoding, file.lineEnd);
}

function positionOf(doc, line, column) {
    if (!line) {
        return 0;
    }
    const at = doc.line(Math.min(line, doc.lines));
    return at.from + Math.min(Math.max(column - 1, 0), at.length);
}

async function lint(editorView) {
    if (!file) {
        return [];
    }
    const { bytes, missing } = currentBytes();
    showEncodingTrouble(missing);
    const result = await checkBytes(bytes);
    if (result.failure) {
        byId("message").textContent = t("page.check_failed", { reason: result.failure });
        return [];
    }
    const checked = show(result);
    const doc = editorView.state.doc;
    return checked.problems.map((problem) => {
        const from = positionOf(doc, problem.line, problem.column);
        return {
            from,
            to: from,
            severity: SEVERITY[problem.severity],
            source: problem.id,
            message: problem.hint ? `${problem.message}\n${problem.hint}` : problem.message,
        };
    });
}

// Checks the file again as it stands, after the platform, folder or
// language changed: the editor's linter runs by itself only on edits.
async function recheck() {
    if (file) {
        const diagnostics = await lint(view);
        view.dispatch(setDiagnostics(view.state, diagnostics));
    }
}

const view = new EditorView({
    parent: byId("editor"),
    state: EditorState.create({ doc: "" }),
});

function load(name, bytes) {
    const kind = describe(bytes);
    const lines = splitLines(bytes, kind.encoding);
    file = { name, bytes, lines, ...kind };
    edited = false;
    showFileInfo();
    view.setState(
        EditorState.create({
            doc: lines.map((line) => line.text).join("\n"),
            extensions: [
                basicSetup,
                lintGutter(),
                linter(lint, { delay: 150 }),
                EditorView.updateListener.of((update) => {
                    if (update.docChanged) {
                        edited = true;
                    }
                }),
                EditorView.contentAttributes.of({ "aria-label": t("page.editor") }),
            ],
        }),
    );
    forceLinting(view);
}

async function open(name, blob) {
    byId("message").textContent = "";
    if (blob.size > LARGEST_FILE) {
        byId("message").textContent = t("page.too_large", {
            name,
            size: (blob.size / 1048576).toFixed(1),
        });
        return;
    }
    const bytes = new Uint8Array(await blob.arrayBuffer());
    if (bytes.subarray(0, 65536).includes(0)) {
        byId("message").textContent = t("page.not_text", { name });
        return;
    }
    load(name, bytes);
}

// --- What a check shows -------------------------------------------------------

function element(tag, text, attributes = {}) {
    const node = document.createElement(tag);
    if (text !== undefined) {
        node.textContent = text;
    }
    for (const [key, value] of Object.entries(attributes)) {
        node.setAttribute(key, value);
    }
    return node;
}

function encodingName() {
    return file.encoding === "utf-8" ? "UTF-8" : "Shift_JIS";
}

function showFileInfo() {
    byId("file-name").textContent = file
        ? t("page.file_info", {
              name: file.name,
              bytes: file.bytes.length,
              encoding: encodingName(),
              line_end: file.lineEnd === "\r\n" ? "CR LF" : "LF",
          })
        : "";
}

function showEncodingTrouble(missing) {
    const note = byId("encoding-note");
    if (missing.length === 0) {
        note.textContent = "";
        return;
    }
    const listed = missing
        .slice(0, 5)
        .map((m) => t("page.unwritable_item", { line: m.line, character: m.character }))
        .join(", ");
    note.textContent = t("page.unwritable", {
        count: missing.length,
        encoding: encodingName(),
        list: listed,
    });
}

// Shows a check's views; returns the file's part of its JSON.
function show(result) {
    const document_ = JSON.parse(utf8.decode(result.json));
    const checked = document_.files[0];

    const problems = $("problems");
    problems.replaceChildren();
    for (const problem of checked.problems) {
        const place = problem.line ? `${problem.line}:${problem.column}` : t("page.whole_file");
        const button = element("button", "", { type: "button", class: problem.severity });
        button.append(
            element("span", place, { class: "place" }),
            element("span", ` ${problem.severity}: ${problem.message} `),
            element("code", `[${problem.id}]`),
        );
        if (problem.hint) {
            button.append(element("span", problem.hint, { class: "hint" }));
        }
        button.addEventListener("click", () => {
            const at = positionOf(view.state.doc, problem.line, problem.column);
            view.dispatch({ selection: { anchor: at }, scrollIntoView: true });
            view.focus();
        });
        const entry = element("li");
        entry.append(button);
        problems.append(entry);
    }
    if (checked.problems.length === 0) {
        problems.append(element("li", t("page.no_problem")));
    }

    const values = byId("values");
    values.replaceChildren();
    for (const value of checked.values) {
        const row = element("tr");
        row.append(
            element("td", String(value.line)),
            element("td", value.name),
            element("td", value.written, { class: "written" }),
            element("td", value.readable ? value.shown : t("text.unreadable")),
        );
        values.append(row);
    }

    const results = $("results");
    results.replaceChildren();
    for (const key of ["waterplane_area", "kb", "bm", "gm"]) {
        const row = element("tr");
        const shown = checked.results ? checked.results[key].report : "";
        row.append(element("th", t(`result.${key}`)), element("td", shown));
        results.append(row);
    }

    const prediction = checked.prediction;
    $("prediction").textContent =
        t("text.run_in_assumed", { folder: checked.folder, summary: prediction.summary }) +
        (prediction.standard_error ? `\n${prediction.standard_error.trimEnd()}` : "");

    const picture = byId("picture");
    if (picture.dataset.url) {
        URL.revokeObjectURL(picture.dataset.url);
    }
    picture.dataset.url = URL.createObjectURL(new Blob([result.picture], { type: "image/svg+xml" }));
    picture.src = picture.dataset.url;

    lastReport = result.report;
    lastJson = result.json;
    lastPicture = result.picture;
    $("json-download").disabled = false;
    $("picture-download").disabled = false;
    complete = prediction.complete;
    byId("report").textContent = complete
        ? new TextDecoder("shift_jis").decode(result.report)
        : t("page.no_report");
    $("report-download").disabled = !complete;
    byId("timing").textContent = t("page.timing", {
        milliseconds: result.milliseconds.toFixed(1),
    });
    // For tests and benchmarks: how many checks the page has shown, when the
    // first was shown (ms after navigation), the last one's time in the worker.
    const shown = Number(document.body.dataset.checks ?? 0) + 1;
    document.body.dataset.checks = String(shown);
    if (shown === 1) {
        document.body.dataset.firstCheck = performance.now().toFixed(1);
    }
    document.body.dataset.lastCheckTime = result.milliseconds.toFixed(3);
    return checked;
}

// --- Files in and out ---------------------------------------------------------

function download(name, bytes) {
    const url = URL.createObjectURL(new Blob([bytes], { type: "application/octet-stream" }));
    const link = element("a", "", { href: url, download: name });
    document.body.append(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(url), 1000);
}

$("file-input").addEventListener("change", (event) => {
    const chosen = event.target.files[0];
    if (chosen) {
        open(chosen.name, chosen);
    }
});
document.addEventListener("dragover", (event) => event.preventDefault());
document.addEventListener("drop", (event) => {
    event.preventDefault();
    const dropped = event.dataTransfer.files[0];
    if (dropped) {
        open(dropped.name, dropped);
    }
});
async function openExample(name) {
    const response = await fetch(`examples/${encodeURIComponent(name)}/tervox.dat`);
    if (response.ok) {
        open("tervox.dat", await response.blob());
    }
}
byId("example").addEventListener("change", (event) => {
    if (event.target.value) {
        openExample(event.target.value);
    }
});
$("report-download").addEventListener("click", () => {
    if (lastReport && complete) {
        download("tervox.out", lastReport);
    }
});
$("json-download").addEventListener("click", () => {
    if (lastJson) {
        download(`${file.name}.json`, lastJson);
    }
});
$("picture-download").addEventListener("click", () => {
    if (lastPicture) {
        download(`${file.name}.svg`, lastPicture);
    }
});
$("data-download").addEventListener("click", () => {
    if (!file) {
        return;
    }
    const { bytes, missing } = currentBytes();
    if (missing.length > 0) {
        showEncodingTrouble(missing);
        return;
    }
    download(file.name, bytes);
});
byId("platform").addEventListener("change", () => {
    localStorage.setItem("tervox.platform", platform());
    restoreFolder();
    recheck();
});
byId("folder").addEventListener("change", () => {
    localStorage.setItem(FOLDER_KEY + platform(), byId("folder").value);
    recheck();
});

byId("language").addEventListener("change", () => {
    language = byId("language").value;
    localStorage.setItem(LANGUAGE_KEY, language);
    applyLanguage();
    recheck();
});

applyLanguage();
byId("platform").value = localStorage.getItem("tervox.platform") ?? defaultPlatform();
restoreFolder();
// index.html?example=NAME opens that example at once, while the list of
// examples comes.
const asked = new URLSearchParams(location.search).get("example");
if (asked) {
    openExample(asked);
}
fetch("examples/index.json")
    .then((response) => response.json())
    .then((names) => {
        for (const name of names) {
            byId("example").append(element("option", name, { value: name }));
        }
        if (names.includes(asked)) {
            byId("example").value = asked;
        }
    });
