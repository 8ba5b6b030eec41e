// SPDX-License-Identifier: MIT
// The page's languages and texts, from the translation files, and its manuals' pages.
import texts, { manualLanguages } from "tervox:texts";
import { state } from "./state.js";

export { texts };

// The codes of the page's languages, one a translation file.
export const LANGUAGES = Object.keys(texts);

// A text of the translation files with its {named} values put in.
export function t(key, values = {}) {
    const template = texts[state.language][key] ?? texts.en[key] ?? key;
    return template.replace(/\{([a-z_]+)\}/g, (whole, name) =>
        name in values ? String(values[name]) : whole,
    );
}

// A manual's page in the page's language, or in English where it has none.
export function manualPage(name) {
    const folder = manualLanguages.includes(state.language) ? `man/${state.language}/` : "man/";
    return `${folder}${name}.html`;
}

// The page's own texts, labels and links in its language.
export function translatePage() {
    document.documentElement.lang = state.language;
    document.getElementById("language").value = state.language;
    // A text the page already shows (the HTML's English) is left as it
    // is, not drawn again.
    for (const node of document.querySelectorAll("[data-text]")) {
        const text = t(node.dataset.text);
        if (node.textContent.replace(/\s+/g, " ").trim() !== text) {
            node.textContent = text;
        }
    }
    for (const node of document.querySelectorAll("[data-label]")) {
        node.setAttribute("aria-label", t(node.dataset.label));
    }
    for (const node of document.querySelectorAll("[data-alt]")) {
        node.setAttribute("alt", t(node.dataset.alt));
    }
    for (const node of document.querySelectorAll("[data-content]")) {
        node.setAttribute("content", t(node.dataset.content));
    }
    for (const link of document.querySelectorAll("[data-manual]")) {
        link.setAttribute("href", manualPage(link.dataset.manual));
    }
}
