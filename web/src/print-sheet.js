// SPDX-License-Identifier: MIT
// The sheet to hand in: the date and the hull's link at its head, then the print dialog; a stale link leaves the address.
import { state } from "./state.js";
import { byId } from "./dom.js";
import { t } from "./language.js";
import { LONGEST_LINK, currentLink } from "./link.js";

let asked = 0;

// The link on the sheet follows the file: it is made again after each
// check (the last one asked for wins).
export async function refreshSheetLink() {
    const mine = ++asked;
    let link = null;
    try {
        link = state.view || !state.edited ? await currentLink(true) : null;
    } catch {
        link = null;
    }
    if (mine !== asked) {
        return;
    }
    // A link copied into the address earlier no longer names the file once
    // it is edited or another is opened: the address drops it.
    if (location.hash.startsWith("#v1;") && link !== location.href) {
        history.replaceState(null, "", location.origin + location.pathname + location.search);
    }
    const shown = byId("sheet-link");
    shown.textContent =
        link && link.length <= LONGEST_LINK ? link : link ? t("page.sheet_no_link") : "";
}

// The date the sheet is printed, in the page's language.
function dateTheSheet() {
    const now = new Date();
    byId("sheet-date").textContent = t("page.sheet_date", {
        date: now.toLocaleDateString(state.language, { year: "numeric", month: "long", day: "numeric" }),
    });
}

export function printSheet() {
    dateTheSheet();
    print();
}

// Printed from the browser's menu too.
addEventListener("beforeprint", dateTheSheet);
