// SPDX-License-Identifier: MIT
// The page's elements found and made, its message area, and waits for a task or a frame.

export const $ = (name) => document.querySelector(`[data-test="${name}"]`);
export const byId = (id) => document.getElementById(id);

export function element(tag, text, attributes = {}) {
    const node = document.createElement(tag);
    if (text !== undefined) {
        node.textContent = text;
    }
    for (const [key, value] of Object.entries(attributes)) {
        node.setAttribute(key, value);
    }
    return node;
}

// The page's one message area: an error (the default), in red and read out
// at once, or a piece of information (`kind` "info"), read out when the
// screen reader is free. Each is a live region of its own, kept in the
// page from the start; the one shown empties the other.
export function showMessage(text, kind = "error") {
    const [shown, other] = kind === "info" ? ["info", "message"] : ["message", "info"];
    byId(other).textContent = "";
    byId(shown).textContent = text;
}

export function nextTask() {
    return new Promise((resolve) => setTimeout(resolve));
}
// A task after the next frame is drawn.
export function nextFrame() {
    return new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve)));
}
