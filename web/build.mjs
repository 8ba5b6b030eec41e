// SPDX-License-Identifier: MIT
// Builds the page into OUT: the script and the worker bundled by esbuild
// (CodeMirror with them, its licences beside them), the cores' module, the
// HTML and style with its languages (one a translation file of po/), the
// manuals in every language they are written in as HTML (mandoc) and the
// examples; a service worker that keeps all of them for use offline
// and the web app manifest. Nothing is fetched from anywhere at run time.
// Usage: node web/build.mjs OUT WASM_BUILD_DIR
import * as esbuild from "esbuild";
import { execFileSync } from "node:child_process";
import { createHash } from "node:crypto";
import { gzipSync } from "node:zlib";
import { cpSync, existsSync, mkdirSync, readFileSync, readdirSync, rmSync, writeFileSync } from "node:fs";
import { dirname, join, relative, resolve, sep } from "node:path";
import { fileURLToPath } from "node:url";

const here = dirname(fileURLToPath(import.meta.url));
const root = resolve(here, "..");
const [out, wasmBuild] = process.argv.slice(2).map((path) => resolve(path));

// The page's languages are the translation files, po/LANGUAGE.po; of each,
// the page's own texts (keys page.*), the checker's that it shows too, and
// the language's own name for the language list (its code where the file
// gives none).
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
// The particulars' names and the working's words, all of them.
const SHARED_PREFIXES = ["text.particular", "text.working"];
function readPo(file) {
    const texts = {};
    let key = null;
    let field = null;
    const unquote = (quoted) => JSON.parse(quoted);
    for (const line of readFileSync(join(root, "po", file), "utf8").split("\n")) {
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
        if (name.startsWith("page.") || SHARED.includes(name) || SHARED_PREFIXES.some((prefix) => name.startsWith(prefix))) {
            wanted[name] = text;
        }
    }
    return { texts: wanted, name: texts["language.name"] || null };
}
const texts = {};
const languageNames = {};
for (const file of readdirSync(join(root, "po")).filter((name) => name.endsWith(".po")).sort()) {
    const code = file.slice(0, -".po".length);
    const read = readPo(file);
    texts[code] = read.texts;
    languageNames[code] = read.name ?? code;
}
if (!texts.en) {
    throw new Error("po/ has no en.po, the page's texts where a language lacks one");
}
// The manuals' languages: English in man/, each other in a folder of man/.
const manualLanguages = readdirSync(join(root, "man"), { withFileTypes: true })
    .filter((entry) => entry.isDirectory())
    .map((entry) => entry.name)
    .sort();
const textsModule = {
    name: "texts",
    setup(build) {
        build.onResolve({ filter: /^tervox:texts$/ }, () => ({ path: "texts", namespace: "texts" }));
        build.onLoad({ filter: /.*/, namespace: "texts" }, () => ({
            contents:
                `export default ${JSON.stringify(texts)};\n` +
                `export const manualLanguages = ${JSON.stringify(manualLanguages)};`,
            loader: "js",
        }));
    },
};

// boot.js, a plain script before the module, needs only the message for a
// page opened from a file on disk.
const servedTexts = {
    name: "served-texts",
    setup(build) {
        build.onResolve({ filter: /^tervox:served-texts$/ }, () => ({
            path: "served-texts",
            namespace: "texts",
        }));
        build.onLoad({ filter: /.*/, namespace: "texts" }, () => ({
            contents: `export default ${JSON.stringify(
                Object.fromEntries(
                    Object.entries(texts).map(([code, own]) => [code, own["page.served_only"]]),
                ),
            )};`,
            loader: "js",
        }));
    },
};

rmSync(out, { recursive: true, force: true });
for (const folder of ["", ...manualLanguages]) {
    mkdirSync(join(out, "man", folder), { recursive: true });
}
// The page's script in parts: main.js, what the first check's views need,
// and the editor (editor-HASH.js, with CodeMirror's view), which main.js
// loads after the first check is shown; code both use in a chunk of its own.
const bundled = await esbuild.build({
    entryPoints: [join(here, "src/main.js")],
    bundle: true,
    splitting: true,
    minify: true,
    format: "esm",
    target: "es2020",
    outdir: out,
    chunkNames: "[name]-[hash]",
    legalComments: "linked",
    metafile: true,
    plugins: [textsModule],
});
// The chunks main.js imports, named in the page's head so that the browser
// fetches them with main.js rather than after it.
const mainOutput = Object.entries(bundled.metafile.outputs).find(
    ([, output]) => output.entryPoint && output.entryPoint.endsWith("src/main.js"),
);
const preloads = mainOutput[1].imports
    .filter((imported) => imported.kind === "import-statement")
    .map((imported) => relative(out, resolve(imported.path)).split(sep).join("/"))
    .map((chunk) => `<link rel="modulepreload" href="${chunk}">\n`)
    .join("");
// The worker, a plain script of its own.
await esbuild.build({
    entryPoints: [join(here, "src/worker.js")],
    bundle: true,
    minify: true,
    format: "iife",
    target: "es2020",
    outdir: out,
});
// boot.js, inside the page's head: it starts the worker and the module's
// fetch while the page is read, without a file of its own to wait for. The
// page's policy allows this one inline script by its hash.
const boot = (
    await esbuild.build({
        entryPoints: [join(here, "src/boot.js")],
        bundle: true,
        minify: true,
        format: "iife",
        target: "es2020",
        write: false,
        legalComments: "none",
        plugins: [servedTexts],
    })
).outputFiles[0].text.trim();
const bootHash = createHash("sha256").update(boot).digest("base64");

