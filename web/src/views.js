// SPDX-License-Identifier: MIT
// A check's other views: the run's prediction, the results, the particulars, the report and the picture.
import { state } from "./state.js";
import { $, byId, element } from "./dom.js";
import { t, texts } from "./language.js";
import { showProblems } from "./problems.js";
import { showValues } from "./values-form.js";
import { showParticulars } from "./particulars.js";
import { refreshSheetLink } from "./print-sheet.js";

const RESULTS = [
    ["waterplane_area", "m²"],
    ["kb", "m"],
    ["bm", "m"],
    ["gm", "m"],
];
// The report's captions, which are Japanese: glossed for readers of the
// page in another language.
const GLOSSED = ["draught", "displacement", "kg", "spacing", "station", "half_breadth", "waterplane_area", "kb", "bm", "gm"];
const utf8 = new TextDecoder("utf-8");

export function showResults(checked) {
    const results = $("results");
    results.replaceChildren();
    for (const [key, unit] of RESULTS) {
        const row = element("tr");
        const shown = checked.results ? checked.results[key].report : "";
        const value = element("td", shown, { class: "number" });
        row.append(
            element("th", t(`result.${key}`), { scope: "row" }),
            value,
            element("td", unit),
            element("td", t(`page.about_${key}`), { class: "about" }),
        );
        results.append(row);
    }
    // The particulars and the link follow the results wherever they are shown.
    showParticulars(checked);
    $("copy-link").disabled = false;
    refreshSheetLink();
}

export function showPicture(result) {
    const picture = byId("picture");
    if (picture.dataset.url) {
        URL.revokeObjectURL(picture.dataset.url);
    }
    picture.dataset.url = URL.createObjectURL(new Blob([result.picture], { type: "image/svg+xml" }));
    // The picture's own size, so that the box keeps its shape as it loads.
    const size = /<svg[^>]* width="([\d.]+)" height="([\d.]+)"/.exec(utf8.decode(result.picture.subarray(0, 400)));
    if (size) {
        picture.setAttribute("width", size[1]);
        picture.setAttribute("height", size[2]);
    }
    // Drawn at once, from memory: a printed sheet holds it wherever it stands.
    picture.loading = "eager";
    picture.src = picture.dataset.url;
    picture.hidden = false;
    byId("no-picture").hidden = true;
}

// Shows a check's problems, offering the fixes of `offer`'s text (none
// before the editor is made), and its other views by `views` (none: they
// stand); returns the file's part of its JSON.
export function show(result, offer, views = showViews) {
    const document_ = JSON.parse(utf8.decode(result.json));
    const checked = document_.files[0];
    state.lastChecked = checked;
    showProblems(checked, offer);
    views?.(checked, result);
    // For tests and benchmarks: when the first check was shown (ms after
    // navigation), how many checks the page has shown with its editor, the
    // last one's time in the cores (in the worker, after an edit).
    if (!document.body.dataset.firstCheck) {
        document.body.dataset.firstCheck = performance.now().toFixed(1);
        performance.mark("tervox:first-check");
    }
    if (state.view) {
        document.body.dataset.checks = String(Number(document.body.dataset.checks ?? 0) + 1);
    }
    document.body.dataset.lastCheckTime = result.milliseconds.toFixed(3);
    return checked;
}

// The views of a check other than its problems.
export function showViews(checked, result) {
    showRun(checked, result);
    showResults(checked);
    showValues(checked);
    showPicture(result);
}

// The run's prediction and the report, and what can be downloaded of them.
export function showRun(checked, result) {
    const prediction = checked.prediction;
    $("prediction").textContent =
        t("text.run_in_assumed", { folder: checked.folder, summary: prediction.summary }) +
        (prediction.standard_error ? `\n${prediction.standard_error.trimEnd()}` : "");
    state.lastReport = result.report;
    state.lastJson = result.json;
    state.lastPicture = result.picture;
    $("json-download").disabled = false;
    $("picture-download").disabled = false;
    state.complete = prediction.complete;
    // tervox writes its report in Japanese, in Shift_JIS.
    byId("report").textContent = state.complete
        ? new TextDecoder("shift_jis").decode(result.report)
        : t("page.no_report");
    $("report-download").disabled = !state.complete;
    byId("timing").textContent = t("page.timing", {
        milliseconds: result.milliseconds.toFixed(1),
    });
}

// The report's Japanese captions, each with its meaning in the page's
// language; a reader of the Japanese page needs none.
export function showGlossary() {
    const list = byId("glossary");
    list.replaceChildren();
    list.hidden = state.language === "ja";
    if (list.hidden) {
        return;
    }
    const terms = element("dl");
    for (const key of GLOSSED) {
        terms.append(
            element("dt", texts.ja[`page.gloss_${key}`], { lang: "ja" }),
            element("dd", t(`page.gloss_${key}`)),
        );
    }
    list.append(element("p", t("page.glossary")), terms);
}
