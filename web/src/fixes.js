// SPDX-License-Identifier: MIT
// The problems' fixes, by the cores' own (tervox-check --fix's bytes), each one edit.
import { splitLines } from "./encoding.js";
import { state } from "./state.js";
import { byId, showMessage } from "./dom.js";
import { t } from "./language.js";
import { fixBytes } from "./worker-client.js";
import { editorLines } from "./editor-setup.js";

// "Fix" for a safe fix, "Apply suggestion" for an unsafe one.
export function fixName(problem) {
    return t(problem.fix.applicability === "safe" ? "page.fix" : "page.apply_suggestion");
}

// Mends the text checked in `offer` by the cores: the fix of its problem
// `problem`, or every safe fix (-1), as tervox-check --fix mends a file.
export async function applyFix(offer, problem) {
    if (!offer || !state.view || offer.doc !== state.view.state.doc) {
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
    if (result.applied === 0 || offer.doc !== state.view.state.doc) {
        return;
    }
    showMended(result.fixed);
    showMessage(t("page.fixed", { count: result.applied }), "info");
    state.fixShown = true;
    state.codemirror.forceLinting(state.view);
}

// The mended bytes put into the editor as one edit, which undo takes back
// whole: each changed line replaced from its first changed character to
// its last, every other character left as it is.
function showMended(bytes) {
    const { file, view } = state;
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
        annotations: [state.codemirror.isolateHistory.of("full")],
        userEvent: "input.fix",
    });
    state.mended = { doc: view.state.doc, bytes };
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
