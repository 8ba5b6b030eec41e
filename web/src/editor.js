// SPDX-License-Identifier: MIT
// CodeMirror's commands, search and linter: the editor's part of the page
// after its view (./editor-view.js), loaded once the first check is shown,
// so that the page's first view waits for none of it.
export { defaultKeymap, history, historyKeymap, isolateHistory } from "@codemirror/commands";
export { highlightSelectionMatches, searchKeymap } from "@codemirror/search";
export { linter, lintGutter, lintKeymap, forceLinting, setDiagnostics } from "@codemirror/lint";
