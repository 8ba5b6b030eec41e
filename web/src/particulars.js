// SPDX-License-Identifier: MIT
// The waterline's particulars, their working (the Simpson table and the formulas) and their CSV.
import { state } from "./state.js";
import { $, element } from "./dom.js";
import { t } from "./language.js";

// The particulars in the order of the check's JSON, each with its unit
// (none for a ratio).
export const PARTICULARS = [
    ["tpc", "t/cm"],
    ["fwa_mm", "mm"],
    ["cw", ""],
    ["cb", ""],
    ["cvp", ""],
    ["lcf_from_midship", "m"],
    ["lcf_from_station_1", "m"],
    ["i_t", "m⁴"],
    ["i_l_midship", "m⁴"],
    ["i_f", "m⁴"],
    ["km", "m"],
    ["bml", "m"],
    ["kml", "m"],
    ["gml", "m"],
    ["mct_1cm", "t·m/cm"],
    ["righting_moment_1deg", "t·m"],
];
const UNIT = Object.fromEntries(PARTICULARS);
// The inputs and results of a CSV row, by their JSON names.
const INPUTS = ["mean_draught", "displacement", "kg", "ordinate_spacing"];
const RESULTS = ["waterplane_area", "kb", "bm", "gm"];
const DENSITY = 1.025;
const SIN_ONE_DEGREE = Math.sin(Math.PI / 180);

// A figure worked out from the values: six significant digits, with an
// exponent only below 0.0001, as the checker's text writes it.
export function worked(value) {
    if (value === null || value === undefined) {
        return "?";
    }
    const rounded = Number(value.toPrecision(6));
    if (rounded !== 0 && Math.abs(rounded) < 1e-4) {
        return rounded.toExponential().replace(/e([+-])(\d)$/, "e$10$2");
    }
    return String(rounded);
}

// A value as tervox stores it (a float): its shortest decimal.
export function stored(value) {
    if (value === null || value === undefined) {
        return "?";
    }
    const single = Math.fround(value);
    for (let digits = 1; digits < 10; digits += 1) {
        const candidate = Number(single.toPrecision(digits));
        if (Math.fround(candidate) === single) {
            return String(candidate);
        }
    }
    return String(single);
}

const withUnit = (number, unit) => (unit ? `${number} ${unit}` : number);
const formed = (value, unit) =>
    value === null || value === undefined ? t("text.particular_not_formed") : withUnit(worked(value), unit);

function input(checked, quantity) {
    return checked.values.find((value) => value.quantity === quantity) ?? null;
}

export function showParticulars(checked) {
    const table = $("particulars");
    const working = $("working");
    table.replaceChildren();
    working.replaceChildren();
    // Without results (a value missing or unreadable) there is no working
    // and every particular is null: one line says so.
    const figures = Boolean(checked.results && checked.working);
    $("csv-download").disabled = !figures;
    if (!figures) {
        table.append(element("caption", t("text.particulars_none")));
        return;
    }
    for (const [key, unit] of PARTICULARS) {
        const value = checked.particulars[key];
        const row = element("tr");
        row.append(
            element("th", t(`text.particular_${key}`), { scope: "row" }),
            element("td", value === null ? t("text.particular_not_formed") : worked(value), {
                class: "number",
            }),
            element("td", value === null ? "" : unit),
            element("td", t(`page.about_${key}`), { class: "about" }),
        );
        table.append(row);
    }
    working.append(simpsonTable(checked.working), formulas(checked));
}

// The Simpson table as a textbook sets it out, with its sums.
function simpsonTable(working) {
    const lever = t("text.working_lever");
    const table = element("table", undefined, { class: "simpson" });
    table.append(element("caption", t("text.working_legend")));
    const head = element("tr");
    for (const name of [t("text.working_station"), lever, "y", "m", "m·y", `m·y·${lever}`,
        `m·y·${lever}²`, "y³", "m·y³"]) {
        head.append(element("th", name, { scope: "col" }));
    }
    table.append(element("thead"), element("tbody"), element("tfoot"));
    table.tHead.append(head);
    for (const row of working.rows) {
        const line = element("tr");
        line.append(element("th", row.station, { scope: "row" }));
        for (const cell of [worked(row.lever), stored(row.half_breadth), stored(row.multiplier),
            worked(row.m_y), worked(row.m_y_lever), worked(row.m_y_lever2), worked(row.y3),
            worked(row.m_y3)]) {
            line.append(element("td", cell, { class: "number" }));
        }
        table.tBodies[0].append(line);
    }
    const sums = element("tr");
    const { sums: s } = working;
    sums.append(element("th", t("text.working_sums"), { scope: "row" }));
    for (const cell of ["", "", "", worked(s.m_y), worked(s.m_y_lever), worked(s.m_y_lever2), "",
        worked(s.m_y3)]) {
        sums.append(element("td", cell, { class: "number" }));
    }
    table.tFoot.append(sums);
    return table;
}

