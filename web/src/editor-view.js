// SPDX-License-Identifier: MIT
// CodeMirror's state and view, the larger part of the editor: loaded in a
// task of its own, before the commands, search and linter (./editor.js),
// so that neither holds the page for long.
export { EditorState, Prec, Text, Transaction } from "@codemirror/state";
export {
    EditorView,
    drawSelection,
    highlightActiveLine,
    highlightActiveLineGutter,
    highlightSpecialChars,
    keymap,
    lineNumbers,
} from "@codemirror/view";
