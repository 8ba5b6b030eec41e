// SPDX-License-Identifier: MIT
// The cores' WebAssembly module asked to check a data file: given its
// bytes, the name it is read by, the folder of the run, the platform and
// the language's code ("en", "ja", ...), it answers with tervox-check's exit status and the bytes of
// its JSON and picture, and of the report tervox would write; asked to mend
// it, with the bytes tervox-check --fix writes.

// The module was built for WASI; it writes nothing, so its few imports
// (closing, seeking and writing C streams) do nothing.
const WASI = {
    fd_close: () => 0,
    fd_seek: () => 0,
    fd_write: () => 0,
};

// The module's inputs and outputs by number: the Input and Output enums of
// src/web/module.cpp, in their order.
const INPUT = { data: 0, label: 1, folder: 2, language: 3 };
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

// The cores of a compiled module (a WebAssembly.Module), or of tervox.wasm
// fetched here when there is none.
export async function instantiate(module) {
    const imports = { wasi_snapshot_preview1: WASI };
    let instance;
    if (module) {
        instance = await WebAssembly.instantiate(module, imports);
    } else {
        const bytes = await (await fetch("tervox.wasm")).arrayBuffer();
        instance = (await WebAssembly.instantiate(bytes, imports)).instance;
    }
    instance.exports._initialize();
    return instance.exports;
}

// The cores of a compiled module at once, without waiting for a task: the
// page's first check.
export function instantiateNow(module) {
    const instance = new WebAssembly.Instance(module, { wasi_snapshot_preview1: WASI });
    instance.exports._initialize();
    return instance.exports;
}

// The check in the language of the code `language` (English for none or
// an unknown one).
export function check(core, { bytes, label, folder, windows, language }) {
    const started = performance.now();
    put(core, INPUT.data, bytes);
    put(core, INPUT.label, encoder.encode(label));
    put(core, INPUT.folder, encoder.encode(folder));
    put(core, INPUT.language, encoder.encode(language ?? ""));
    const status = core.tervox_check(windows ? 1 : 0);
    return {
        status,
        json: take(core, OUTPUT.json),
        picture: take(core, OUTPUT.picture),
        report: take(core, OUTPUT.report),
        milliseconds: performance.now() - started,
    };
}

// The bytes mended by the fix of problem `fix` (counted from 0, in the order
// of the check's JSON), or by every safe fix (-1) as tervox-check --fix
// mends a file, and the number of fixes applied (0: the bytes unchanged).
export function fix(core, { bytes, folder, windows, fix: problem }) {
    put(core, INPUT.data, bytes);
    put(core, INPUT.folder, encoder.encode(folder));
    const applied = core.tervox_fix(windows ? 1 : 0, problem);
    return { applied, fixed: take(core, OUTPUT.fixed) };
}
