// SPDX-License-Identifier: MIT
// The file's checks: the first on the page's thread before the editor, then the editor's.
import { check, instantiateNow } from "./core.js";
import { state } from "./state.js";
import { $, byId, element, nextFrame, showMessage } from "./dom.js";
import { t } from "./language.js";
import { folderName, platform } from "./platform.js";
import { checkBytes } from "./worker-client.js";
import { currentBytes, positionOf, startEditorOnce } from "./editor-setup.js";
import { applyFix, fixName } from "./fixes.js";
import { show, showPicture, showResults, showRun, showViews } from "./views.js";
import { showValues } from "./values-form.js";
import { showEncodingTrouble, showFileInfo } from "./file-info.js";
import { templateBytes } from "./files.js";

// A larger file is checked first in the worker too: the page never waits
// for it (a data file is a few KB).
const LARGEST_FIRST_CHECK = 64 * 1024;
const SEVERITY = { error: "error", warning: "warning", note: "info" };

// The editor's check of its text: the problems as the editor's diagnostics.
export async function lint(editorView) {
    if (state.starting) {
        showStartScreen();
        return [];
    }
    const checkedDoc = editorView.state.doc;
    const { bytes, missing } = currentBytes();
    showEncodingTrouble(missing);
    showFileInfo(bytes.length);
    // The file as the page's first check found it, unedited and under the
    // same settings, is not checked again: its views stand, its problems
    // are offered with their fixes.
    const shown = state.firstShown;
    state.firstShown = null;
    const again = shown?.file === state.file && !state.edited && shown.settings === settings();
    const result = again ? shown.result : await checkBytes(bytes);
    if (result.failure) {
        showMessage(t("page.check_failed", { reason: result.failure }));
        return [];
    }
    // The fixes offered are those of the text checked: one the text has
    // moved on from is not applied (the next check offers its own).
    const offer = { doc: checkedDoc, bytes, missing: missing.length > 0 };
    const checked = show(result, offer, again ? null : showViews);
    const doc = editorView.state.doc;
    const diagnostics = checked.problems.map((problem, index) => {
        const from = positionOf(doc, problem.line, problem.column);
        const diagnostic = {
            from,
            to: from,
            severity: SEVERITY[problem.severity],
            source: problem.id,
            message: problem.hint ? `${problem.message}\n${problem.hint}` : problem.message,
        };
        if (problem.fix) {
            diagnostic.actions = [
                { name: fixName(problem), apply: () => applyFix(offer, index) },
            ];
        }
        return diagnostic;
    });
    if (state.scrollToFirstProblem) {
        state.scrollToFirstProblem = false;
        const first = checked.problems.find((problem) => problem.line);
        if (first) {
            const at = positionOf(doc, first.line, first.column);
            editorView.dispatch({
                effects: state.codemirror.EditorView.scrollIntoView(at, { y: "center" }),
            });
        }
    }
    return diagnostics;
}

// Until the editor is loaded, the file's text stands in its place and its
// first check is shown from the worker's answer; an edit restored from
// the browser's storage waits for the editor, which encodes it.
export function showPlainText(text) {
    const box = byId("editor");
    const shown = box.firstChild;
    // The same text drawn by boot.js as it came stays as it is.
    if (box.childNodes.length === 1 && shown.className === "plain-text" && shown.textContent === text) {
        return;
    }
    box.replaceChildren(element("pre", text, { class: "plain-text" }));
}
export async function checkBeforeEditor() {
    if (state.starting) {
        startEditorOnce();
        return;
    }
    const loaded = state.file;
    showFileInfo(loaded.bytes.length);
    const result = await firstCheck(loaded);
    if (!state.view && state.file === loaded) {
        // else the editor, or another file, came first and checks it
        if (result.failure) {
            showMessage(t("page.check_failed", { reason: result.failure }));
        } else {
            await showFirst(loaded, result);
        }
    }
    startEditorOnce();
}

// The first check's views a part at a time, each laid out in a frame of
// its own: the problems, the run and the results, then the values' form,
// then the picture. No one task lays out the whole page. Once all are
// shown, the editor's first check of the file takes this one.
async function showFirst(loaded, result) {
    const checked = show(result, undefined, (shown) => {
        showRun(shown, result);
        showResults(shown);
    });
    for (const part of [() => showValues(checked), () => showPicture(result)]) {
        await nextFrame();
        if (state.view || state.file !== loaded) {
            return; // the editor, or another file, has the views now
        }
        part();
    }
    state.firstShown = { file: loaded, result, settings: settings() };
}

function settings() {
    return JSON.stringify([folderName(), platform(), state.language]);
}

// The first check on the page's thread, by the module boot.js compiled, as
// soon as the module is there: the worker's thread may start much later.
// The module's functions are compiled as they are first called, a few
// milliseconds; the worker checks every later edit, and a large file.
async function firstCheck({ bytes, name }) {
    const compiled = await self.tervoxStart?.compiled;
    if (compiled && bytes.length <= LARGEST_FIRST_CHECK) {
        try {
            const core = instantiateNow(compiled);
            return check(core, {
                bytes,
                label: name,
                folder: folderName(),
                windows: platform() === "windows",
                language: state.language,
            });
        } catch {
            // the worker checks it, and says what failed
        }
    }
    return checkBytes(bytes);
}

// The first screen: what the page is for and the ways in, no problem and
// no result (there is no file yet), and the form as the template's, its
// captions and Simpson's multipliers filled in: typing the particulars and
// the half-breadths into it gives a complete file.
export async function showStartScreen() {
    byId("start").hidden = false;
    document.documentElement.classList.remove("opening");
    showFileInfo();
    $("problems").replaceChildren();
    $("fix-all").hidden = true;
    state.lastSummary = "";
    byId("summary").textContent = "";
    byId("timing").textContent = "";
    $("prediction").textContent = "";
    byId("report").textContent = "";
    showResults({ results: null });
    byId("picture").hidden = true;
    byId("no-picture").hidden = false;
    for (const name of ["report-download", "json-download", "picture-download"]) {
        $(name).disabled = true;
    }
    const bytes = await templateBytes();
    if (!bytes || !state.starting) {
        return;
    }
    const result = await firstCheck({ bytes, name: state.file.name });
    if (!state.starting || result.failure) {
        return;
    }
    const checked = JSON.parse(new TextDecoder().decode(result.json)).files[0];
    showValues({ ...checked, problems: [] });
    // For tests and benchmarks: the page's first view is shown.
    if (!document.body.dataset.firstCheck) {
        document.body.dataset.firstCheck = performance.now().toFixed(1);
        performance.mark("tervox:first-check");
    }
}
