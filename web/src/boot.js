// SPDX-License-Identifier: MIT
// Runs before the page's module, as a plain script. Served, it starts the
// checker's worker at once and, while the worker starts, fetches and
// compiles the cores' module for it (compiled as it streams in, off the
// page's thread); it also fetches the example the page's address names
// (index.html?example=NAME). The page's script takes both over. Opened
// from a file on disk, the page cannot load its module or checker (the
// browser refuses them to a file: address), so it says so in the person's
// language and gives the one command that serves its folder.
import texts from "tervox:served-texts";

function language() {
    try {
        const stored = localStorage.getItem("tervox.language");
        if (stored in texts) {
            return stored;
        }
    } catch {
        // no storage for files on disk: the browser's languages decide
    }
    for (const tag of navigator.languages ?? [navigator.language]) {
        const primary = String(tag).toLowerCase().split("-")[0];
        if (primary in texts) {
            return primary;
        }
    }
    return "en";
}

if (location.protocol === "file:") {
    document.addEventListener("DOMContentLoaded", () => {
        const chosen = language();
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
        for (const part of document.querySelectorAll("main, .controls")) {
            part.hidden = true;
        }
    });
}

if (location.protocol !== "file:") {
    const worker = new Worker("worker.js");
    WebAssembly.compileStreaming(fetch("tervox.wasm"))
        .catch(() => null)
        .then((module) => worker.postMessage({ module }));
    self.tervoxStart = { worker, example: null };
    const example = new URLSearchParams(location.search).get("example");
    if (example) {
        const path = `examples/${encodeURIComponent(example)}/tervox.dat`;
        const response = fetch(path);
        response.catch(() => {}); // a failure is the page's to show, if it opens the example
        self.tervoxStart.example = { path, response };
    }
}
