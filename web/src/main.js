// SPDX-License-Identifier: MIT
// The tervox page: a data file in an editor with its problems where they
// are, the values as a form beside the text, the results, the run's
// prediction, the waterplane and the report, all from the same cores as
// the programs, running in a worker. Nothing leaves the browser. The page
// starts with an empty file, checked as it is typed; an edit is kept in the
// browser's storage until it is downloaded or replaced. A problem with a fix
// offers it, and the safe ones mend the file at once, by the cores' own
// fixes: tervox-check --fix's bytes.
import {
    describe,
    splitLines,
    encodeLines,
    byteLength,
    valueField,
    VALUE_RECORDS,
    VALUE_RECORD_LIST,
} from "./encoding.js";
import { check, instantiateNow } from "./core.js";
import texts from "tervox:texts";

// CodeMirror (./editor-view.js, ./editor.js), set once it is loaded: the
// page's first check waits for none of it.
let EditorState, Prec, Text, EditorView, drawSelection, highlightActiveLine, highlightActiveLineGutter;
let highlightSpecialChars, keymap, lineNumbers, defaultKeymap, history, historyKeymap, isolateHistory;
let highlightSelectionMatches, searchKeymap, linter, lintGutter, lintKeymap;
let forceLinting, setDiagnostics;

const LARGEST_FILE = 4 * 1024 * 1024; // data files are a few KB
const LARGEST_DRAFT = 1024 * 1024; // an edit larger than this is not stored
// A larger file is checked first in the worker too: the page never waits
// for it (a data file is a few KB).
const LARGEST_FIRST_CHECK = 64 * 1024;
const FOLDER_KEY = "tervox.folder.";
const LANGUAGE_KEY = "tervox.language";
const DRAFT_KEY = "tervox.draft";
const NEW_FILE_NAME = "tervox.dat";
const SEVERITY = { error: "error", warning: "warning", note: "info" };
const RESULTS = [
    ["waterplane_area", "m²"],
    ["kb", "m"],
    ["bm", "m"],
    ["gm", "m"],
];
// The report's Japanese captions, glossed on the English page.
const GLOSSED = ["draught", "displacement", "kg", "spacing", "station", "half_breadth", "waterplane_area", "kb", "bm", "gm"];
// Of the 50 values in file order: the particulars, then the half-breadths.
const FIRST_HALF_BREADTH = 4;
const STATIONS = 23;
const utf8 = new TextDecoder("utf-8");

const $ = (name) => document.querySelector(`[data-test="${name}"]`);
const byId = (id) => document.getElementById(id);

// The file as opened: its bytes, name, encoding and line end, its text as
// opened (its lines, and as the editor's text once there is an editor), and
// whether the editor's text still is that text.
let file = null;
let openedLines = [""];
let openedText = null;
let edited = false;
let lastReport = null;
let lastJson = null;
let lastPicture = null;
let complete = false;
let lastChecked = null;
let scrollToFirstProblem = false;
let lastSummary = "";
// The bytes mended by the last fix and the editor's text they became: the
// download and the checks take those bytes while the text is unchanged.
let mended = null;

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
    // A text the page already shows (the HTML's English) is left as it
    // is, not drawn again.
    for (const node of document.querySelectorAll("[data-text]")) {
        const text = t(node.dataset.text);
        if (node.textContent.replace(/\s+/g, " ").trim() !== text) {
            node.textContent = text;
        }
    }
    for (const node of document.querySelectorAll("[data-label]")) {
        node.setAttribute("aria-label", t(node.dataset.label));
    }
    for (const node of document.querySelectorAll("[data-alt]")) {
        node.setAttribute("alt", t(node.dataset.alt));
    }
    for (const node of document.querySelectorAll("[data-content]")) {
        node.setAttribute("content", t(node.dataset.content));
    }
    for (const link of document.querySelectorAll("[data-manual]")) {
        link.setAttribute("href", manualPage(link.dataset.manual));
    }
    view?.contentDOM.setAttribute("aria-label", t("page.editor"));
    view?.scrollDOM.setAttribute("aria-label", t("page.editor"));
    showGlossary();
    showFileInfo();
    showCursor();
}

function manualPage(name) {
    return `${language === "ja" ? "man/ja/" : "man/"}${name}.html`;
}

