// SPDX-License-Identifier: MIT
// The page's state, in one object: the file, the editor, the last check and the worker.

export const state = {
    // The page's language (a code of the translation files).
    language: "en",
    // The file as opened: its bytes, name, encoding and line end, its text
    // as opened (its lines, and as the editor's text once there is an
    // editor), and whether the editor's text still is that text.
    file: null,
    openedLines: [""],
    openedText: null,
    edited: false,
    // The message of the last fix is shown (it goes with the next change).
    fixShown: false,
    // The bytes mended by the last fix and the editor's text they became:
    // the download and the checks take those bytes while the text is
    // unchanged.
    mended: null,
    // An edit restored from the browser's storage, waiting for the editor,
    // which encodes it.
    waitingText: undefined,
    // Nothing opened yet: the page shows its first screen, and no problem.
    starting: false,
    // The templates' bytes (promises), by path.
    templates: {},
    // Values the form refused, by their index in file order: the text as
    // typed, its message, and the record's columns 1-12 when it was typed.
    refused: new Map(),
    // The example shown in the list of examples ("" for none).
    shownExample: "",

    // CodeMirror (./editor-view.js, ./editor.js), set once it is loaded:
    // the page's first check waits for none of it.
    codemirror: null,
    // The editor, once it is made; its first start, once asked for.
    view: null,
    editorStarted: null,
    // The timer that writes the draft after an edit.
    draftTimer: 0,
    // The next check of the editor's text scrolls to its first problem.
    scrollToFirstProblem: false,

    // The first check shown before the editor, and the settings it was made
    // under: the editor's first check of the same file takes it.
    firstShown: null,
    // The last check's report, JSON and picture, and whether tervox would
    // write the whole report.
    lastReport: null,
    lastJson: null,
    lastPicture: null,
    complete: false,
    lastChecked: null,
    // The problems' summary shown, and the file's size shown.
    lastSummary: "",
    shownBytes: 0,

    // The checker's worker, its last request's number and the answers
    // waited for, by number.
    worker: null,
    nextRequest: 0,
    waiting: new Map(),
};
