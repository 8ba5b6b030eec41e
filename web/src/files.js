// SPDX-License-Identifier: MIT
// Files in and out: a file, an example or the template opened; the outputs downloaded.
import { describe, splitLines } from "./encoding.js";
import { state } from "./state.js";
import { byId, element, showMessage } from "./dom.js";
import { t } from "./language.js";
import { DRAFT_KEY } from "./storage.js";
import { currentBytes, editorLines, putIntoEditor } from "./editor-setup.js";
import { checkBeforeEditor, showPlainText, showStartScreen } from "./checking.js";
import { showCursor, showEncodingTrouble, showFileInfo, showLineEndNote } from "./file-info.js";
import { replaceEdited } from "./draft.js";

const LARGEST_FILE = 4 * 1024 * 1024; // data files are a few KB
export const NEW_FILE_NAME = "tervox.dat";

// Puts a file into the editor and checks it; `text`, when given, is an
// edit of it to show instead (a restored draft).
export function load(name, bytes, text) {
    performance.mark("tervox:file-loaded");
    state.starting = false;
    state.refused.clear();
    byId("start").hidden = true;
    const kind = describe(bytes);
    const lines = splitLines(bytes, kind.encoding, kind.lineEnd);
    // `openedLineEnd`: the line end the file came with, which the person
    // may have the page rewrite (a file of CR-only line ends).
    state.file = { name, bytes, lines, ...kind, openedLineEnd: kind.lineEnd };
    state.mended = null;
    state.openedLines = lines.map((line) => line.text);
    state.openedText = state.view ? state.codemirror.Text.of(state.openedLines) : null;
    state.edited = false;
    state.scrollToFirstProblem = true;
    if (state.view) {
        putIntoEditor(text);
    } else {
        state.waitingText = text;
        const opened = state.openedLines.join("\n");
        state.edited = text !== undefined && text !== opened;
        showPlainText(state.edited ? text : opened);
    }
    if (!state.edited) {
        localStorage.removeItem(DRAFT_KEY);
    }
    showMessage("");
    showFileInfo();
    showCursor();
    showLineEndNote();
    if (state.view) {
        state.codemirror.forceLinting(state.view);
    } else if (!state.edited) {
        checkBeforeEditor();
    }
}

export function download(name, bytes) {
    const url = URL.createObjectURL(new Blob([bytes], { type: "application/octet-stream" }));
    const link = element("a", "", { href: url, download: name });
    document.body.append(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(url), 1000);
}

// Why a file cannot be a data file (too large, or not text), or null.
function refusal(name, size, bytes) {
    if (size > LARGEST_FILE) {
        return t("page.too_large", { name, size: (size / 1048576).toFixed(1) });
    }
    if (bytes && bytes.subarray(0, 65536).includes(0)) {
        return t("page.not_text", { name });
    }
    return null;
}

function openBytes(name, bytes) {
    const refused = refusal(name, bytes.length, bytes);
    if (refused) {
        showMessage(refused);
        return false;
    }
    load(name, bytes);
    return true;
}

// A file of one's own: refused at once when it cannot be a data file,
// before an edit is asked about; else opened in place of the file (an
// edited one asks).
export async function openOwn(chosen) {
    showMessage("");
    let refused = refusal(chosen.name, chosen.size, null);
    const bytes = refused ? null : new Uint8Array(await chosen.arrayBuffer());
    refused ??= refusal(chosen.name, bytes.length, bytes);
    if (refused) {
        showMessage(refused);
        return;
    }
    replaceEdited(chosen.name, () => {
        byId("example").value = "";
        state.shownExample = "";
        load(chosen.name, bytes);
    });
}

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

export async function openExample(name) {
    const bytes = await fetchBytes(`examples/${encodeURIComponent(name)}/tervox.dat`);
    if (bytes) {
        showMessage("");
        openBytes(NEW_FILE_NAME, bytes);
    }
}

// An example chosen from the list: an edited file asks first, and stays
// chosen in the list when it is kept.
export function chooseExample(event) {
    const name = event.target.value;
    if (!name) {
        return;
    }
    replaceEdited(
        name,
        () => {
            state.shownExample = name;
            byId("example").value = name;
            openExample(name);
        },
        () => {
            event.target.value = state.shownExample;
        },
    );
}

// The template in the page's language: its captions are the person's to
// read (tervox reads only columns 1-12, the same in every language). The
// Japanese one is in Shift_JIS, as tervox's report is.
const TEMPLATES = { en: "examples/template/tervox.dat", ja: "examples/template/ja/tervox.dat" };
export function templateBytes() {
    const path = TEMPLATES[state.language] ?? TEMPLATES.en;
    // fetched once; a failed fetch is tried again the next time
    state.templates[path] ??= fetchBytes(path).then((bytes) => {
        if (!bytes) {
            delete state.templates[path];
        }
        return bytes;
    });
    return state.templates[path];
}

// A new hull: the template, in place of the file (an edited one asks).
export function newHull() {
    replaceEdited(t("page.new_hull_what"), async () => {
        byId("example").value = "";
        state.shownExample = "";
        const bytes = await templateBytes();
        if (bytes) {
            showMessage("");
            openBytes(NEW_FILE_NAME, bytes);
            state.view?.focus();
        }
    });
}

// The page with nothing opened: its first screen (what it is for, and the
// ways in), an empty editor, and the form of the template, which the first
// value typed into it opens.
export function startScreen() {
    load(NEW_FILE_NAME, new Uint8Array());
    state.starting = true;
    showStartScreen();
}

// The names of the examples into their list.
export function listExamples() {
    fetch("examples/index.json")
        .then((response) => response.json())
        .then((names) => {
            for (const name of names) {
                byId("example").append(element("option", name, { value: name }));
                byId("start-example").append(element("option", name, { value: name }));
            }
            byId("example").value = names.includes(state.shownExample) ? state.shownExample : "";
        })
        .catch((error) => {
            showMessage(t("page.fetch_failed", {
                path: "examples/index.json",
                reason: String(error),
            }));
        });
}

export function downloadReport() {
    if (state.lastReport && state.complete) {
        download("tervox.out", state.lastReport);
    }
}
export function downloadJson() {
    if (state.lastJson) {
        download(`${state.file.name}.json`, state.lastJson);
    }
}
export function downloadPicture() {
    if (state.lastPicture) {
        download(`${state.file.name}.svg`, state.lastPicture);
    }
}
export function downloadData() {
    if (!state.file || !state.view) {
        return; // the editor is still loading
    }
    const { bytes, missing } = currentBytes();
    if (missing.length > 0) {
        showEncodingTrouble(missing);
        return;
    }
    // tervox reads its data from tervox.dat alone, whatever the file was called.
    download(NEW_FILE_NAME, bytes);
    // The downloaded bytes are now the file: what follows is measured
    // against them, and the stored edit is no longer needed.
    if (state.edited) {
        const { file } = state;
        state.file = {
            ...file,
            bytes,
            lines: splitLines(bytes, file.encoding, file.lineEnd),
            openedLineEnd: file.lineEnd,
        };
        state.openedText = state.view.state.doc;
        state.openedLines = editorLines();
        state.edited = false;
        localStorage.removeItem(DRAFT_KEY);
        showFileInfo();
    }
}
