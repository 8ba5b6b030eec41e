// SPDX-License-Identifier: MIT
// Around the editor: the file's name, size, encoding and line ends, and the cursor's place.
import { byteLength, VALUE_RECORDS } from "./encoding.js";
import { state } from "./state.js";
import { byId, element } from "./dom.js";
import { t } from "./language.js";
import { saveDraft } from "./draft.js";
import { recheck } from "./editor-setup.js";

function encodingName() {
    return state.file.encoding === "utf-8" ? "UTF-8" : "Shift_JIS";
}

function lineEndName() {
    return { "\r\n": "CR LF", "\r": "CR", "\n": "LF" }[state.file.lineEnd];
}

export function showFileInfo(bytes) {
    if (!state.file || state.starting) {
        byId("file-name").textContent = ""; // nothing opened yet
        return;
    }
    if (bytes !== undefined) {
        state.shownBytes = bytes;
    } else if (!state.edited) {
        state.shownBytes = state.file.bytes.length;
    }
    byId("file-name").textContent =
        t("page.file_info", {
            name: state.file.name,
            bytes: state.shownBytes,
            encoding: encodingName(),
            line_end: lineEndName(),
        }) + (state.edited ? ` ${t("page.edited")}` : "");
    byId("file-name").classList.toggle("edited", state.edited);
}

export function showLineEndNote() {
    const note = byId("line-end-note") ?? byId("encoding-note");
    if (state.file.lineEnd === "\r") {
        note.dataset.lineEnd = t("page.cr_only");
    } else {
        delete note.dataset.lineEnd;
    }
    showLineEndChoice();
}

// Beside the note on CR-only line ends, the page's own mend of them: the
// lines written with LF, or CR LF, ends; the file is then checked as
// tervox reads it. Undone by opening the file again.
export function showLineEndChoice() {
    let choice = byId("line-end-choice");
    if (!choice) {
        choice = element("p", undefined, { id: "line-end-choice" });
        for (const [end, key, hook] of [
            ["\n", "page.line_end_lf", "line-end-lf"],
            ["\r\n", "page.line_end_crlf", "line-end-crlf"],
        ]) {
            const button = element("button", "", { type: "button", "data-test": hook, "data-text": key });
            button.addEventListener("click", () => writeLineEnds(end));
            choice.append(button, " ");
        }
        byId("encoding-note").after(choice);
    }
    for (const button of choice.querySelectorAll("button")) {
        button.textContent = t(button.dataset.text);
    }
    choice.hidden = !state.file || state.file.lineEnd !== "\r";
}

function writeLineEnds(end) {
    const { file, view } = state;
    if (!file || !view || file.lineEnd !== "\r") {
        return; // the editor is still loading
    }
    state.file = { ...file, lineEnd: end };
    state.mended = null;
    state.edited = true;
    showLineEndNote();
    byId("encoding-note").textContent = "";
    showFileInfo();
    showCursor();
    recheck();
    saveDraft();
}

export function showCursor() {
    if (!state.file || !state.view) {
        return;
    }
    const head = state.view.state.selection.main.head;
    const line = state.view.state.doc.lineAt(head);
    const column = byteLength(line.text.slice(0, head - line.from), state.file.encoding) + 1;
    const value = state.file.lineEnd !== "\r" && VALUE_RECORDS.has(line.number);
    byId("cursor").textContent = t(
        value ? (column <= 12 ? "page.cursor_value" : "page.cursor_comment") : "page.cursor",
        { line: line.number, column },
    );
}

// Beside the editor: the note on CR-only line ends, and the characters the
// file's encoding cannot write.
export function showEncodingTrouble(missing) {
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
