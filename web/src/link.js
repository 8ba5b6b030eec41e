// SPDX-License-Identifier: MIT
// A link that carries the hull: the data file's bytes, deflated, and the language in the address's fragment.
import { state } from "./state.js";
import { byId, showMessage } from "./dom.js";
import { t } from "./language.js";
import { currentBytes } from "./editor-setup.js";
import { showEncodingTrouble } from "./file-info.js";

// The fragment: "#v1;lang=CODE;data=BYTES", the bytes raw DEFLATE in
// base64url without padding. A browser never sends a fragment to the
// server, so the hull stays between the people who hold the link.
// tervox-check --link writes the same form.
const VERSION = "v1";
// Longer links are cut or refused by some browsers, mail programs and
// chat services: past this, the page offers the file instead.
export const LONGEST_LINK = 8000;

function toBase64Url(bytes) {
    let binary = "";
    for (let i = 0; i < bytes.length; i += 0x8000) {
        binary += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
    }
    return btoa(binary).replaceAll("+", "-").replaceAll("/", "_").replace(/=+$/, "");
}

function fromBase64Url(text) {
    if (!/^[A-Za-z0-9_-]*$/.test(text)) {
        throw new Error("not base64url");
    }
    const padded = text.replaceAll("-", "+").replaceAll("_", "/");
    return Uint8Array.from(atob(padded + "=".repeat((4 - (padded.length % 4)) % 4)), (c) =>
        c.charCodeAt(0),
    );
}

async function through(stream, bytes) {
    const piped = new Blob([bytes]).stream().pipeThrough(stream);
    return new Uint8Array(await new Response(piped).arrayBuffer());
}

// The fragment that carries `bytes` in `language`.
export async function fragmentOf(bytes, language) {
    const deflated = await through(new CompressionStream("deflate-raw"), bytes);
    return `#${VERSION};lang=${encodeURIComponent(language)};data=${toBase64Url(deflated)}`;
}

// A fragment's language and bytes, or null when it carries no hull; a
// fragment of this form that cannot be read throws.
export async function readFragment(fragment) {
    const parts = fragment.replace(/^#/, "").split(";");
    if (parts[0] !== VERSION) {
        return null;
    }
    const fields = Object.fromEntries(
        parts.slice(1).map((part) => {
            const at = part.indexOf("=");
            return at < 0 ? [part, ""] : [part.slice(0, at), part.slice(at + 1)];
        }),
    );
    if (fields.data === undefined) {
        return null;
    }
    const bytes = await through(new DecompressionStream("deflate-raw"), fromBase64Url(fields.data));
    return { language: fields.lang ? decodeURIComponent(fields.lang) : null, bytes };
}

// The page's address with the hull of the editor in its fragment, or null
// while the editor's text cannot be written in the file's encoding (which
// is said, unless `quiet`).
export async function currentLink(quiet = false) {
    if (!state.file) {
        return null;
    }
    const { bytes, missing } = currentBytes();
    if (missing.length > 0) {
        if (!quiet) {
            showEncodingTrouble(missing);
        }
        return null;
    }
    const base = location.origin + location.pathname;
    return base + (await fragmentOf(bytes, state.language));
}

// "Copy link": the link into the address bar and onto the clipboard; a
// link too long for mail and chat says so and offers the file instead.
export async function copyLink() {
    const link = await currentLink();
    if (!link) {
        return;
    }
    const note = byId("link-note");
    if (link.length > LONGEST_LINK) {
        note.textContent = t("page.link_too_long", { length: link.length, longest: LONGEST_LINK });
        return;
    }
    history.replaceState(null, "", link);
    try {
        await navigator.clipboard.writeText(link);
        note.textContent = t("page.link_copied");
    } catch {
        // no clipboard for this page (a browser's setting): the link
        // stands in the address bar, to be copied from there
        note.textContent = t("page.link_in_address");
    }
}

// The hull of the page's address, when it carries one: opened by `open`
// (which asks before replacing an edit), in the link's language when the
// page has it; the fragment is then taken from the address, so that a
// reload keeps the edit made since. Returns whether the address carried one.
export async function openLinked(open, setLanguage) {
    let linked;
    try {
        linked = await readFragment(location.hash);
    } catch {
        history.replaceState(null, "", location.href.replace(/#.*$/, ""));
        showMessage(t("page.link_unreadable"));
        return false;
    }
    if (!linked) {
        return false;
    }
    if (linked.language) {
        setLanguage(linked.language);
    }
    history.replaceState(null, "", location.href.replace(/#.*$/, ""));
    open(linked.bytes);
    return true;
}
