// SPDX-License-Identifier: MIT
// Makes the tester page, one self-contained index.html: the style, the
// library's JavaScript (core.js, as a classic script) with the WebAssembly
// module, deflated, in base64 and its loader, and the page's script, all
// inline. So the page opens from
// file://, where Chromium refuses ES modules and fetching the module, and
// asks for nothing after loading; its Content-Security-Policy, by the
// inline parts' hashes, lets nothing else in.
//   node web/build.mjs rvnumedit.wasm inflate.wasm js/core.js out/index.html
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
// The first script, in the head, loads the library (load.js) before the
// form is read; the second, at the end of the body, is the page's own.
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
const script = ["(() => {", '"use strict";', read(join(here, "app.js")), "})();"].join("\n");
const style = read(join(here, "style.css"));
const hash = (text) => `'sha256-${createHash("sha256").update(text, "utf8").digest("base64")}'`;
const csp = [
  "default-src 'none'",
  `script-src ${hash(library)} ${hash(script)} 'wasm-unsafe-eval'`,
  `style-src ${hash(style)}`,
  "img-src data:",
  "base-uri 'none'",
  "form-action 'none'",
].join("; ");
for (const [name, text] of [["library", library], ["script", script], ["style", style]]) {
  if (text.includes("</")) throw new Error(`build.mjs: the ${name} holds "</", which would end its element`);
}
const page = read(join(here, "index.html"))
  .replace("@CSP@", () => csp)
  .replace("@STYLE@", () => style)
  .replace("@LIBRARY@", () => library)
  .replace("@SCRIPT@", () => script);
mkdirSync(dirname(outPath), { recursive: true });
writeFileSync(outPath, page);
