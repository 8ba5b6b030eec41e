// SPDX-License-Identifier: MIT
// The page's script: its parts wired to the page's controls, and its start.
import { state } from "./state.js";
import { $, byId } from "./dom.js";
import { LANGUAGES, t, translatePage } from "./language.js";
import { LANGUAGE_KEY, PLATFORM_KEY, FOLDER_KEY, startingLanguage } from "./storage.js";
import { defaultPlatform, platform, restoreFolder } from "./platform.js";
import { recheck, startEditorOnce } from "./editor-setup.js";
import { showCursor, showFileInfo } from "./file-info.js";
import { showGlossary } from "./views.js";
import { replaceEdited, restoreDraft, saveDraft } from "./draft.js";
import { copyLink, openLinked } from "./link.js";
import { csvBytes } from "./particulars.js";
import { printSheet } from "./print-sheet.js";
import {
    NEW_FILE_NAME,
    chooseExample,
    download,
    downloadData,
    downloadJson,
    downloadPicture,
    downloadReport,
    listExamples,
    load,
    newHull,
    openExample,
    openOwn,
    startScreen,
} from "./files.js";

// The tervox page: a data file in an editor with its problems where they
// are, the values as a form beside the text, the results, the run's
// prediction, the waterplane and the report, all from the same cores as
// the programs, running in a worker. Nothing leaves the browser. The page
// starts with its first screen (the template, a file or an example; the
// form is the template's) and an empty editor, checked once typed in; an
// edit is kept in the browser's storage until it is downloaded or
// replaced. A problem with a fix
// offers it, and the safe ones mend the file at once, by the cores' own
// fixes: tervox-check --fix's bytes.

state.language = startingLanguage(LANGUAGES);

// The page in its language: its own texts, the editor's label, the
// glossary and the lines around the editor.
function applyLanguage() {
    translatePage();
    state.view?.contentDOM.setAttribute("aria-label", t("page.editor"));
    state.view?.scrollDOM.setAttribute("aria-label", t("page.editor"));
    showGlossary();
    showFileInfo();
    showCursor();
}

for (const input of [$("file-input"), byId("start-file")]) {
    input.addEventListener("change", (event) => {
        const chosen = event.target.files[0];
        event.target.value = "";
        if (chosen) {
            openOwn(chosen);
        }
    });
}
// A file dropped anywhere, the editor too, is opened as a file (the
// editor would insert its text); dropped text is the editor's own.
document.addEventListener("dragover", (event) => event.preventDefault());
document.addEventListener(
    "drop",
    (event) => {
        const dropped = event.dataTransfer?.files[0];
        if (dropped) {
            event.preventDefault();
            event.stopPropagation();
            openOwn(dropped);
        }
    },
    true,
);
byId("example").addEventListener("change", chooseExample);
byId("start-example").addEventListener("change", chooseExample);
$("new-hull").addEventListener("click", newHull);
byId("start-new").addEventListener("click", newHull);
$("report-download").addEventListener("click", downloadReport);
$("json-download").addEventListener("click", downloadJson);
$("picture-download").addEventListener("click", downloadPicture);
$("data-download").addEventListener("click", downloadData);
$("csv-download").addEventListener("click", () => {
    const bytes = csvBytes();
    if (bytes) {
        download(`${state.file.name}.csv`, bytes);
    }
});
$("copy-link").addEventListener("click", copyLink);
$("print").addEventListener("click", printSheet);
// A phone's bar of sections: each button brings its section's heading to
// the top, under the bar.
for (const button of document.querySelectorAll("[data-jump]")) {
    button.addEventListener("click", () => {
        byId(`${button.dataset.jump}-heading`).scrollIntoView({ block: "start" });
    });
}
byId("platform").addEventListener("change", () => {
    localStorage.setItem(PLATFORM_KEY, platform());
    restoreFolder();
    recheck();
});
byId("folder").addEventListener("change", () => {
    localStorage.setItem(FOLDER_KEY + platform(), byId("folder").value);
    recheck();
});
function setLanguage(language) {
    if (!LANGUAGES.includes(language) || language === state.language) {
        return;
    }
    state.language = language;
    localStorage.setItem(LANGUAGE_KEY, state.language);
    applyLanguage();
    recheck();
}
byId("language").addEventListener("change", () => setLanguage(byId("language").value));
// A crash or a closed tab loses no edit: the draft is written at once.
addEventListener("pagehide", saveDraft);

performance.mark("tervox:page-script");
applyLanguage();
byId("platform").value = localStorage.getItem(PLATFORM_KEY) ?? defaultPlatform();
restoreFolder();
// A link's hull, in place of the file (an edited one asks).
const openLinkedHull = () =>
    openLinked(
        (bytes) =>
            replaceEdited(t("page.linked_hull"), () => {
                byId("example").value = "";
                state.shownExample = "";
                load(NEW_FILE_NAME, bytes);
            }),
        setLanguage,
    );
// A link pasted into the address of the open page changes its fragment only.
addEventListener("hashchange", openLinkedHull);

// An unsaved edit comes back first; a link's hull then opens in its place
// once the person agrees; else index.html?example=NAME opens that example
// at once, while the list of examples comes; else the page shows its first
// screen, with an empty editor checked once typed or pasted into.
const asked = new URLSearchParams(location.search).get("example");
(async () => {
    const restored = restoreDraft();
    const linked = await openLinkedHull();
    if (!restored && !linked) {
        if (asked) {
            state.shownExample = asked;
            await openExample(asked);
        } else {
            startScreen();
        }
    }
    // A restored edit, or no file (the example could not be fetched):
    // no first check comes before the editor.
    if (!state.file || state.edited) {
        startEditorOnce();
    }
})();
listExamples();
