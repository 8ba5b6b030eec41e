// SPDX-License-Identifier: MIT
// Around the editor: the file's name, size, encoding and line ends, and the cursor's place.
import { byteLength, VALUE_RECORDS } from "./encoding.js";
import { state } from "./state.js";
import { byId } from "./dom.js";
import { t } from "./language.js";

function encodingName() {
    return state.file.encoding === "utf-8" ? "UTF-8" : "Shift_JIS";
}

function lineEndName() {
    return { "\r\n": "CR LF", "\r": "CR", "\n": "LF" }[state.file.lineEnd];
}

export function showFileInfo(bytes) {
    if (!state.file) {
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