// Each figure's formula with its numbers put in, in the checker's words.
function formulas(checked) {
    const p = checked.particulars;
    const hull = checked.hull ?? {};
    const shown = (quantity) => input(checked, quantity)?.shown ?? "?";
    const h = shown("ordinate_spacing");
    const delta = shown("displacement");
    const result = (key) => stored(checked.results[key].value);
    const a = result("waterplane_area");
    const l = worked(hull.length);
    const b = worked(hull.beam);
    const v = worked(hull.volume);
    const draught = shown("mean_draught");
    const kb = result("kb");
    const lcf = worked(p.lcf_from_midship);
    const density = stored(DENSITY);
    const lines = [
        ["length", { h, value: withUnit(l, "m") }],
        ["beam", { y: worked(hull.beam === undefined ? undefined : hull.beam / 2), value: formed(hull.beam, "m") }],
        ["volume", { displacement: delta, density, value: withUnit(v, "m³") }],
        ["area", { h, sum: worked(checked.working.sums.m_y), value: withUnit(a, "m²") }],
        ["tpc", { density, a }],
        ["fwa_mm", { displacement: delta, tpc: worked(p.tpc) }],
        ["cw", { a, l, b }],
        ["cb", { v, l, b, t: draught }],
        ["cvp", { v, a, t: draught }],
        ["lcf_from_midship", { h, moment: worked(checked.working.sums.m_y_lever), sum: worked(checked.working.sums.m_y) }],
        ["lcf_from_station_1", { h, lcf }],
        ["i_t", { h, sum: worked(checked.working.sums.m_y3) }],
        ["i_l_midship", { h, sum: worked(checked.working.sums.m_y_lever2) }],
        ["i_f", { i_l: worked(p.i_l_midship), a, lcf }],
        ["km", { kb, bm: result("bm") }],
        ["bml", { i_f: worked(p.i_f), v }],
        ["kml", { kb, bml: worked(p.bml) }],
        ["gml", { kml: worked(p.kml), kg: shown("kg") }],
        ["mct_1cm", { displacement: delta, gml: worked(p.gml), l }],
        ["righting_moment_1deg", { displacement: delta, gm: result("gm"), sin: worked(SIN_ONE_DEGREE) }],
    ];
    const list = element("ul", undefined, { class: "formulas" });
    for (const [key, values] of lines) {
        const value = key in UNIT ? formed(p[key], UNIT[key]) : values.value;
        list.append(element("li", t(`text.working_${key}`, { ...values, value })));
    }
    const block = element("div");
    block.append(element("p", t("text.working_formulas")), list);
    return block;
}

// One row for a spreadsheet: the file, its inputs, the four results and
// the particulars, each column named as its member of the check's JSON.
export function particularsCsv(checked) {
    const names = ["file", ...INPUTS, ...RESULTS, ...PARTICULARS.map(([key]) => key)];
    const quote = (text) => (/[",\r\n]/.test(text) ? `"${text.replaceAll('"', '""')}"` : text);
    const cells = [
        quote(checked.file),
        ...INPUTS.map((quantity) => input(checked, quantity)?.shown ?? ""),
        ...RESULTS.map((key) => (checked.results ? stored(checked.results[key].value) : "")),
        ...PARTICULARS.map(([key]) => {
            const value = checked.particulars?.[key];
            return value === null || value === undefined ? "" : String(value);
        }),
    ];
    return `${names.join(",")}\r\n${cells.join(",")}\r\n`;
}

export function csvBytes() {
    return state.lastChecked ? new TextEncoder().encode(particularsCsv(state.lastChecked)) : null;
}
