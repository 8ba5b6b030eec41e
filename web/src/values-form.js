// SPDX-License-Identifier: MIT
// The values as a form beside the text: a value typed, or a column pasted, into its record.
import { byteLength, valueField, VALUE_RECORD_LIST } from "./encoding.js";
import { state } from "./state.js";
import { byId, element, showMessage } from "./dom.js";
import { t } from "./language.js";
import { NEW_FILE_NAME, load, templateBytes } from "./files.js";

// Of the 50 values in file order: the particulars, then the half-breadths.
const SPACING = 3;
const FIRST_HALF_BREADTH = 4;
const STATIONS = 23;

// The values as a form: one row a value, its box holding columns 1-12 of
// its record; a box being typed in is left as the person has it, and so is
// a box whose value was refused, until it is mended or its record changes.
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
                id: `value-${index}`,
            });
            input.addEventListener("change", () => writeValues(index, [input.value]));
            if (index >= FIRST_HALF_BREADTH && index < FIRST_HALF_BREADTH + STATIONS) {
                input.addEventListener("paste", (event) => pasteColumn(event, index));
            }
            const cell = element("td", undefined, { class: "written" });
            cell.append(input, element("span", "", { class: "form-note", id: `value-${index}-note` }));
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
        const written = value.written ?? "";
        const refused = state.refused.get(index);
        if (refused && refused.written !== written) {
            state.refused.delete(index); // its record was changed in the text, or undone
        }
        if (document.activeElement !== input && !state.refused.has(index)) {
            input.value = written.trim();
        }
        const bad = Boolean(value.line) && faulty.has(value.line);
        row.classList.toggle("faulty", bad);
        input.dataset.faulty = String(bad);
        input.dataset.written = written;
        showNote(index, index === SPACING ? spacingNote(value) : "");
    });
}

// The spacing's box says what it is: a twentieth of the length between
// stations 1 and 21, and the length the results use.
function spacingNote(value) {
    const h = Number(value.shown);
    return value.readable && Number.isFinite(h) && h > 0
        ? t("page.form_spacing_length", { length: String(Number((20 * h).toPrecision(12))) })
        : t("page.form_spacing");
}

// A box's note beside it (the spacing's, or why its value was refused),
// named as its description; a refused value is marked invalid.
function showNote(index, note) {
    const input = byId(`value-${index}`);
    const span = byId(`value-${index}-note`);
    const refused = state.refused.get(index);
    const text = refused ? refused.message : note;
    if (span.textContent !== text) {
        span.textContent = text;
    }
    span.classList.toggle("refused", Boolean(refused));
    if (text) {
        input.setAttribute("aria-describedby", span.id);
    } else {
        input.removeAttribute("aria-describedby");
    }
    input.setAttribute("aria-invalid", String(Boolean(refused) || input.dataset.faulty === "true"));
}

// A value refused at its box: the box keeps the text as typed, is marked,
// and says why beside it; the file is unchanged.
function refuse(index, typed, message) {
    const input = byId(`value-${index}`);
    state.refused.set(index, { typed, message, written: input.dataset.written ?? "" });
    showNote(index, "");
}
// A box whose value was written: its refusal, if any, is gone.
function accept(index) {
    if (state.refused.delete(index)) {
        showNote(index, index === SPACING ? t("page.form_spacing") : "");
    }
}

// Writes typed values into their records, starting at the value `first`
// in file order: each right-aligned in columns 1-12 with a decimal point,
// the record's comment columns and the file's line ends kept. A record the
// file does not reach yet is written on a line of its own, ended as the
// file's lines are. On the first screen the template is opened first.
async function writeValues(first, typed) {
    if (!state.view) {
        return false;
    }
    const fields = [];
    for (const [k, text] of typed.entries()) {
        const field = valueField(text);
        if (field.error) {
            refuse(first, typed.length === 1 ? text : byId(`value-${first}`).value,
                t(`page.form_${field.error}`, { text: text.trim() }));
            return false;
        }
        fields.push({ index: first + k, field: field.text });
    }
    if (state.starting) {
        const bytes = await templateBytes();
        if (!bytes) {
            return false;
        }
        load(NEW_FILE_NAME, bytes);
    }
    const doc = state.view.state.doc;
    const lines = fields.map(({ index }) => VALUE_RECORD_LIST[index]);
    const needed = Math.max(...lines);
    const changes = [];
    const added = [];
    for (const [k, { field, index }] of fields.entries()) {
        if (lines[k] > doc.lines) {
            added[lines[k] - doc.lines - 1] = field;
            continue;
        }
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
            refuse(index, byId(`value-${index}`).value, t("page.form_straddle", { line: lines[k] }));
            return false;
        }
        changes.push({ from: line.from, to: line.from + split, insert: field });
    }
    // The lines the file does not have yet, each given its line end: the
    // empty line after the file's last line end is one of them.
    const lastIsNew = doc.line(doc.lines).length === 0;
    if (needed > doc.lines) {
        const texts = Array.from({ length: needed - doc.lines }, (_, k) => added[k] ?? "");
        changes.push({ from: doc.length, insert: `${texts.map((text) => `\n${text}`).join("")}\n` });
    } else if (needed === doc.lines && lastIsNew) {
        changes.push({ from: doc.length, insert: "\n" });
    }
    showMessage("");
    for (const { index } of fields) {
        accept(index);
    }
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
        refuse(index, event.target.value, t("page.form_too_many", { count: numbers.length, room }));
        return;
    }
    event.target.blur();
    writeValues(index, numbers);
}