// The checker's worker, started once the first check is shown (or when a
// check is asked for before): its thread and its own first compile of the
// module's functions would take the page's cores from the first check. It
// is given the module boot.js compiled; without boot.js, it fetches it.
let worker = null;
let nextRequest = 0;
const waiting = new Map();
function startWorker() {
    if (worker) {
        return;
    }
    worker = new Worker("worker.js");
    worker.onmessage = (event) => {
        const resolve = waiting.get(event.data.id);
        waiting.delete(event.data.id);
        resolve?.(event.data);
    };
    Promise.resolve(self.tervoxStart?.compiled ?? null).then((module) =>
        worker.postMessage({ module }),
    );
}
function ask(message) {
    startWorker();
    const id = ++nextRequest;
    return new Promise((resolve) => {
        waiting.set(id, resolve);
        worker.postMessage({
            id,
            folder: folderName(),
            windows: platform() === "windows",
            ...message,
        });
    });
}
function checkBytes(bytes) {
    return ask({ bytes, label: file.name, language });
}
// The bytes mended by the fix of problem `problem` of their check, or by
// every safe fix (-1): {applied, fixed} or {failure}.
function fixBytes(bytes, problem) {
    return ask({ bytes, fix: problem });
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

function editorLines(doc = view.state.doc) {
    const lines = [];
    for (const line of doc.iterLines()) {
        lines.push(line);
    }
    return lines;
}

// The bytes the editor holds: the file's own while unedited, else its text
// encoded back as the file was.
function currentBytes() {
    if (!edited) {
        return { bytes: file.bytes, missing: [] };
    }
    if (mended && view && mended.doc === view.state.doc) {
        return { bytes: mended.bytes, missing: [] };
    }
    return encodeLines(editorLines(), file.lines, file.encoding, file.lineEnd, file.written);
}

// The editor's position of a problem's line and column. Columns count the
// file's bytes. In a file whose lines end in CR alone, tervox sees one
// record: its columns run on through the lines the editor shows.
function positionOf(doc, line, column) {
    if (!line) {
        return 0;
    }
    if (file.lineEnd === "\r" && line === 1) {
        let left = Math.max(column - 1, 0);
        for (let number = 1; number <= doc.lines; ++number) {
            const at = doc.line(number);
            const size = byteLength(at.text, file.encoding);
            if (left <= size || number === doc.lines) {
                return at.from + characterAt(at.text, Math.min(left, size));
            }
            left -= size + 1;
        }
    }
    const at = doc.line(Math.min(line, doc.lines));
    return at.from + characterAt(at.text, Math.max(column - 1, 0));
}

// The index of the character that starts at a byte offset of a line.
function characterAt(text, bytes) {
    let used = 0;
    let index = 0;
    for (const character of text) {
        if (used >= bytes) {
            break;
        }
        used += byteLength(character, file.encoding);
        index += character.length;
    }
    return index;
}

async function lint(editorView) {
    const checkedDoc = editorView.state.doc;
    const { bytes, missing } = currentBytes();
    showEncodingTrouble(missing);
    showFileInfo(bytes.length);
    // The file as the page's first check found it, unedited and under the
    // same settings, is not checked again: its views stand, its problems
    // are offered with their fixes.
    const shown = firstShown;
    firstShown = null;
    const again = shown?.file === file && !edited && shown.settings === settings();
    const result = again ? shown.result : await checkBytes(bytes);
    if (result.failure) {
        showMessage(t("page.check_failed", { reason: result.failure }));
        return [];
    }
    // The fixes offered are those of the text checked: one the text has
    // moved on from is not applied (the next check offers its own).
    const offer = { doc: checkedDoc, bytes, missing: missing.length > 0 };
    const checked = show(result, offer, again ? null : showViews);
    const doc = editorView.state.doc;
    const diagnostics = checked.problems.map((problem, index) => {
        const from = positionOf(doc, problem.line, problem.column);
        const diagnostic = {
            from,
            to: from,
            severity: SEVERITY[problem.severity],
            source: problem.id,
            message: problem.hint ? `${problem.message}\n${problem.hint}` : problem.message,
        };
        if (problem.fix) {
            diagnostic.actions = [
                { name: fixName(problem), apply: () => applyFix(offer, index) },
            ];
        }
        return diagnostic;
    });
    if (scrollToFirstProblem) {
        scrollToFirstProblem = false;
        const first = checked.problems.find((problem) => problem.line);
        if (first) {
            const at = positionOf(doc, first.line, first.column);
            editorView.dispatch({ effects: EditorView.scrollIntoView(at, { y: "center" }) });
        }
    }
    return diagnostics;
}

// --- Fixes -------------------------------------------------------------------

// "Fix" for a safe fix, "Apply suggestion" for an unsafe one.
function fixName(problem) {
    return t(problem.fix.applicability === "safe" ? "page.fix" : "page.apply_suggestion");
}

// Mends the text checked in `offer` by the cores: the fix of its problem
// `problem`, or every safe fix (-1), as tervox-check --fix mends a file.
async function applyFix(offer, problem) {
    if (!offer || !view || offer.doc !== view.state.doc) {
        return;
    }
    if (offer.missing) {
        // The bytes hold "?" for a character the file's encoding lacks: a
        // fix would write that "?" into the text.
        showMessage(byId("encoding-note").textContent);
        return;
    }
    const result = await fixBytes(offer.bytes, problem);
    if (result.failure) {
        showMessage(t("page.check_failed", { reason: result.failure }));
        return;
    }
    if (result.applied === 0 || offer.doc !== view.state.doc) {
        return;
    }
    showMended(result.fixed);
    showMessage(t("page.fixed", { count: result.applied }), "info");
    forceLinting(view);
}

// The mended bytes put into the editor as one edit, which undo takes back
// whole: each changed line replaced from its first changed character to
// its last, every other character left as it is.
function showMended(bytes) {
    const lines = splitLines(bytes, file.encoding, file.lineEnd);
    const doc = view.state.doc;
    const before = editorLines(doc);
    const after = lines.map((line) => line.text);
    const changes = [];
    if (before.length === after.length) {
        for (let k = 0; k < before.length; ++k) {
            if (before[k] !== after[k]) {
                changes.push(replacement(before[k], after[k], doc.line(k + 1).from));
            }
        }
    } else {
        // Lines added or taken away (a last line given its line end): the
        // text between the unchanged characters replaced.
        changes.push(replacement(before.join("\n"), after.join("\n"), 0));
    }
    view.dispatch({
        changes,
        annotations: [isolateHistory.of("full")],
        userEvent: "input.fix",
    });
    mended = { doc: view.state.doc, bytes };
    // Lines the fix wrote keep their bytes through later edits too.
    file.written = [...(file.written ?? []), ...lines.filter((_, k) => after[k] !== before[k])];
}

// The change that turns `old`, standing at `at`, into `text`: from its
// first differing character to its last.
function replacement(old, text, at) {
    let first = 0;
    while (first < old.length && first < text.length && old[first] === text[first]) {
        ++first;
    }
    let last = 0;
    while (
        last < old.length - first &&
        last < text.length - first &&
        old[old.length - 1 - last] === text[text.length - 1 - last]
    ) {
        ++last;
    }
    return { from: at + first, to: at + old.length - last, insert: text.slice(first, text.length - last) };
}

// Checks the file again as it stands, after the platform, folder or
// language changed: the editor's linter runs by itself only on edits.
async function recheck() {
    if (file && view) {
        const diagnostics = await lint(view);
        view.dispatch(setDiagnostics(view.state, diagnostics));
    }
}

// Home on a value record goes to column 1, where its number begins, not to
// the first character after the leading blanks.
function valueRecordHome(extend) {
    return (editorView) => {
        const head = editorView.state.selection.main.head;
        const line = editorView.state.doc.lineAt(head);
        if (file.lineEnd === "\r" || !VALUE_RECORDS.has(line.number)) {
            return false;
        }
        const anchor = extend ? editorView.state.selection.main.anchor : line.from;
        editorView.dispatch({ selection: { anchor, head: line.from }, scrollIntoView: true });
        return true;
    };
}

let draftTimer = 0;
let view = null;

function editorState(doc) {
    return EditorState.create({
        doc,
        extensions: [
            Prec.highest(
                keymap.of([
                    { key: "Home", run: valueRecordHome(false), shift: valueRecordHome(true) },
                ]),
            ),
            // A plain text editor: no completion, brackets or folding,
            // which a data file of numbers has no use for.
            lineNumbers(),
            highlightActiveLineGutter(),
            highlightSpecialChars(),
            history(),
            drawSelection(),
            highlightActiveLine(),
            highlightSelectionMatches(),
            keymap.of([...defaultKeymap, ...searchKeymap, ...historyKeymap, ...lintKeymap]),
            lintGutter(),
            linter(lint, { delay: 150 }),
            EditorView.updateListener.of((update) => {
                if (update.docChanged) {
                    edited = !update.state.doc.eq(openedText);
                    showFileInfo();
                    clearTimeout(draftTimer);
                    draftTimer = setTimeout(saveDraft, 300);
                }
                if (update.selectionSet || update.docChanged) {
                    showCursor();
                }
            }),
            EditorView.contentAttributes.of({ "aria-label": t("page.editor") }),
        ],
    });
}

// Puts a file into the editor and checks it; `text`, when given, is an
// edit of it to show instead (a restored draft).
function load(name, bytes, text) {
    performance.mark("tervox:file-loaded");
    const kind = describe(bytes);
    const lines = splitLines(bytes, kind.encoding, kind.lineEnd);
    file = { name, bytes, lines, ...kind };
    mended = null;
    openedLines = lines.map((line) => line.text);
    openedText = view ? Text.of(openedLines) : null;
    edited = false;
    scrollToFirstProblem = true;
    if (view) {
        putIntoEditor(text);
    } else {
        waitingText = text;
        const opened = openedLines.join("\n");
        edited = text !== undefined && text !== opened;
        showPlainText(edited ? text : opened);
    }
    if (!edited) {
        localStorage.removeItem(DRAFT_KEY);
    }
    showMessage("");
    showFileInfo();
    showCursor();
    showLineEndNote();
    if (view) {
        forceLinting(view);
    } else if (!edited) {
        checkBeforeEditor();
    }
}

function putIntoEditor(text) {
    view.setState(editorState(openedText));
    putEdit(text);
}
// An edit of the file opened (a restored draft), when there is one, as the
// editor's text.
function putEdit(text) {
    if (text !== undefined && text !== openedText.toString()) {
        view.dispatch({ changes: { from: 0, to: view.state.doc.length, insert: text } });
    }
}

// Until the editor is loaded, the file's text stands in its place and its
// first check is shown from the worker's answer; an edit restored from
// the browser's storage waits for the editor, which encodes it.
let waitingText;
function showPlainText(text) {
    const box = byId("editor");
    const shown = box.firstChild;
    // The same text drawn by boot.js as it came stays as it is.
    if (box.childNodes.length === 1 && shown.className === "plain-text" && shown.textContent === text) {
        return;
    }
    box.replaceChildren(element("pre", text, { class: "plain-text" }));
}
async function checkBeforeEditor() {
    const loaded = file;
    showFileInfo(loaded.bytes.length);
    const result = await firstCheck(loaded);
    if (!view && file === loaded) {
        // else the editor, or another file, came first and checks it
        if (result.failure) {
            showMessage(t("page.check_failed", { reason: result.failure }));
        } else {
            await showFirst(loaded, result);
        }
    }
    startEditorOnce();
}

// The first check's views a part at a time, each laid out in a frame of
// its own: the problems, the run and the results, then the values' form,
// then the picture. No one task lays out the whole page. Once all are
// shown, the editor's first check of the file takes this one.
async function showFirst(loaded, result) {
    const checked = show(result, undefined, (shown) => {
        showRun(shown, result);
        showResults(shown);
    });
    for (const part of [() => showValues(checked), () => showPicture(result)]) {
        await nextFrame();
        if (view || file !== loaded) {
            return; // the editor, or another file, has the views now
        }
        part();
    }
    firstShown = { file: loaded, result, settings: settings() };
}

// The first check shown before the editor, and the settings it was made
// under: the editor's first check of the same file takes it.
let firstShown = null;
function settings() {
    return JSON.stringify([folderName(), platform(), language]);
}

function nextTask() {
    return new Promise((resolve) => setTimeout(resolve));
}
// A task after the next frame is drawn.
function nextFrame() {
    return new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve)));
}

