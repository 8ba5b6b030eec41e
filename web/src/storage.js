// SPDX-License-Identifier: MIT
// The keys of what the page keeps in the browser's storage, and the language it starts in.

// boot.js, which runs before the page's script, reads them too.
export const LANGUAGE_KEY = "tervox.language";
export const DRAFT_KEY = "tervox.draft";
export const PLATFORM_KEY = "tervox.platform";
// Followed by the platform: the folder of the run on Linux or Windows.
export const FOLDER_KEY = "tervox.folder.";

// Of the page's languages (`codes`): the one chosen on this page before,
// else the first of the browser's languages that is one of them, else
// English.
export function startingLanguage(codes) {
    try {
        const stored = localStorage.getItem(LANGUAGE_KEY);
        if (codes.includes(stored)) {
            return stored;
        }
    } catch {
        // no storage for files on disk: the browser's languages decide
    }
    for (const tag of navigator.languages ?? [navigator.language]) {
        const primary = String(tag).toLowerCase().split("-")[0];
        if (codes.includes(primary)) {
            return primary;
        }
    }
    return "en";
}
