// SPDX-License-Identifier: MIT
// Runs first, inside the page's head, while the rest of the page is still
// being read. Served, it fetches the example the page's address names
// (index.html?example=NAME) and shows its text as soon as it comes, before
// the page's script is there; once that text (or, with no example, the
// page's first view) is on screen, it fetches and compiles the cores'
// module (compiled as it streams in, off the page's thread), for the page's
// first check and then for the checker's worker. The page's script takes
// all of it over. Opened from a file on disk, the page cannot load its
// module or checker (the browser refuses them to a file: address), so it
// says so in the person's language and gives the one command that serves
// its folder.
import texts from "tervox:served-texts";
import { describe, splitLines } from "./encoding.js";
import { DRAFT_KEY, startingLanguage } from "./storage.js";

if (location.protocol === "file:") {
    document.addEventListener("DOMContentLoaded", () => {
        const chosen = startingLanguage(Object.keys(texts));
        // The folder of index.html; a Windows drive's path loses its
        // leading slash.
        let folder = decodeURIComponent(location.pathname.replace(/\/[^/]*$/, "")) || "/";
        if (/^\/[A-Za-z]:/.test(folder)) {
            folder = folder.slice(1).replaceAll("/", "\\");
        }
        const note = document.getElementById("served-only");
        const command = document.createElement("code");
        command.textContent = `python3 -m http.server --directory "${folder}" 8000`;
        const address = document.createElement("code");
        address.textContent = "http://127.0.0.1:8000/";
        note.append(texts[chosen], " ", command, " → ", address);
        note.lang = chosen;
        note.hidden = false;
        for (const part of document.querySelectorAll("main, .controls, #start")) {
            part.hidden = true;
        }
    });
}

// Calls `then` once `element` (or, without one, the page's first view) is
// on screen: at the largest paint the browser reports of it, which it
// reports only once that paint is shown. Where it reports no paint of it
// (something larger is shown already), 100 ms after the next frame; where
// it reports no paints at all, after the next frame; in a hidden page,
// which paints nothing, at once.
function onceShown(element, then) {
    let done = false;
    let observer = null;
    const go = () => {
        if (!done) {
            done = true;
            observer?.disconnect();
            then();
        }
    };
    if (document.visibilityState === "hidden") {
        go();
        return;
    }
    if (PerformanceObserver.supportedEntryTypes?.includes("largest-contentful-paint")) {
        observer = new PerformanceObserver((list) => {
            if (list.getEntries().some((entry) => !element || entry.element === element)) {
                go();
            }
        });
        observer.observe({ type: "largest-contentful-paint", buffered: true });
    }
    requestAnimationFrame(() => setTimeout(go, observer ? 100 : 0));
}

// The example's text where the editor will be, as the page's script shows
// it before its editor is made (its lines joined by LF), unless an edit
// kept in the browser's storage is to come back instead. The text's box,
// or null when nothing was drawn.
function showEarly(bytes) {
    try {
        if (localStorage.getItem(DRAFT_KEY)) {
            return null;
        }
    } catch {
        return null;
    }
    const box = document.getElementById("editor");
    if (!box || box.firstChild) {
        return null;
    }
    const kind = describe(bytes);
    const text = splitLines(bytes, kind.encoding, kind.lineEnd)
        .map((line) => line.text)
        .join("\n");
    performance.mark("tervox:text-shown");
    const plain = document.createElement("pre");
    plain.className = "plain-text";
    plain.textContent = text;
    box.append(plain);
    return plain;
}

if (location.protocol !== "file:") {
    // Marks on the page's timeline (tervox:...), for a profile of its start.
    performance.mark("tervox:boot");
    // On a first visit the module (about 200 KB) is asked for once the text
    // the person came for is shown: on a slow line it would share the line
    // with that text and the page's script, and hold back the page's
    // largest paint. Kept by the service worker, it is asked for at once.
    let fetchModule;
    const compiled = new Promise((resolve) => {
        fetchModule = resolve;
    })
        .then(() => {
            performance.mark("tervox:module-asked");
            return WebAssembly.compileStreaming(fetch("tervox.wasm"));
        })
        .catch(() => null);
    compiled.then(() => performance.mark("tervox:module-compiled"));
    if (navigator.serviceWorker?.controller) {
        fetchModule();
    }
    self.tervoxStart = { compiled, example: null };
    const example = new URLSearchParams(location.search).get("example");
    // The first screen (where to start) is for a page with nothing to
    // open: with an example or a kept edit to come, it is not drawn at all.
    let kept = null;
    try {
        kept = localStorage.getItem(DRAFT_KEY);
    } catch {
        // no storage: nothing kept
    }
    if (example || kept) {
        document.documentElement.classList.add("opening");
    }
    if (example) {
        const path = `examples/${encodeURIComponent(example)}/tervox.dat`;
        const response = fetch(path);
        // Its bytes, read here: the page's script takes them as they are.
        const bytes = response
            .then((answer) => (answer.ok ? answer.arrayBuffer() : null))
            .then((buffer) => buffer && new Uint8Array(buffer));
        self.tervoxStart.example = { path, response, bytes };
        const draw = (read) => onceShown(showEarly(read), fetchModule);
        bytes
            .catch(() => null) // a failure is the page's to show, if it opens the example
            .then((read) => {
                if (!read) {
                    onceShown(null, fetchModule);
                } else if (document.getElementById("editor")) {
                    draw(read);
                } else {
                    document.addEventListener("DOMContentLoaded", () => draw(read));
                }
            });
    } else {
        onceShown(null, fetchModule);
    }
}
