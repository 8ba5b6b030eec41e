// SPDX-License-Identifier: MIT
// CodeMirror's view, commands, search and linter: the editor's part of the
// page, loaded once the first check is shown, so that the page's first
// view waits for none of it.
export { defaultKeymap, history, historyKeymap, isolateHistory } from "@codemirror/commands";
export { highlightSelectionMatches, searchKeymap } from "@codemirror/search";
export {
    EditorView,
    drawSelection,
    highlightActiveLine,
    highlightActiveLineGutter,
    highlightSpecialChars,
    keymap,
    lineNumbers,
} from "@codemirror/view";
export { linter, lintGutter, lintKeymap, forceLinting, setDiagnostics } from "@codemirror/lint";
