// SPDX-License-Identifier: MIT
// The values as a form beside the text: a value typed, or a column pasted, into its record.
import { byteLength, valueField, VALUE_RECORD_LIST } from "./encoding.js";
import { state } from "./state.js";
import { byId, element, showMessage } from "./dom.js";
import { t } from "./language.js";

// Of the 50 values in file order: the particulars, then the half-breadths.
const FIRST_HALF_BREADTH = 4;
const STATIONS = 23;

// The values as a form: one row a value, its box holding columns 1-12 of
// its record; a box being typed in is left as the person has it.
export function showValues(checked) {
    const values = byId("values");
    const faulty = new Set(checked.problems.map((problem) => problem.line).filter(Boolean));
    if (values.rows.length !== checked.values.length) {
        values.replaceChildren();
        checked.values.forEach((_, index) => {
            const row = element("tr");
            const input = element("input", undefined, {
                type: "text",
                inputmode: "decimal",
                spellcheck: "false",
                autocomplete: "off",
                size: "12",
                maxlength: "40",
                "data-index": String(index),
            });
            input.addEventListener("change", () => writeValues(index, [input.value]));
            if (index >= FIRST_HALF_BREADTH && index < FIRST_HALF_BREADTH + STATIONS) {
                input.addEventListener("paste", (event) => pasteColumn(event, index));
            }
            const cell = element("td", undefined, { class: "written" });
            cell.append(input);
            row.append(element("td"), element("th", undefined, { scope: "row" }), cell, element("td"));
            values.append(row);
        });
    }
    checked.values.forEach((value, index) => {
        const row = values.rows[index];
        // A value the file does not reach yet: the line it will stand on.
        row.cells[0].textContent = String(value.line ?? VALUE_RECORD_LIST[index]);
        row.cells[1].textContent = value.name;
        row.cells[3].textContent = value.readable ? value.shown : t("text.unreadable");
        const input = row.cells[2].firstChild;
        input.setAttribute("aria-label", `${value.name} (${t("text.heading_columns")})`);
        if (document.activeElement !== input) {
            input.value = (value.written ?? "").trim();
        }
        const bad = Boolean(value.line) && faulty.has(value.line);
        row.classList.toggle("faulty", bad);
        input.setAttribute("aria-invalid", String(bad));
    });
}

// Writes typed values into their records, starting at the value `first`
// in file order: each right-aligned in columns 1-12 with a decimal point,
// the record's comment columns and the file's line ends kept.
function writeValues(first, typed) {
    if (!state.view) {
        return false;
    }
    const fields = [];
    for (const [k, text] of typed.entries()) {
        const field = valueField(text);
        if (field.error) {
            showMessage(t(`page.form_${field.error}`, { text: text.trim() }));
            return false;
        }
        fields.push({ index: first + k, field: field.text });
    }
    const lines = fields.map(({ index }) => VALUE_RECORD_LIST[index]);
    const needed = Math.max(...lines);
    if (state.view.state.doc.lines < needed) {
        state.view.dispatch({
            changes: {
                from: state.view.state.doc.length,
                insert: "\n".repeat(needed - state.view.state.doc.lines),
            },
        });
    }
    const doc = state.view.state.doc;
    const changes = [];
    for (const [k, { field }] of fields.entries()) {
        const line = doc.line(lines[k]);
        // The comment: what stands from column 13 on.
        let used = 0;
        let split = 0;
        for (const character of line.text) {
            if (used >= 12) {
                break;
            }
            used += byteLength(character, state.file.encoding);
            split += character.length;
        }
        if (used > 12) {
            showMessage(t("page.form_straddle", { line: lines[k] }));
            return false;
        }
        changes.push({ from: line.from, to: line.from + split, insert: field });
    }
    showMessage("");
    state.view.dispatch({ changes });
    return true;
}

// A column of numbers pasted from a spreadsheet (one a line, or a row
// separated by tabs) into a half-breadth fills the stations from there on.
function pasteColumn(event, index) {
    const pasted = event.clipboardData?.getData("text/plain") ?? "";
    const numbers = pasted.split(/[\t\r\n]+/).map((n) => n.trim()).filter((n) => n !== "");
    if (numbers.length < 2) {
        return;
    }
    event.preventDefault();
    const room = FIRST_HALF_BREADTH + STATIONS - index;
    if (numbers.length > room) {
        showMessage(t("page.form_too_many", { count: numbers.length, room }));
        return;
    }
    event.target.blur();
    writeValues(index, numbers);
}

