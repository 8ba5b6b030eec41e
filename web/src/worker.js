// SPDX-License-Identifier: MIT
// The checking, off the page's thread. A message {module} gives the cores'
// module, compiled by the page (boot.js), or {module: null} when the page
// could not compile it, and the worker fetches it itself; checks asked for
// before it wait for it. A message {id, bytes, label, folder,
// windows, language} (`language` a language's code, "en", "ja", ...) is
// answered with tervox-check's exit status and the bytes of its JSON and
// picture in that language, and of the report tervox would write. A message {id, bytes, folder, windows, fix} (`fix` a
// problem's number in that JSON, or -1 for every safe fix) is answered with
// the bytes mended by the cores' fixes and the number of fixes applied.
import { check, fix, instantiate } from "./core.js";

let given;
let asked = 0;
const ready = new Promise((resolve) => {
    given = resolve;
})
    .then(instantiate)
    .then((core) => {
        // With no check asked for yet, a first check of the box hull's size
        // while the page fetches its file: the engine compiles the module's
        // functions on their first call.
        if (asked === 0) {
            check(core, {
                bytes: new TextEncoder().encode("       1.0\n".repeat(102)),
                label: "",
                folder: "",
            });
        }
        return core;
    });

self.onmessage = async (event) => {
    if ("module" in event.data) {
        given(event.data.module);
        return;
    }
    const { id } = event.data;
    ++asked;
    try {
        const core = await ready;
        if (event.data.fix !== undefined) {
            const result = { id, ...fix(core, event.data) };
            self.postMessage(result, [result.fixed.buffer]);
            return;
        }
        const result = { id, ...check(core, event.data) };
        self.postMessage(result, [
            result.json.buffer,
            result.picture.buffer,
            result.report.buffer,
        ]);
    } catch (error) {
        self.postMessage({ id, failure: String(error) });
    }
};
