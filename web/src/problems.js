// SPDX-License-Identifier: MIT
// A check's problems: each at its place, with its manual's entry and its fix; their summary.
import { state } from "./state.js";
import { $, byId, element } from "./dom.js";
import { manualPage, t } from "./language.js";
import { positionOf } from "./editor-setup.js";
import { applyFix, fixName } from "./fixes.js";

// A fix is offered with the editor: until it is made (the first check is
// shown before it), the fixes' buttons stand disabled, and the editor's
// own check of the file, a moment later, enables them.
export function showProblems(checked, offer) {
    const problems = $("problems");
    problems.replaceChildren();
    const fixAll = $("fix-all");
    fixAll.hidden = !checked.problems.some((problem) => problem.fix?.applicability === "safe");
    fixAll.disabled = !offer;
    fixAll.onclick = () => applyFix(offer, -1);
    for (const [index, problem] of checked.problems.entries()) {
        const place = problem.line ? `${problem.line}:${problem.column}` : t("page.whole_file");
        const button = element("button", "", { type: "button", class: problem.severity });
        button.append(element("span", place, { class: "place" }));
        // The line names the severity once: as the programs do in English,
        // and in its own word alone in a language whose word differs.
        const severity = t(`page.severity_${problem.severity}`);
        if (severity === problem.severity) {
            button.append(element("span", ` ${problem.severity}: ${problem.message} `));
        } else {
            button.append(element("span", severity, { class: "severity" }));
            button.append(element("span", ` ${problem.message} `));
        }
        if (problem.hint) {
            button.append(element("span", problem.hint, { class: "hint" }));
        }
        button.addEventListener("click", () => {
            if (!state.view) {
                return;
            }
            const at = positionOf(state.view.state.doc, problem.line, problem.column);
            state.view.dispatch({ selection: { anchor: at }, scrollIntoView: true });
            state.view.focus();
        });
        const entry = element("li");
        const manual = element("a", `[${problem.id}]`, {
            href: `${manualPage("tervox-check")}#${problem.id}`,
            class: "problem-id",
        });
        entry.append(button, manual);
        if (problem.fix) {
            const action = fixName(problem);
            const fix = element("button", action, {
                type: "button",
                class: `fix ${problem.fix.applicability}`,
                "aria-label": t("page.fix_named", { action, id: problem.id, place }),
                "data-test": "fix",
            });
            fix.disabled = !offer;
            fix.addEventListener("click", () => applyFix(offer, index));
            entry.append(fix);
        }
        problems.append(entry);
    }
    if (checked.problems.length === 0) {
        problems.append(element("li", t("page.no_problem")));
    }
    // Announced once per change: the summary is rewritten only when it
    // says something new.
    const count = (severity) => checked.problems.filter((p) => p.severity === severity).length;
    const summary = t("page.summary", {
        errors: count("error"),
        warnings: count("warning"),
        notes: count("note"),
    });
    if (summary !== state.lastSummary) {
        state.lastSummary = summary;
        byId("summary").textContent = summary;
    }
}

