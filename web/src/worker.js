// SPDX-License-Identifier: MIT
// The checking, off the page's thread: the cores' WebAssembly module on a
// data file's bytes. A message {bytes, label, folder, windows, japanese} is
// answered with tervox-check's exit status and the bytes of its JSON and
// picture (in Japanese or English), and of the report tervox would write.
// A message with `fix` (a problem's number in that JSON, or -1 for every
// safe fix) is answered with the bytes mended by the cores' fixes and the
// number of fixes applied.

// The module was built for WASI; it writes nothing, so its few imports
// (closing, seeking and writing C streams) do nothing.
const WASI = {
    fd_close: () => 0,
    fd_seek: () => 0,
    fd_write: () => 0,
};

const INPUT = { data: 0, label: 1, folder: 2 };
const OUTPUT = { json: 0, picture: 1, report: 2, fixed: 3 };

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

const ready = WebAssembly.instantiateStreaming(fetch("tervox.wasm"), {
    wasi_snapshot_preview1: WASI,
}).then(({ instance }) => {
    const core = instance.exports;
    core._initialize();
    // A first check of the box hull's size while the page fetches its file:
    // the engine compiles the module's functions on their first call.
    put(core, INPUT.data, encoder.encode("       1.0\n".repeat(102)));
    core.tervox_check(0, 0);
    return core;
});

self.onmessage = async (event) => {
    const { id, bytes, label, folder, windows, japanese, fix } = event.data;
    try {
        const core = await ready;
        if (fix !== undefined) {
            put(core, INPUT.data, bytes);
            put(core, INPUT.folder, encoder.encode(folder));
            const applied = core.tervox_fix(windows ? 1 : 0, fix);
            const fixed = take(core, OUTPUT.fixed);
            self.postMessage({ id, applied, fixed }, [fixed.buffer]);
            return;
        }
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