// The first check on the page's thread, by the module boot.js compiled, as
// soon as the module is there: the worker's thread may start much later.
// The module's functions are compiled as they are first called, a few
// milliseconds; the worker checks every later edit, and a large file.
async function firstCheck({ bytes, name }) {
    const compiled = await self.tervoxStart?.compiled;
    if (compiled && bytes.length <= LARGEST_FIRST_CHECK) {
        try {
            const core = instantiateNow(compiled);
            return check(core, {
                bytes,
                label: name,
                folder: folderName(),
                windows: platform() === "windows",
                language,
            });
        } catch {
            // the worker checks it, and says what failed
        }
    }
    return checkBytes(bytes);
}

// The editor, loaded after the first check is shown; it takes over the
// file as it stands and checks it as it is edited.
async function startEditor() {
    ({
        EditorState,
        Prec,
        Text,
        EditorView,
        drawSelection,
        highlightActiveLine,
        highlightActiveLineGutter,
        highlightSpecialChars,
        keymap,
        lineNumbers,
    } = await import("./editor-view.js"));
    // Each part's code runs in a task of its own; the editor is made in
    // the next.
    await nextTask();
    ({
        defaultKeymap,
        history,
        historyKeymap,
        isolateHistory,
        highlightSelectionMatches,
        searchKeymap,
        linter,
        lintGutter,
        lintKeymap,
        forceLinting,
        setDiagnostics,
    } = await import("./editor.js"));
    await nextTask();
    // The editor's state with the file in it is made in one task, the
    // editor off the page in the next; it takes the text's place in the
    // one after and checks the file once that is drawn.
    const made = file;
    if (file) {
        scrollToFirstProblem = true;
        openedText = Text.of(openedLines);
    }
    const state = file ? editorState(openedText) : EditorState.create({ doc: "" });
    await nextTask();
    view = new EditorView({ state });
    if (file !== made) {
        // another file was opened meanwhile: the editor takes that one
        openedText = Text.of(openedLines);
        view.setState(editorState(openedText));
    }
    // The scroller is reached with the keyboard too, to scroll a long line.
    view.scrollDOM.setAttribute("tabindex", "0");
    view.scrollDOM.setAttribute("aria-label", t("page.editor"));
    if (file) {
        putEdit(waitingText);
    }
    await nextTask();
    byId("editor").replaceChildren(view.dom);
    view.requestMeasure();
    await nextFrame();
    if (file) {
        showCursor();
        forceLinting(view);
    }
}

