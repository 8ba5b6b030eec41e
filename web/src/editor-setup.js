// SPDX-License-Identifier: MIT
// The editor: made after the first check, it holds the file's text and gives its bytes.
import { encodeLines, byteLength, VALUE_RECORDS } from "./encoding.js";
import { state } from "./state.js";
import { byId, nextFrame, nextTask, showMessage } from "./dom.js";
import { t } from "./language.js";
import { startWorker } from "./worker-client.js";
import { lint } from "./checking.js";
import { showCursor, showFileInfo } from "./file-info.js";
import { saveDraft } from "./draft.js";

export function editorLines(doc = state.view.state.doc) {
    const lines = [];
    for (const line of doc.iterLines()) {
        lines.push(line);
    }
    return lines;
}

// The bytes the editor holds: the file's own while unedited, else its text
// encoded back as the file was.
export function currentBytes() {
    const { file, mended, view } = state;
    if (!state.edited) {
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
export function positionOf(doc, line, column) {
    if (!line) {
        return 0;
    }
    if (state.file.lineEnd === "\r" && line === 1) {
        let left = Math.max(column - 1, 0);
        for (let number = 1; number <= doc.lines; ++number) {
            const at = doc.line(number);
            const size = byteLength(at.text, state.file.encoding);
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
        used += byteLength(character, state.file.encoding);
        index += character.length;
    }
    return index;
}

// Checks the file again as it stands, after the platform, folder or
// language changed: the editor's linter runs by itself only on edits.
export async function recheck() {
    const { view } = state;
    if (state.file && view) {
        const diagnostics = await lint(view);
        view.dispatch(state.codemirror.setDiagnostics(view.state, diagnostics));
    }
}

// Home on a value record goes to column 1, where its number begins, not to
// the first character after the leading blanks.
function valueRecordHome(extend) {
    return (editorView) => {
        const head = editorView.state.selection.main.head;
        const line = editorView.state.doc.lineAt(head);
        if (state.file.lineEnd === "\r" || !VALUE_RECORDS.has(line.number)) {
            return false;
        }
        const anchor = extend ? editorView.state.selection.main.anchor : line.from;
        editorView.dispatch({ selection: { anchor, head: line.from }, scrollIntoView: true });
        return true;
    };
}

export function editorState(doc) {
    const cm = state.codemirror;
    return cm.EditorState.create({
        doc,
        extensions: [
            cm.Prec.highest(
                cm.keymap.of([
                    { key: "Home", run: valueRecordHome(false), shift: valueRecordHome(true) },
                ]),
            ),
            // A plain text editor: no completion, brackets or folding,
            // which a data file of numbers has no use for.
            cm.lineNumbers(),
            cm.highlightActiveLineGutter(),
            cm.highlightSpecialChars(),
            cm.history(),
            cm.drawSelection(),
            cm.highlightActiveLine(),
            cm.highlightSelectionMatches(),
            cm.keymap.of([
                ...cm.defaultKeymap,
                ...cm.searchKeymap,
                ...cm.historyKeymap,
                ...cm.lintKeymap,
            ]),
            cm.lintGutter(),
            cm.linter(lint, { delay: 150 }),
            cm.EditorView.updateListener.of((update) => {
                if (update.docChanged) {
                    // Text typed on the first screen is the file now.
                    if (state.starting) {
                        state.starting = false;
                        byId("start").hidden = true;
                    }
                    // The message of a fix goes with the next change (its
                    // undo among them).
                    if (state.fixShown && !update.transactions.some((tr) => tr.isUserEvent("input.fix"))) {
                        state.fixShown = false;
                        byId("info").textContent = "";
                    }
                    state.edited = isEdited(update.state.doc);
                    showFileInfo();
                    clearTimeout(state.draftTimer);
                    state.draftTimer = setTimeout(saveDraft, 300);
                }
                if (update.selectionSet || update.docChanged) {
                    showCursor();
                }
            }),
            cm.EditorView.contentAttributes.of({ "aria-label": t("page.editor") }),
        ],
    });
}

// Whether the editor's text, or the line ends it is written with, differ
// from the file opened.
export function isEdited(doc) {
    return !doc.eq(state.openedText) || state.file.lineEnd !== state.file.openedLineEnd;
}

// A file opened in the editor, at its first line.
export function putIntoEditor(text) {
    state.view.setState(editorState(state.openedText));
    state.view.scrollDOM.scrollTop = 0;
    state.view.scrollDOM.scrollLeft = 0;
    putEdit(text);
}
// An edit of the file opened (a restored draft), when there is one, as the
// editor's text. It is where the editor's history starts: undo does not
// take it back to the file opened behind the person's back, and the page
// goes on knowing the text differs from that file.
function putEdit(text) {
    if (text !== undefined && text !== state.openedText.toString()) {
        const { view } = state;
        view.dispatch({
            changes: { from: 0, to: view.state.doc.length, insert: text },
            annotations: state.codemirror.Transaction.addToHistory.of(false),
        });
    }
}

// After the first check is shown, the editor; once it is there, the
// service worker keeps the page's files for use offline: fetching them
// holds up neither. A frame is drawn first, with the check in it.
export function startEditorOnce() {
    startWorker();
    state.editorStarted ??= nextFrame()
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

// The editor, loaded after the first check is shown; it takes over the
// file as it stands and checks it as it is edited.
async function startEditor() {
    const cm = { ...(await import("./editor-view.js")) };
    state.codemirror = cm;
    // Each part's code runs in a task of its own; the editor is made in
    // the next.
    await nextTask();
    Object.assign(cm, await import("./editor.js"));
    await nextTask();
    // The editor's state with the file in it is made in one task, the
    // editor off the page in the next; it takes the text's place in the
    // one after and checks the file once that is drawn.
    const made = state.file;
    if (state.file) {
        state.scrollToFirstProblem = true;
        state.openedText = cm.Text.of(state.openedLines);
    }
    const first = state.file
        ? editorState(state.openedText)
        : cm.EditorState.create({ doc: "" });
    await nextTask();
    const view = new cm.EditorView({ state: first });
    state.view = view;
    if (state.file !== made) {
        // another file was opened meanwhile: the editor takes that one
        state.openedText = cm.Text.of(state.openedLines);
        view.setState(editorState(state.openedText));
    }
    // The scroller is reached with the keyboard too, to scroll a long line.
    view.scrollDOM.setAttribute("tabindex", "0");
    view.scrollDOM.setAttribute("aria-label", t("page.editor"));
    if (state.file) {
        putEdit(state.waitingText);
    }
    await nextTask();
    byId("editor").replaceChildren(view.dom);
    view.requestMeasure();
    await nextFrame();
    if (state.file) {
        showCursor();
        cm.forceLinting(view);
    }
}
