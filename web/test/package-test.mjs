// SPDX-License-Identifier: MIT
// The npm package as a user gets it: the tarball installed into an empty
// project, imported by name, running the example of docs/web.md with the
// output it shows, agreeing byte for byte with `numedit --batch`
// on 120,000 generated cases, as strings and as code page 932 bytes, one
// call at a time and through editMany; and its errors.
//   node package-test.mjs RVNUMEDIT.tgz NUMEDIT DOCS/web.md
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync, statSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";

const [tarball, numedit, docs] = process.argv.slice(2).map((p) => p && resolve(p));
if (!docs) {
  console.error("usage: node package-test.mjs RVNUMEDIT.tgz NUMEDIT DOCS/web.md");
  process.exit(2);
}

const project = mkdtempSync(join(tmpdir(), "rvnumedit-consumer-"));
try {
  writeFileSync(join(project, "package.json"), JSON.stringify({ name: "consumer", private: true, type: "module" }));
  execFileSync("npm", ["install", "--no-audit", "--no-fund", "--offline", tarball], {
    cwd: project,
    stdio: ["ignore", "ignore", "inherit"],
  });
  const installed = join(project, "node_modules", "rvnumedit");
  assert.ok(statSync(join(installed, "index.d.ts")).size > 0, "no types in the package");
  const wasmSize = statSync(join(installed, "rvnumedit.wasm")).size;
  assert.ok(wasmSize <= 150 * 1024, `rvnumedit.wasm is ${wasmSize} bytes, over 150 KiB`);

  // The documentation's example, a program of the user's: the import is
  // all it needs.
  const page = readFileSync(docs, "utf8");
  const block = (marker) => {
    const found = new RegExp(`<!-- ${marker}[^\\n]*-->\\n\`\`\`\\w+\\n([\\s\\S]*?)\`\`\`\\n`).exec(page);
    assert.ok(found, `no block after <!-- ${marker} in ${docs}`);
    return found[1];
  };
  writeFileSync(join(project, "example.mjs"), block("example: package"));
  const printed = execFileSync("node", ["example.mjs"], { cwd: project, encoding: "utf8" });
  assert.equal(printed, block("output: package"), "the example's output differs from docs/web.md");

  const rv = await import(join(installed, "index.js"));
  checkErrors(rv);
  agreeWithNumedit(rv);
} finally {
  rmSync(project, { recursive: true, force: true });
}

function checkErrors(rv) {
  assert.throws(() => rv.numEditStr("1€", "999"), {
    name: "RangeError",
    message: "VALUE: U+20AC «€» at character 2 has no code page 932 form",
  });
  assert.throws(() => rv.numEditStr("1", "9\u{1F600}"), {
    name: "RangeError",
    message: "PATTERN: U+1F600 «\u{1F600}» at character 2 has no code page 932 form",
  });
  assert.throws(() => rv.numEditStr("1\uD800", "999"), {
    name: "RangeError",
    message: "VALUE: U+D800 at character 2 has no code page 932 form",
  });
  assert.throws(() => new rv.NumEditPattern("€"), RangeError);
  assert.throws(() => rv.numEditStr(5, "999"), TypeError);
  assert.throws(() => rv.numEditStr("5", new Uint8Array([0x39])), TypeError);
  const p = new rv.NumEditPattern("ZZ9");
  assert.throws(() => p.editMany(["1", "2", "x€"]), (e) => e instanceof RangeError && e.index === 2);
  assert.throws(() => p.editMany(["1", "\uDC00"]), (e) => e instanceof RangeError && e.index === 1);
  // A NUL ends a value, as in the routine.
  assert.deepEqual(p.editMany(["1\u00002", "3"]), ["  1", "  3"]);
  assert.deepEqual(p.editMany([new Uint8Array([0x31])].slice(1)), []);
  p.dispose();
  p.dispose();
  assert.throws(() => p.edit("1"), /used after dispose/);
  assert.equal(rv.isPlainNumber("¥1,234.5"), true);
  assert.equal(rv.isPlainNumber("1,23"), false);
  assert.equal(rv.isPlainNumber("1\uD800"), false);
  assert.equal(rv.isPlainNumber("1€"), false);
  assert.equal(rv.isPlainNumber(new Uint8Array([0x5c, 0x31])), true);
  assert.deepEqual(
    rv.lint("99/99").map((w) => w.column),
    [3],
  );
  assert.equal(rv.statusWord(rv.EditStatus.TRUNCATED), "truncated");
  // Memory stays bounded over many patterns made and freed.
  const before = rv.numEditStr("1", "9").length;
  for (let i = 0; i < 20000; ++i) new rv.NumEditPattern("Z".repeat(100)).dispose();
  assert.equal(rv.numEditStr("1", "9").length, before);
}