// --- No edit lost -------------------------------------------------------------

function toBase64(bytes) {
    let binary = "";
    for (let i = 0; i < bytes.length; i += 0x8000) {
        binary += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
    }
    return btoa(binary);
}
function fromBase64(text) {
    return Uint8Array.from(atob(text), (c) => c.charCodeAt(0));
}

// The edit, with the file it was made in, kept in the browser's storage;
// an unedited file leaves nothing there.
function saveDraft() {
    try {
        if (!edited) {
            localStorage.removeItem(DRAFT_KEY);
            return;
        }
        const text = view.state.doc.toString();
        if (text.length + file.bytes.length > LARGEST_DRAFT) {
            return;
        }
        localStorage.setItem(
            DRAFT_KEY,
            JSON.stringify({ name: file.name, bytes: toBase64(file.bytes), text }),
        );
    } catch {
        // storage full or refused: the edit stays in the editor only
    }
}

function restoreDraft() {
    try {
        const draft = JSON.parse(localStorage.getItem(DRAFT_KEY));
        if (!draft || typeof draft.text !== "string") {
            return false;
        }
        load(draft.name, fromBase64(draft.bytes), draft.text);
        showMessage(t("page.restored", { name: draft.name }), "info");
        return true;
    } catch {
        localStorage.removeItem(DRAFT_KEY);
        return false;
    }
}

