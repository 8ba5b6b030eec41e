// SPDX-License-Identifier: MIT
// A data file's text as its bytes: decoded for the editor, and encoded back
// after an edit as the file was (its code page, its line ends). Browsers
// decode Shift_JIS but cannot encode it: the encoder is the decoder's table
// turned round. A line that was not edited keeps its own bytes, so that
// bytes which are not valid text, or a character with two codes, survive.

const NEWLINE = 0x0a;
const RETURN = 0x0d;

// The encoding and line end of a file's bytes. A file with carriage returns
// and no line feed has CR-only line ends: shown as its lines, kept so.
export function describe(bytes) {
    let utf8 = true;
    try {
        new TextDecoder("utf-8", { fatal: true }).decode(bytes);
    } catch {
        utf8 = false;
    }
    let crlf = 0;
    let lf = 0;
    let cr = 0;
    for (let i = 0; i < bytes.length; ++i) {
        if (bytes[i] === NEWLINE) {
            if (i > 0 && bytes[i - 1] === RETURN) {
                ++crlf;
            } else {
                ++lf;
            }
        } else if (bytes[i] === RETURN && bytes[i + 1] !== NEWLINE) {
            ++cr;
        }
    }
    const lineEnd = crlf + lf === 0 && cr > 0 ? "\r" : crlf > lf ? "\r\n" : "\n";
    return { encoding: utf8 ? "utf-8" : "shift_jis", lineEnd };
}

// The file's lines: each line's text and its bytes (without the line end).
// Lines end at LF (a CR before it belongs to the line end), or at CR alone
// in a file whose line end is CR.
export function splitLines(bytes, encoding, lineEnd = "\n") {
    const decoder = new TextDecoder(encoding);
    const separator = lineEnd === "\r" ? RETURN : NEWLINE;
    const lines = [];
    let start = 0;
    for (let i = 0; i <= bytes.length; ++i) {
        if (i === bytes.length || bytes[i] === separator) {
            let end = i;
            if (separator === NEWLINE && i < bytes.length && end > start && bytes[end - 1] === RETURN) {
                --end;
            }
            const raw = bytes.subarray(start, end);
            lines.push({ text: decoder.decode(raw), bytes: raw });
            start = i + 1;
        }
    }
    return lines;
}

// The records that hold the 50 values (counted from 1): the particulars on
// 2, 4, 6, 8, the half-breadths on 11, 13, ..., 55, the multipliers on 58,
// 60, ..., 102.
export const VALUE_RECORD_LIST = [
    2, 4, 6, 8,
    ...Array.from({ length: 23 }, (_, k) => 11 + 2 * k),
    ...Array.from({ length: 23 }, (_, k) => 58 + 2 * k),
];
export const VALUE_RECORDS = new Set(VALUE_RECORD_LIST);

// The bytes a text takes in the encoding: in Shift_JIS one for ASCII and
// the half-width katakana, two for every other character.
export function byteLength(text, encoding) {
    if (encoding === "utf-8") {
        return new TextEncoder().encode(text).length;
    }
    let size = 0;
    for (const character of text) {
        const code = character.codePointAt(0);
        size += code < 0x80 || (code >= 0xff61 && code <= 0xff9f) ? 1 : 2;
    }
    return size;
}

// A value typed in the form as columns 1-12 of its record: right-aligned,
// with a decimal point (a number without one would be read in millionths),
// put before an exponent when there is one. {text} or {error} (a key).
export function valueField(typed) {
    let text = typed.trim();
    if (!/^[+-]?(\d+\.?\d*|\.\d+)([eEdD][+-]?\d+)?$/.test(text)) {
        return { error: "not_a_number" };
    }
    if (!text.includes(".")) {
        const exponent = text.search(/[eEdD]/);
        text = exponent < 0 ? `${text}.` : `${text.slice(0, exponent)}.${text.slice(exponent)}`;
    }
    if (text.length > 12) {
        return { error: "too_long" };
    }
    return { text: text.padStart(12) };
}

let shiftJisCodes = null;

// Each character's Shift_JIS bytes, from the decoder: single bytes, then
// the two-byte codes, the first code of a character kept.
function shiftJisTable() {
    if (shiftJisCodes) {
        return shiftJisCodes;
    }
    shiftJisCodes = new Map();
    const decoder = new TextDecoder("shift_jis", { fatal: true });
    const add = (codes) => {
        try {
            const text = decoder.decode(Uint8Array.from(codes));
            if (text.length >= 1 && !shiftJisCodes.has(text)) {
                shiftJisCodes.set(text, codes);
            }
        } catch {
            // not a character
        }
    };
    for (let b = 0; b < 0x100; ++b) {
        add([b]);
    }
    for (let lead = 0x81; lead <= 0xfc; ++lead) {
        if (lead > 0x9f && lead < 0xe0) {
            continue;
        }
        for (let trail = 0x40; trail <= 0xfc; ++trail) {
            if (trail !== 0x7f) {
                add([lead, trail]);
            }
        }
    }
    return shiftJisCodes;
}

// A line's text in the encoding; the characters that have no code there.
function encodeLine(text, encoding, missing) {
    if (encoding === "utf-8") {
        if (text.includes("\ufffd")) {
            missing.push("\ufffd");
        }
        return Array.from(new TextEncoder().encode(text));
    }
    const table = shiftJisTable();
    const out = [];
    for (const character of text) {
        const codes = table.get(character);
        if (codes && character !== "\ufffd") {
            out.push(...codes);
        } else {
            missing.push(character);
            out.push(0x3f);
        }
    }
    return out;
}

// The edited lines as bytes, in the file's encoding and with its line ends;
// an unedited line keeps its original bytes, and so does a line written by
// a fix (`written`: lines as splitLines gives them, of the mended bytes).
// `missing` receives {line, character} for every character the encoding
// cannot hold.
export function encodeLines(texts, original, encoding, lineEnd, written = []) {
    // Original bytes by text, where every line of that text had the same.
    const kept = new Map();
    const ambiguous = new Set();
    for (const line of [...original, ...written]) {
        const known = kept.get(line.text);
        if (known && !sameBytes(known, line.bytes)) {
            ambiguous.add(line.text);
        } else if (!known) {
            kept.set(line.text, line.bytes);
        }
    }
    const end = Array.from(new TextEncoder().encode(lineEnd));
    const out = [];
    const missing = [];
    texts.forEach((text, index) => {
        if (index > 0) {
            out.push(...end);
        }
        const same =
            index < original.length && original[index].text === text
                ? original[index].bytes
                : ambiguous.has(text)
                  ? null
                  : kept.get(text);
        if (same) {
            out.push(...same);
            return;
        }
        const lacking = [];
        out.push(...encodeLine(text, encoding, lacking));
        for (const character of lacking) {
            missing.push({ line: index + 1, character });
        }
    });
    return { bytes: Uint8Array.from(out), missing };
}

function sameBytes(a, b) {
    return a.length === b.length && a.every((byte, i) => byte === b[i]);
}
