// SPDX-License-Identifier: MIT
// Builds the page into OUT: the script and the worker bundled by esbuild
// (CodeMirror with them), the cores' module, the HTML and style, the
// manuals in English and Japanese as HTML (mandoc) and the examples. Nothing is fetched from
// anywhere at run time. Usage: node web/build.mjs OUT WASM_BUILD_DIR
import * as esbuild from "esbuild";
import { execFileSync } from "node:child_process";
import { cpSync, mkdirSync, readFileSync, readdirSync, rmSync, writeFileSync } from "node:fs";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";

const here = dirname(fileURLToPath(import.meta.url));
const root = resolve(here, "..");
const [out, wasmBuild] = process.argv.slice(2).map((path) => resolve(path));

// The page's texts in both languages from the translation files: its own
// (keys page.*) and the checker's that it shows too.
const SHARED = [
    "text.heading_line",
    "text.heading_value",
    "text.heading_columns",
    "text.heading_uses",
    "text.unreadable",
    "text.run_in_assumed",
    "result.waterplane_area",
    "result.kb",
    "result.bm",
    "result.gm",
];
function readPo(language) {
    const texts = {};
    let key = null;
    let field = null;
    const unquote = (quoted) => JSON.parse(quoted);
    for (const line of readFileSync(join(root, "po", `${language}.po`), "utf8").split("\n")) {
        let match;
        if ((match = /^msgid (".*")$/.exec(line))) {
            key = unquote(match[1]);
            field = "id";
        } else if ((match = /^msgstr (".*")$/.exec(line))) {
            field = "str";
            texts[key] = unquote(match[1]);
        } else if ((match = /^(".*")$/.exec(line))) {
            if (field === "id") {
                key += unquote(match[1]);
            } else if (field === "str") {
                texts[key] += unquote(match[1]);
            }
        }
    }
    const wanted = {};
    for (const [name, text] of Object.entries(texts)) {
        if (name.startsWith("page.") || SHARED.includes(name)) {
            wanted[name] = text;
        }
    }
    return wanted;
}
const texts = { en: readPo("en"), ja: readPo("ja") };
const textsModule = {
    name: "texts",
    setup(build) {
        build.onResolve({ filter: /^tervox:texts$/ }, () => ({ path: "texts", namespace: "texts" }));
        build.onLoad({ filter: /.*/, namespace: "texts" }, () => ({
            contents: `export default ${JSON.stringify(texts)};`,
            loader: "js",
        }));
    },
};

rmSync(out, { recursive: true, force: true });
mkdirSync(join(out, "man", "ja"), { recursive: true });
await esbuild.build({
    entryPoints: [join(here, "src/main.js"), join(here, "src/worker.js")],
    bundle: true,
    minify: true,
    format: "esm",
    target: "es2020",
    outdir: out,
    legalComments: "linked",
    plugins: [textsModule],
});
for (const file of ["index.html", "style.css", "favicon.svg"]) {
    cpSync(join(here, file), join(out, file));
}
cpSync(join(wasmBuild, "src/tervox.wasm"), join(out, "tervox.wasm"));
for (const folder of ["", "ja"]) {
    for (const page of ["tervox", "tervox-check"]) {
        const source = join(wasmBuild, "man", folder, `${page}.1`);
        const html = execFileSync("mandoc", ["-T", "html", source]);
        writeFileSync(join(out, "man", folder, `${page}.html`), html);
    }
}
const examples = readdirSync(join(root, "examples")).sort();
for (const name of examples) {
    mkdirSync(join(out, "examples", name), { recursive: true });
    cpSync(join(root, "examples", name, "tervox.dat"), join(out, "examples", name, "tervox.dat"));
}
writeFileSync(join(out, "examples", "index.json"), JSON.stringify(examples));
console.log(out);