// Replacing an edited file asks first: `replace` runs once the person
// agrees, `keep` when they keep their edit.
function replaceEdited(what, replace, keep = () => {}) {
    if (!file || !edited) {
        replace();
        return;
    }
    const box = byId("replace");
    byId("replace-question").textContent = t("page.replace_question", { name: file.name, what });
    box.hidden = false;
    const answer = (yes) => () => {
        box.hidden = true;
        $("replace-yes").onclick = null;
        $("replace-no").onclick = null;
        (yes ? replace : keep)();
    };
    $("replace-yes").onclick = answer(true);
    $("replace-no").onclick = answer(false);
    $("replace-no").focus();
}

// The page's one message area: an error (the default), in red and read out
// at once, or a piece of information (`kind` "info"), read out when the
// screen reader is free. Each is a live region of its own, kept in the
// page from the start; the one shown empties the other.
function showMessage(text, kind = "error") {
    const [shown, other] = kind === "info" ? ["info", "message"] : ["message", "info"];
    byId(other).textContent = "";
    byId(shown).textContent = text;
}

// --- What the editor shows around it ---------------------------------------------

function encodingName() {
    return file.encoding === "utf-8" ? "UTF-8" : "Shift_JIS";
}

function lineEndName() {
    return { "\r\n": "CR LF", "\r": "CR", "\n": "LF" }[file.lineEnd];
}

let shownBytes = 0;
function showFileInfo(bytes) {
    if (!file) {
        return;
    }
    if (bytes !== undefined) {
        shownBytes = bytes;
    } else if (!edited) {
        shownBytes = file.bytes.length;
    }
    byId("file-name").textContent =
        t("page.file_info", {
            name: file.name,
            bytes: shownBytes,
            encoding: encodingName(),
            line_end: lineEndName(),
        }) + (edited ? ` ${t("page.edited")}` : "");
    byId("file-name").classList.toggle("edited", edited);
}

function showLineEndNote() {
    const note = byId("line-end-note") ?? byId("encoding-note");
    if (file.lineEnd === "\r") {
        note.dataset.lineEnd = t("page.cr_only");
    } else {
        delete note.dataset.lineEnd;
    }
}

function showCursor() {
    if (!file || !view) {
        return;
    }
    const head = view.state.selection.main.head;
    const line = view.state.doc.lineAt(head);
    const column = byteLength(line.text.slice(0, head - line.from), file.encoding) + 1;
    const value = file.lineEnd !== "\r" && VALUE_RECORDS.has(line.number);
    byId("cursor").textContent = t(
        value ? (column <= 12 ? "page.cursor_value" : "page.cursor_comment") : "page.cursor",
        { line: line.number, column },
    );
}

function showEncodingTrouble(missing) {
    const note = byId("encoding-note");
    const parts = [];
    if (note.dataset.lineEnd) {
        parts.push(note.dataset.lineEnd);
    }
    if (missing.length > 0) {
        const listed = missing
            .slice(0, 5)
            .map((m) => t("page.unwritable_item", { line: m.line, character: m.character }))
            .join(", ");
        parts.push(
            t("page.unwritable", { count: missing.length, encoding: encodingName(), list: listed }),
        );
    }
    const text = parts.join(" ");
    if (note.textContent !== text) {
        note.textContent = text;
    }
}

