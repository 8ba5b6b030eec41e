// SPDX-License-Identifier: MIT
// The checker's worker, asked to check or mend the file's bytes.
import { state } from "./state.js";
import { folderName, platform } from "./platform.js";

// The worker is started once the first check is shown (or when a check is
// asked for before): its thread and its own first compile of the module's
// functions would take the page's cores from the first check. It is given
// the module boot.js compiled; without boot.js, it fetches it.
export function startWorker() {
    if (state.worker) {
        return;
    }
    const worker = new Worker("worker.js");
    state.worker = worker;
    worker.onmessage = (event) => {
        const resolve = state.waiting.get(event.data.id);
        state.waiting.delete(event.data.id);
        resolve?.(event.data);
    };
    Promise.resolve(self.tervoxStart?.compiled ?? null).then((module) =>
        worker.postMessage({ module }),
    );
}
function ask(message) {
    startWorker();
    const id = ++state.nextRequest;
    return new Promise((resolve) => {
        state.waiting.set(id, resolve);
        state.worker.postMessage({
            id,
            folder: folderName(),
            windows: platform() === "windows",
            ...message,
        });
    });
}
export function checkBytes(bytes) {
    return ask({ bytes, label: state.file.name, language: state.language });
}
// The bytes mended by the fix of problem `problem` of their check, or by
// every safe fix (-1): {applied, fixed} or {failure}.
export function fixBytes(bytes, problem) {
    return ask({ bytes, fix: problem });
}
