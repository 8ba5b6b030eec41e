// SPDX-License-Identifier: MIT
// No edit lost: the edit kept in the browser's storage, and a question before it is replaced.
import { state } from "./state.js";
import { $, byId, showMessage } from "./dom.js";
import { t } from "./language.js";
import { DRAFT_KEY } from "./storage.js";
import { load } from "./files.js";
import { showLineEndChoice } from "./file-info.js";

const LARGEST_DRAFT = 1024 * 1024; // an edit larger than this is not stored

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
export function saveDraft() {
    try {
        if (!state.edited) {
            localStorage.removeItem(DRAFT_KEY);
            return;
        }
        const text = state.view.state.doc.toString();
        if (text.length + state.file.bytes.length > LARGEST_DRAFT) {
            return;
        }
        localStorage.setItem(
            DRAFT_KEY,
            JSON.stringify({
                name: state.file.name,
                bytes: toBase64(state.file.bytes),
                text,
                lineEnd: state.file.lineEnd,
            }),
        );
    } catch {
        // storage full or refused: the edit stays in the editor only
    }
}

export function restoreDraft() {
    try {
        const draft = JSON.parse(localStorage.getItem(DRAFT_KEY));
        if (!draft || typeof draft.text !== "string") {
            return false;
        }
        load(draft.name, fromBase64(draft.bytes), draft.text);
        // The line ends the page was asked to write (a CR-only file's).
        if (["\n", "\r\n"].includes(draft.lineEnd) && draft.lineEnd !== state.file.lineEnd) {
            state.file.lineEnd = draft.lineEnd;
            state.edited = true;
            showLineEndChoice();
        }
        showMessage(t("page.restored", { name: draft.name }), "info");
        return true;
    } catch {
        localStorage.removeItem(DRAFT_KEY);
        return false;
    }
}

// Replacing an edited file asks first: `replace` runs once the person
// agrees, `keep` when they keep their edit.
export function replaceEdited(what, replace, keep = () => {}) {
    if (!state.file || !state.edited) {
        replace();
        return;
    }
    const box = byId("replace");
    byId("replace-question").textContent = t("page.replace_question", { name: state.file.name, what });
    box.hidden = false;
    const answer = (yes) => () => {
        box.hidden = true;
        $("replace-yes").onclick = null;
        $("replace-no").onclick = null;
        document.removeEventListener("keydown", escape, true);
        (yes ? replace : keep)();
    };
    $("replace-yes").onclick = answer(true);
    $("replace-no").onclick = answer(false);
    // Esc keeps the edit, as "Keep my edit" does.
    const escape = (event) => {
        if (event.key === "Escape") {
            event.preventDefault();
            event.stopPropagation();
            answer(false)();
        }
    };
    document.addEventListener("keydown", escape, true);
    $("replace-no").focus();
}