function showGlossary() {
    const list = byId("glossary");
    list.replaceChildren();
    list.hidden = language === "ja";
    if (list.hidden) {
        return;
    }
    const terms = element("dl");
    for (const key of GLOSSED) {
        terms.append(
            element("dt", texts.ja[`page.gloss_${key}`], { lang: "ja" }),
            element("dd", t(`page.gloss_${key}`)),
        );
    }
    list.append(element("p", t("page.glossary")), terms);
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

// A fix is offered with the editor: until it is made (the first check is
// shown before it), the fixes' buttons stand disabled, and the editor's
// own check of the file, a moment later, enables them.
function showProblems(checked, offer) {
    const problems = $("problems");
    problems.replaceChildren();
    const fixAll = $("fix-all");
    fixAll.hidden = !checked.problems.some((problem) => problem.fix?.applicability === "safe");
    fixAll.disabled = !offer;
    fixAll.onclick = () => applyFix(offer, -1);
    for (const [index, problem] of checked.problems.entries()) {
        const place = problem.line ? `${problem.line}:${problem.column}` : t("page.whole_file");
        const button = element("button", "", { type: "button", class: problem.severity });
        button.append(element("span", place, { class: "place" }));
        if (language === "ja") {
            button.append(element("span", t(`page.severity_${problem.severity}`), { class: "severity" }));
        }
        button.append(element("span", ` ${problem.severity}: ${problem.message} `));
        if (problem.hint) {
            button.append(element("span", problem.hint, { class: "hint" }));
        }
        button.addEventListener("click", () => {
            if (!view) {
                return;
            }
            const at = positionOf(view.state.doc, problem.line, problem.column);
            view.dispatch({ selection: { anchor: at }, scrollIntoView: true });
            view.focus();
        });
        const entry = element("li");
        const manual = element("a", `[${problem.id}]`, {
            href: `${manualPage("tervox-check")}#${problem.id}`,
            class: "problem-id",
        });
        entry.append(button, manual);
        if (problem.fix) {
            const action = fixName(problem);
            const fix = element("button", action, {
                type: "button",
                class: `fix ${problem.fix.applicability}`,
                "aria-label": t("page.fix_named", { action, id: problem.id, place }),
                "data-test": "fix",
            });
            fix.disabled = !offer;
            fix.addEventListener("click", () => applyFix(offer, index));
            entry.append(fix);
        }
        problems.append(entry);
    }
    if (checked.problems.length === 0) {
        problems.append(element("li", t("page.no_problem")));
    }
    // Announced once per change: the summary is rewritten only when it
    // says something new.
    const count = (severity) => checked.problems.filter((p) => p.severity === severity).length;
    const summary = t("page.summary", {
        errors: count("error"),
        warnings: count("warning"),
        notes: count("note"),
    });
    if (summary !== lastSummary) {
        lastSummary = summary;
        byId("summary").textContent = summary;
    }
}

// The values as a form: one row a value, its box holding columns 1-12 of
// its record; a box being typed in is left as the person has it.
function showValues(checked) {
    const values = byId("values");
    const faulty = new Set(checked.problems.map((problem) => problem.line).filter(Boolean));
    if (values.rows.length !== checked.values.length) {
        values.replaceChildren();
        checked.values.forEach((_, index) => {
            const row = element("tr");
            const input = element("input", undefined, {
                type: "text",
                inputmode: "decimal",
                spellcheck: "false",
                autocomplete: "off",
                size: "12",
                maxlength: "40",
                "data-index": String(index),
            });
            input.addEventListener("change", () => writeValues(index, [input.value]));
            if (index >= FIRST_HALF_BREADTH && index < FIRST_HALF_BREADTH + STATIONS) {
                input.addEventListener("paste", (event) => pasteColumn(event, index));
            }
            const cell = element("td", undefined, { class: "written" });
            cell.append(input);
            row.append(element("td"), element("th", undefined, { scope: "row" }), cell, element("td"));
            values.append(row);
        });
    }
    checked.values.forEach((value, index) => {
        const row = values.rows[index];
        // A value the file does not reach yet: the line it will stand on.
        row.cells[0].textContent = String(value.line ?? VALUE_RECORD_LIST[index]);
        row.cells[1].textContent = value.name;
        row.cells[3].textContent = value.readable ? value.shown : t("text.unreadable");
        const input = row.cells[2].firstChild;
        input.setAttribute("aria-label", `${value.name} (${t("text.heading_columns")})`);
        if (document.activeElement !== input) {
            input.value = (value.written ?? "").trim();
        }
        const bad = Boolean(value.line) && faulty.has(value.line);
        row.classList.toggle("faulty", bad);
        input.setAttribute("aria-invalid", String(bad));
    });
}

// Writes typed values into their records, starting at the value `first`
// in file order: each right-aligned in columns 1-12 with a decimal point,
// the record's comment columns and the file's line ends kept.
function writeValues(first, typed) {
    if (!view) {
        return false;
    }
    const fields = [];
    for (const [k, text] of typed.entries()) {
        const field = valueField(text);
        if (field.error) {
            showMessage(t(`page.form_${field.error}`, { text: text.trim() }));
            return false;
        }
        fields.push({ index: first + k, field: field.text });
    }
    const lines = fields.map(({ index }) => VALUE_RECORD_LIST[index]);
    const needed = Math.max(...lines);
    if (view.state.doc.lines < needed) {
        view.dispatch({
            changes: { from: view.state.doc.length, insert: "\n".repeat(needed - view.state.doc.lines) },
        });
    }
    const doc = view.state.doc;
    const changes = [];
    for (const [k, { field }] of fields.entries()) {
        const line = doc.line(lines[k]);
        // The comment: what stands from column 13 on.
        let used = 0;
        let split = 0;
        for (const character of line.text) {
            if (used >= 12) {
                break;
            }
            used += byteLength(character, file.encoding);
            split += character.length;
        }
        if (used > 12) {
            showMessage(t("page.form_straddle", { line: lines[k] }));
            return false;
        }
        changes.push({ from: line.from, to: line.from + split, insert: field });
    }
    showMessage("");
    view.dispatch({ changes });
    return true;
}

// A column of numbers pasted from a spreadsheet (one a line, or a row
// separated by tabs) into a half-breadth fills the stations from there on.
function pasteColumn(event, index) {
    const pasted = event.clipboardData?.getData("text/plain") ?? "";
    const numbers = pasted.split(/[\t\r\n]+/).map((n) => n.trim()).filter((n) => n !== "");
    if (numbers.length < 2) {
        return;
    }
    event.preventDefault();
    const room = FIRST_HALF_BREADTH + STATIONS - index;
    if (numbers.length > room) {
        showMessage(t("page.form_too_many", { count: numbers.length, room }));
        return;
    }
    event.target.blur();
    writeValues(index, numbers);
}

function showResults(checked) {
    const results = $("results");
    results.replaceChildren();
    for (const [key, unit] of RESULTS) {
        const row = element("tr");
        const shown = checked.results ? checked.results[key].report : "";
        const value = element("td", shown, { class: "number" });
        row.append(
            element("th", t(`result.${key}`), { scope: "row" }),
            value,
            element("td", unit),
            element("td", t(`page.about_${key}`), { class: "about" }),
        );
        results.append(row);
    }
}

function showPicture(result) {
    const picture = byId("picture");
    if (picture.dataset.url) {
        URL.revokeObjectURL(picture.dataset.url);
    }
    picture.dataset.url = URL.createObjectURL(new Blob([result.picture], { type: "image/svg+xml" }));
    // The picture's own size, so that the box keeps its shape as it loads.
    const size = /<svg[^>]* width="([\d.]+)" height="([\d.]+)"/.exec(utf8.decode(result.picture.subarray(0, 400)));
    if (size) {
        picture.setAttribute("width", size[1]);
        picture.setAttribute("height", size[2]);
    }
    picture.src = picture.dataset.url;
    picture.hidden = false;
    byId("no-picture").hidden = true;
}

// Shows a check's problems, offering the fixes of `offer`'s text (none
// before the editor is made), and its other views by `views` (none: they
// stand); returns the file's part of its JSON.
function show(result, offer, views = showViews) {
    const document_ = JSON.parse(utf8.decode(result.json));
    const checked = document_.files[0];
    lastChecked = checked;
    showProblems(checked, offer);
    views?.(checked, result);
    // For tests and benchmarks: when the first check was shown (ms after
    // navigation), how many checks the page has shown with its editor, the
    // last one's time in the cores (in the worker, after an edit).
    if (!document.body.dataset.firstCheck) {
        document.body.dataset.firstCheck = performance.now().toFixed(1);
        performance.mark("tervox:first-check");
    }
    if (view) {
        document.body.dataset.checks = String(Number(document.body.dataset.checks ?? 0) + 1);
    }
    document.body.dataset.lastCheckTime = result.milliseconds.toFixed(3);
    return checked;
}

// The views of a check other than its problems.
function showViews(checked, result) {
    showRun(checked, result);
    showResults(checked);
    showValues(checked);
    showPicture(result);
}

// The run's prediction and the report, and what can be downloaded of them.
function showRun(checked, result) {
    const prediction = checked.prediction;
    $("prediction").textContent =
        t("text.run_in_assumed", { folder: checked.folder, summary: prediction.summary }) +
        (prediction.standard_error ? `\n${prediction.standard_error.trimEnd()}` : "");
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
}

// After the first check is shown, the editor; once it is there, the
// service worker keeps the page's files for use offline: fetching them
// holds up neither. A frame is drawn first, with the check in it.
let editorStarted = null;
function startEditorOnce() {
    startWorker();
    editorStarted ??= nextFrame()
        .then(startEditor)
        .then(
            () => {
                document.body.dataset.editorReady = performance.now().toFixed(1);
                keepForOffline();
            },
            (error) => {
                // the file's text stays in its box, checked, but not editable
                showMessage(t("page.fetch_failed", {
                    path: "editor",
                    reason: String(error),
                }));
            },
        );
}
function keepForOffline() {
    if ("serviceWorker" in navigator && location.protocol !== "file:") {
        navigator.serviceWorker.register("sw.js").catch(() => {});
    }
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

// A file of one's own: refused at once when it cannot be a data file.
async function openBlob(name, blob) {
    showMessage("");
    if (blob.size > LARGEST_FILE) {
        showMessage(
            t("page.too_large", {
                name,
                size: (blob.size / 1048576).toFixed(1),
            }),
        );
        return false;
    }
    return openBytes(name, new Uint8Array(await blob.arrayBuffer()));
}

function openBytes(name, bytes) {
    if (bytes.subarray(0, 65536).includes(0)) {
        showMessage(t("page.not_text", { name }));
        return false;
    }
    load(name, bytes);
    return true;
}

function openOwn(chosen) {
    replaceEdited(chosen.name, () => {
        byId("example").value = "";
        openBlob(chosen.name, chosen);
    });
}

$("file-input").addEventListener("change", (event) => {
    const chosen = event.target.files[0];
    event.target.value = "";
    if (chosen) {
        openOwn(chosen);
    }
});
// A file dropped anywhere, the editor too, is opened as a file (the
// editor would insert its text); dropped text is the editor's own.
document.addEventListener("dragover", (event) => event.preventDefault());
document.addEventListener(
    "drop",
    (event) => {
        const dropped = event.dataTransfer?.files[0];
        if (dropped) {
            event.preventDefault();
            event.stopPropagation();
            openOwn(dropped);
        }
    },
    true,
);

// One of the page's own files (an example, the template), its bytes; a
// failed fetch says so.
async function fetchBytes(path) {
    // The example the page's address names, fetched by boot.js already.
    let early = self.tervoxStart?.example;
    if (early) {
        self.tervoxStart.example = null;
    }
    if (early?.path !== path) {
        early = null;
    }
    try {
        const response = await (early ? early.response : fetch(path));
        if (response.ok) {
            return early ? await early.bytes : new Uint8Array(await response.arrayBuffer());
        }
        showMessage(t("page.fetch_failed", { path, reason: response.status }));
    } catch (error) {
        showMessage(t("page.fetch_failed", { path, reason: String(error) }));
    }
    return null;
}

async function openExample(name) {
    const bytes = await fetchBytes(`examples/${encodeURIComponent(name)}/tervox.dat`);
    if (bytes) {
        showMessage("");
        openBytes(NEW_FILE_NAME, bytes);
    }
}

let shownExample = "";
byId("example").addEventListener("change", (event) => {
    const name = event.target.value;
    if (!name) {
        return;
    }
    replaceEdited(
        name,
        () => {
            shownExample = name;
            openExample(name);
        },
        () => {
            event.target.value = shownExample;
        },
    );
});
$("new-hull").addEventListener("click", () => {
    replaceEdited(t("page.new_hull_what"), async () => {
        byId("example").value = "";
        shownExample = "";
        const bytes = await fetchBytes("examples/template/tervox.dat");
        if (bytes) {
            showMessage("");
            openBytes(NEW_FILE_NAME, bytes);
            view?.focus();
        }
    });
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
    if (!file || !view) {
        return; // the editor is still loading
    }
    const { bytes, missing } = currentBytes();
    if (missing.length > 0) {
        showEncodingTrouble(missing);
        return;
    }
    download(file.name, bytes);
    // The downloaded bytes are now the file: what follows is measured
    // against them, and the stored edit is no longer needed.
    if (edited) {
        file = { ...file, bytes, lines: splitLines(bytes, file.encoding, file.lineEnd) };
        openedText = view.state.doc;
        openedLines = editorLines();
        edited = false;
        localStorage.removeItem(DRAFT_KEY);
        showFileInfo();
    }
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
// A crash or a closed tab loses no edit: the draft is written at once.
addEventListener("pagehide", saveDraft);

performance.mark("tervox:page-script");
applyLanguage();
byId("platform").value = localStorage.getItem("tervox.platform") ?? defaultPlatform();
restoreFolder();
// An unsaved edit comes back first; else index.html?example=NAME opens that
// example at once, while the list of examples comes; else the page starts
// with an empty file, checked as it is typed or pasted.
const asked = new URLSearchParams(location.search).get("example");
(async () => {
    if (!restoreDraft()) {
        if (asked) {
            shownExample = asked;
            await openExample(asked);
        } else {
            load(NEW_FILE_NAME, new Uint8Array());
        }
    }
    // A restored edit, or no file (the example could not be fetched):
    // no first check comes before the editor.
    if (!file || edited) {
        startEditorOnce();
    }
})();
fetch("examples/index.json")
    .then((response) => response.json())
    .then((names) => {
        for (const name of names) {
            byId("example").append(element("option", name, { value: name }));
        }
        byId("example").value = names.includes(shownExample) ? shownExample : "";
    })
    .catch((error) => {
        showMessage(t("page.fetch_failed", {
            path: "examples/index.json",
            reason: String(error),
        }));
    });
