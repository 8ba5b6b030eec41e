// SPDX-License-Identifier: MIT
// The checking, off the page's thread: the cores' WebAssembly module on a
// data file's bytes. The first message gives the module, {module}; then a
// message {bytes, label, folder, windows, japanese} is answered with tervox-check's exit status and the bytes of its JSON and
// picture (in Japanese or English), and of the report tervox would write.

// The module was built for WASI; it writes nothing, so its few imports
// (closing, seeking and writing C streams) do nothing.
const WASI = {
    fd_close: () => 0,
    fd_seek: () => 0,
    fd_write: () => 0,
};

const INPUT = { data: 0, label: 1, folder: 2 };
const OUTPUT = { json: 0, picture: 1, report: 2 };

const encoder = new TextEncoder();

function put(core, which, bytes) {
    const at = core.tervox_input(which, bytes.length);
    new Uint8Array(core.memory.buffer, at, bytes.length).set(bytes);
}

function take(core, which) {
    const at = core.tervox_output(which);
    const size = core.tervox_output_size(which);
    return new Uint8Array(core.memory.buffer, at, size).slice();
}

// The module, compiled by the page (boot.js) while this worker started,
// comes in the first message; {module: null} when the page could not
// compile it, and the worker fetches it itself.
let given;
const ready = new Promise((resolve) => {
    given = resolve;
}).then(start);
let asked = 0;
function start(module) {
    const instance = module
        ? WebAssembly.instantiate(module, { wasi_snapshot_preview1: WASI })
        : fetch("tervox.wasm")
              .then((response) => response.arrayBuffer())
              .then((bytes) => WebAssembly.instantiate(bytes, { wasi_snapshot_preview1: WASI }))
              .then((made) => made.instance);
    return instance.then((made) => {
        const core = made.exports;
        core._initialize();
        // With no check asked for yet, a first check of the box hull's size
        // while the page fetches its file: the engine compiles the module's
        // functions on their first call.
        if (asked === 0) {
            put(core, INPUT.data, encoder.encode("       1.0\n".repeat(102)));
            core.tervox_check(0, 0);
        }
        return core;
    });
}

self.onmessage = async (event) => {
    if ("module" in event.data) {
        given(event.data.module);
        return;
    }
    const { id, bytes, label, folder, windows, japanese } = event.data;
    ++asked;
    try {
        const core = await ready;
        const started = performance.now();
        put(core, INPUT.data, bytes);
        put(core, INPUT.label, encoder.encode(label));
        put(core, INPUT.folder, encoder.encode(folder));
        const status = core.tervox_check(windows ? 1 : 0, japanese ? 1 : 0);
        const result = {
            id,
            status,
            json: take(core, OUTPUT.json),
            picture: take(core, OUTPUT.picture),
            report: take(core, OUTPUT.report),
            milliseconds: performance.now() - started,
        };
        self.postMessage(result, [
            result.json.buffer,
            result.picture.buffer,
            result.report.buffer,
        ]);
    } catch (error) {
        self.postMessage({ id, failure: String(error) });
    }
};