// A seeded generator: the same cases every run.
function rng(seed) {
  let s = seed >>> 0;
  return () => {
    s = (s + 0x6d2b79f5) >>> 0;
    let t = s;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

// Texts biased towards what means something to the routine; strings hold
// '¥', double-byte and half-width characters, bytes any byte but the line
// and field ends of the batch format.
function maker(random) {
  const meaningful = [..."0000123456789ZZZ99--++\\,,..  *a¥漢あｱー"];
  return {
    string() {
      const length = Math.floor(random() * (random() < 0.125 ? 46 : 13));
      let s = "";
      for (let i = 0; i < length; ++i) s += meaningful[Math.floor(random() * meaningful.length)];
      return s;
    },
    bytes() {
      const length = Math.floor(random() * (random() < 0.125 ? 46 : 13));
      const b = new Uint8Array(length);
      const any = random() < 0.25;
      const pick = Buffer.from("0000123456789ZZZ99--++\\,,..  *a\x82\xa0\x5c\xe0\x40", "latin1");
      for (let i = 0; i < length; ++i) {
        let c = any ? Math.floor(random() * 256) : pick[Math.floor(random() * pick.length)];
        if (c === 0x0a || c === 0x09 || c === 0x0d || c === 0) c = 0x31;
        b[i] = c;
      }
      return b;
    },
  };
}

function agreeWithNumedit(rv) {
  const random = rng(20261215);
  const make = maker(random);
  const patterns = 20000;
  const perPattern = 6;
  for (const form of ["string", "bytes"]) {
    const string = form === "string";
    const groups = [];
    for (let i = 0; i < patterns; ++i) {
      const pattern = string ? make.string() : make.bytes();
      const values = Array.from({ length: perPattern }, () => (string ? make.string() : make.bytes()));
      groups.push({ pattern, values });
    }
    // numedit's results, one line a case: RESULT<TAB>STATUS.
    const lines = [];
    for (const { pattern, values } of groups) {
      for (const v of values) {
        lines.push(string ? Buffer.from(`${v}\t${pattern}\n`) : Buffer.concat([v, Buffer.from("\t"), pattern, Buffer.from("\n")]));
      }
    }
    const args = string ? ["--batch", "--status"] : ["--raw", "--batch", "--status"];
    const output = execFileSync(numedit, args, { input: Buffer.concat(lines), maxBuffer: 1 << 28 });
    const results = [];
    for (let at = 0; at < output.length; ) {
      const end = output.indexOf(0x0a, at);
      const line = output.subarray(at, end);
      const tab = line.lastIndexOf(0x09);
      results.push({ text: line.subarray(0, tab), word: line.subarray(tab + 1).toString() });
      at = end + 1;
    }
    assert.equal(results.length, patterns * perPattern);

    let n = 0;
    for (const { pattern, values } of groups) {
      const compiled = new rv.NumEditPattern(pattern);
      const many = compiled.editManyWithStatus(values);
      for (const [i, v] of values.entries()) {
        const want = results[n++];
        const shown = () => `${form} case ${n}: «${Buffer.from(v).toString("latin1")}» under «${Buffer.from(pattern).toString("latin1")}»`;
        const one = rv.numEditStatus(v, pattern);
        const got = string ? Buffer.from(one.text) : Buffer.from(one.text);
        if (!got.equals(want.text) || rv.statusWord(one.status) !== want.word) {
          assert.fail(`${shown()}: ${JSON.stringify(got.toString())} ${rv.statusWord(one.status)}, numedit ${JSON.stringify(want.text.toString())} ${want.word}`);
        }
        assert.ok(Buffer.from(many.texts[i]).equals(want.text), `${shown()} through editMany`);
        assert.equal(rv.statusWord(many.statuses[i]), want.word, `${shown()} status through editMany`);
        assert.ok(Buffer.from(compiled.edit(v)).equals(want.text), `${shown()} through edit`);
      }
      compiled.dispose();
    }
  }
  console.log(`package: ${2 * patterns * perPattern} cases agree with numedit, as strings and as bytes`);
}