// The licence of every package bundled into the scripts.
const packages = new Set();
for (const input of Object.keys(bundled.metafile.inputs)) {
    const match = /node_modules\/((?:@[^/]+\/)?[^/]+)\//.exec(input.split(sep).join("/"));
    if (match) {
        packages.add(match[1]);
    }
}
let notices = "The page's scripts bundle these packages, under their licences:\n";
for (const name of [...packages].sort()) {
    const folder = join(here, "node_modules", name);
    const { version } = JSON.parse(readFileSync(join(folder, "package.json"), "utf8"));
    const licence = ["LICENSE", "LICENSE.md", "LICENSE.txt"]
        .map((file) => join(folder, file))
        .find((path) => existsSync(path));
    if (!licence) {
        throw new Error(`${name} has no licence file`);
    }
    notices += `\n=== ${name} ${version} ===\n\n${readFileSync(licence, "utf8").trim()}\n`;
}
writeFileSync(join(out, "third-party-licences.txt"), notices);

for (const file of ["favicon.svg", "manifest.webmanifest"]) {
    cpSync(join(here, file), join(out, file));
}
// The style inside the HTML: the page's first paint waits for no other file.
const style = readFileSync(join(here, "style.css"), "utf8");
const page = readFileSync(join(here, "index.html"), "utf8");
const link = '<link rel="stylesheet" href="style.css">';
if (!page.includes(link)) {
    throw new Error("index.html links no style.css");
}
const mainScript = '<script type="module" src="main.js"></script>';
if (!page.includes(mainScript)) {
    throw new Error("index.html loads no main.js");
}
// The language list: an option a translation file, each language in its
// own name, in the order tervox-check --help names them (by code, English,
// the fallback, last).
const languageList = "<!-- the languages of po/, put in by build.mjs -->";
if (!page.includes(languageList)) {
    throw new Error("index.html has no place for its language list");
}
const escaped = (text) =>
    text.replace(/[&<>"]/g, (character) => `&#${character.charCodeAt(0)};`);
const languageOptions = [...Object.keys(texts).filter((code) => code !== "en"), "en"]
    .map((code) => {
        const [value, name] = [escaped(code), escaped(languageNames[code])];
        return `<option value="${value}" lang="${value}">${name}</option>`;
    })
    .join("");
const bootScript = '<script defer src="boot.js"></script>';
const scriptPolicy = "script-src 'self'";
if (!page.includes(bootScript) || !page.includes(scriptPolicy)) {
    throw new Error("index.html loads no boot.js or has no script policy");
}
writeFileSync(
    join(out, "index.html"),
    page
        .replace(scriptPolicy, () => `${scriptPolicy} 'sha256-${bootHash}'`)
        .replace(bootScript, "")
        .replace("</title>", () => `</title>\n<script>${boot}</script>`)
        .replace(link, () => `<style>\n${style}</style>`)
        .replace(mainScript, () => `${preloads}${mainScript}`)
        .replace(languageList, () => languageOptions),
);
cpSync(join(wasmBuild, "src/tervox.wasm"), join(out, "tervox.wasm"));
for (const folder of ["", ...manualLanguages]) {
    for (const page of ["tervox", "tervox-check"]) {
        const source = join(wasmBuild, "man", folder, `${page}.1`);
        // Each problem's entry gets its id as an anchor: the page links
        // a problem to its entry.
        const html = execFileSync("mandoc", ["-T", "html", source])
            .toString("utf8")
            .replace(/<dt>(\s*<b>([a-z][a-z0-9]*(?:-[a-z0-9]+)+)<\/b>)/g, '<dt id="$2">$1');
        writeFileSync(join(out, "man", folder, `${page}.html`), html);
    }
}
const examples = readdirSync(join(root, "examples")).sort();
for (const name of examples) {
    mkdirSync(join(out, "examples", name), { recursive: true });
    cpSync(join(root, "examples", name, "tervox.dat"), join(out, "examples", name, "tervox.dat"));
    // An example in another language, in a folder of its own (the
    // template's Japanese captions in template/ja/).
    for (const entry of readdirSync(join(root, "examples", name), { withFileTypes: true })) {
        const language = join(root, "examples", name, entry.name, "tervox.dat");
        if (entry.isDirectory() && existsSync(language)) {
            mkdirSync(join(out, "examples", name, entry.name), { recursive: true });
            cpSync(language, join(out, "examples", name, entry.name, "tervox.dat"));
        }
    }
}
writeFileSync(join(out, "examples", "index.json"), JSON.stringify(examples));

// The service worker: every file of the folder, and a version that changes
// with any of them.
function filesOf(folder) {
    return readdirSync(folder, { withFileTypes: true }).flatMap((entry) =>
        entry.isDirectory()
            ? filesOf(join(folder, entry.name))
            : [relative(out, join(folder, entry.name)).split(sep).join("/")],
    );
}
const files = filesOf(out).sort();
const hash = createHash("sha256");
for (const file of files) {
    hash.update(file).update(readFileSync(join(out, file)));
}
const [licenceLine, ...worker] = readFileSync(join(here, "src/sw.js"), "utf8").split("\n");
writeFileSync(
    join(out, "sw.js"),
    [
        licenceLine,
        `const VERSION = "${hash.digest("hex").slice(0, 16)}";`,
        `const FILES = ${JSON.stringify(["./", ...files])};`,
        ...worker,
    ].join("\n"),
);

// Each text file and the module also gzipped beside itself (FILE.gz), for
// servers that send a compressed file as it is (`make serve-web` does).
for (const file of [...files, "sw.js"]) {
    if (/\.(html|js|css|svg|json|wasm|webmanifest|txt|dat)$/.test(file)) {
        const bytes = readFileSync(join(out, file));
        writeFileSync(join(out, `${file}.gz`), gzipSync(bytes, { level: 9 }));
    }
}
console.log(out);
