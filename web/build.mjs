// SPDX-License-Identifier: MIT
// Makes the tester page, one self-contained index.html: the style, and one
// script with the library's JavaScript (core.js, as a classic script), the
// WebAssembly module, deflated, in base64, its loader and the page's own
// script, all inline and minified by esbuild. So the page opens from
// file://, where Chromium refuses ES modules and fetching the module, and
// asks for nothing after loading; its Content-Security-Policy, by the
// inline parts' hashes, lets nothing else in.
//   [ESBUILD=/usr/bin/esbuild] node web/build.mjs rvnumedit.wasm inflate.wasm js/core.js out/index.html
import { execFileSync } from "node:child_process";
import { createHash } from "node:crypto";
import { mkdirSync, readFileSync, writeFileSync } from "node:fs";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { deflateRawSync } from "node:zlib";

const [wasmPath, inflatePath, corePath, outPath] = process.argv.slice(2);
if (!outPath) {
  console.error("usage: node web/build.mjs RVNUMEDIT.WASM INFLATE.WASM CORE.JS OUT/index.html");
  process.exit(2);
}
const here = dirname(fileURLToPath(import.meta.url));
const read = (path) => readFileSync(path, "utf8");

// core.js is an ES module; in a classic script its exports are plain names.
// The one script, at the end of the body, loads the library (load.js), then
// runs the page's own (app.js) over the form already read. One script, not
// two: the parser yields after a long script, and the browser would lay the
// form out once without its result and again with it.
const core = read(corePath).replace(/^export /gm, "");
// The module deflated: a page is read at a cost by the byte, and the
// inflater (Inflate.cpp) makes it whole again in a fraction of that.
const wasm = readFileSync(wasmPath);
const library = [
  "const library = (() => {",
  '"use strict";',
  core,
  `const wasmBase64 = "${deflateRawSync(wasm, { level: 9 }).toString("base64")}";`,
  `const wasmSize = ${wasm.length};`,
  `const inflateBase64 = "${readFileSync(inflatePath).toString("base64")}";`,
  read(join(here, "load.js")),
  "try {",
  "  return { api: load() };",
  "} catch (error) {",
  "  return { error };",
  "}",
  "})();",
].join("\n");
const app = ["(() => {", '"use strict";', read(join(here, "app.js")), "})();"].join("\n");
// Minified: a browser reads a page at a cost by the character, and the
// comments and indentation are a fifth of it.
const minify = (text, loader) =>
  execFileSync(process.env.ESBUILD ?? "esbuild", ["--minify", `--loader=${loader}`, "--target=es2022", "--charset=utf8", "--log-level=warning"], {
    input: text,
    encoding: "utf8",
    maxBuffer: 1 << 26,
  }).trim();
const script = minify(`${library}\n${app}`, "js");
const style = minify(read(join(here, "style.css")), "css");
const hash = (text) => `'sha256-${createHash("sha256").update(text, "utf8").digest("base64")}'`;
const csp = [
  "default-src 'none'",
  `script-src ${hash(script)} 'wasm-unsafe-eval'`,
  `style-src ${hash(style)}`,
  "img-src data:",
  "base-uri 'none'",
  "form-action 'none'",
].join("; ");
for (const [name, text] of [["script", script], ["style", style]]) {
  if (text.includes("</")) throw new Error(`build.mjs: the ${name} holds "</", which would end its element`);
}
const page = read(join(here, "index.html"))
  .replace("@CSP@", () => csp)
  .replace("@STYLE@", () => style)
  .replace("@SCRIPT@", () => script);
mkdirSync(dirname(outPath), { recursive: true });
writeFileSync(outPath, page);
