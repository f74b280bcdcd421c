// SPDX-License-Identifier: MIT
// The npm package as a user gets it: the tarball installed into an empty
// project, imported by name, running the example of docs/web.md with the
// output it shows, agreeing byte for byte with `numedit --batch`
// on 240,000 generated cases, as strings and as code page 932 bytes, one
// call at a time and through editMany; its COBOL engine agreeing with the
// native library's (through cobol-native.py) on a table of cases and on
// generated ones, errors included; its errors, and the rows of options and
// errors that it and the Python module share (tests/interface-rows.json);
// the C interface's facts as the package shows them; editMany over values
// that change as they are read, in chunks, over a big batch, and the module
// whole after every failure; compiled patterns shared by their text.
//   node package-test.mjs RVNUMEDIT.tgz NUMEDIT DOCS/web.md LIBRVNUMEDIT.so
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync, statSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { basename, join, resolve } from "node:path";

const [tarball, numedit, docs, library] = process.argv.slice(2).map((p) => p && resolve(p));
if (!library) {
  console.error("usage: node package-test.mjs RVNUMEDIT.tgz NUMEDIT DOCS/web.md LIBRVNUMEDIT.so");
  process.exit(2);
}
// The source tree, around docs/web.md: the facts table and the shared rows.
const root = resolve(docs, "../..");
const facts = JSON.parse(readFileSync(join(root, "common/rvnumedit-facts.json"), "utf8"));
const interfaceRows = JSON.parse(readFileSync(join(root, "tests/interface-rows.json"), "utf8"));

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
  for (const example of ["package", "cobol"]) {
    writeFileSync(join(project, "example.mjs"), block(`example: ${example}`));
    const printed = execFileSync("node", ["example.mjs"], { cwd: project, encoding: "utf8" });
    assert.equal(printed, block(`output: ${example}`), `the ${example} example's output differs from docs/web.md`);
  }

  const rv = await import(join(installed, "index.js"));
  checkFacts(rv, installed);
  checkRows(rv);
  const core = await import(join(installed, "core.js"));
  const wasm = new WebAssembly.Module(readFileSync(join(installed, "rvnumedit.wasm")));
  checkWhole(rv, core, wasm);
  checkChunks(rv, core, wasm);
  checkBigBatch(rv);
  checkShared(core, wasm);
  checkErrors(rv);
  checkSignLost(rv);
  checkCobol(rv);
  agreeWithNumedit(rv);
} finally {
  rmSync(project, { recursive: true, force: true });
}

// The C interface's facts as the package shows them, from the library at
// load: the status flags, their words and sentences, the error names in the
// types, and the version of package.json, from project() as the library's.
function checkFacts(rv, installed) {
  assert.deepEqual(rv.EditStatus, Object.fromEntries([["OK", 0], ...facts.status.map((s) => [s.name, s.flag])]));
  for (const s of facts.status) {
    assert.equal(rv.statusWord(s.flag), s.word);
    assert.equal(rv.statusText(s.flag), s.en);
    assert.equal(rv.statusText(s.flag, true), s.ja);
  }
  assert.equal(rv.statusText(0, true), facts.ok.ja);
  assert.equal(rv.statusText(rv.EditStatus.SIGN_LOST | rv.EditStatus.TRUNCATED), facts.status.find((s) => s.word === "sign-lost").en);
  const types = readFileSync(join(installed, "index.d.ts"), "utf8");
  assert.doesNotMatch(types, /@FACT_/, "a placeholder left in index.d.ts");
  for (const e of facts.errors) assert.ok(types.includes(`"${e.name}"`), `index.d.ts lacks the error name ${e.name}`);
  for (const o of facts.cobol_flags) assert.ok(types.includes(`${o.js}?: boolean`), `index.d.ts lacks the option ${o.js}`);
  for (const o of facts.cobol_options) assert.ok(types.includes(`${o.js}?: string | Uint8Array`), `index.d.ts lacks the option ${o.js}`);
  const pkg = JSON.parse(readFileSync(join(installed, "package.json"), "utf8"));
  assert.match(rv.version, /^\d+\.\d+\.\d+$/);
  assert.equal(pkg.version, rv.version, "package.json's version is not the library's");
  assert.equal(basename(tarball), `rvnumedit-${rv.version}.tgz`);
}

// The rows that the Python module and the package treat alike: each call
// throws the exception the row names, with the library's error name in
// `code` (none for an error of the call itself). Options are named as the
// facts table names them for JavaScript.
function checkRows(rv) {
  const jsName = Object.fromEntries(facts.cobol_flags.map((o) => [o.python, o.js]));
  for (const row of [...interfaceRows.rows, ...interfaceRows.js_only]) {
    let options;
    if (row.option !== undefined) options = { [jsName[row.option] ?? row.option]: row.given };
    if (row.inherited_option !== undefined) options = Object.create({ [row.inherited_option]: row.given });
    const calls = [
      ["one call", () => (row.engine === "cobol" ? rv.cobolEdit(row.value, row.pattern, options) : rv.numEditStr(row.value, row.pattern, options))],
    ];
    if (options === undefined) {
      // The same texts compiled, edited one at a time and in an array.
      const compile = () => (row.engine === "cobol" ? new rv.CobolPicture(row.pattern) : new rv.NumEditPattern(row.pattern));
      calls.push(["edit", () => compile().edit(row.value)], ["editMany", () => compile().editMany(["1", row.value])]);
    }
    for (const [how, call] of calls) {
      assert.throws(
        call,
        (e) => {
          assert.equal(e.name, row.js, `${row.why} (${how}): ${e.message}`);
          assert.equal(e.code ?? null, row.code, `${row.why} (${how}): code`);
          if (how === "editMany" && e.message.startsWith("VALUE")) assert.equal(e.index, 1, `${row.why}: index`);
          return true;
        },
        `${row.why} (${how})`,
      );
    }
  }
  // Options that are booleans, or left out, are taken.
  assert.deepEqual(rv.numEditStr("12.345", "ZZ9.99", { status: true }), { text: " 12.34", status: rv.EditStatus.TRUNCATED });
  assert.equal(rv.numEditStr("1", "99", { status: false }), "01");
  assert.deepEqual(rv.cobolEdit("0", "ZZ9", { blankWhenZero: true, status: true }), { text: "   ", status: 0 });
  assert.equal(rv.cobolEdit("1.5", "9,9", { decimalComma: true, status: undefined }), "1,5");
  assert.throws(() => new rv.CobolPicture("9", { status: true }), TypeError, "status is no option of a picture");
}

// A bound instance of the installed package's module whose allocator
// refuses blocks above `limit` bytes, as a module out of memory does.
function limitedApi(core, wasm, settings) {
  const instance = new WebAssembly.Instance(wasm, core.wasmImports(wasm));
  const state = { limit: Infinity };
  const exports = { ...instance.exports, malloc: (n) => ((n >>> 0) > state.limit ? 0 : instance.exports.malloc(n)) };
  return { api: core.bind({ exports }, settings), state, memory: () => instance.exports.memory.buffer.byteLength };
}

// editMany reads each value once, whatever the array does as it is read,
// and after any failure, of any kind, the module edits as before.
function checkWhole(rv, core, wasm) {
  for (const settings of [undefined, { chunkBytes: 64, textLength: 100 }]) {
    const { api, state } = limitedApi(core, wasm, settings);
    const p = new api.NumEditPattern("ZZ9");
    const picture = new api.CobolPicture("ZZ9.99");
    const bytes = new api.NumEditPattern(new Uint8Array([0x5c, 0x39]));
    const zz9 = new api.NumEditPattern(new Uint8Array([0x5a, 0x5a, 0x39]));
    // A NUL in a Uint8Array is a byte of the value in editMany as in edit:
    // " \0" is no " " under ZZ9.
    const held = [[0x20, 0], [0x31, 0, 0x39], [0], [0x2d, 0x35]].map((v) => new Uint8Array(v));
    const whole = (after) => {
      const edited = zz9.editMany(held).map((r) => String.fromCharCode(...r));
      assert.deepEqual(edited, held.map((v) => String.fromCharCode(...zz9.edit(v))), `after ${after}`);
      assert.equal(edited[0], "   ", `after ${after}`);
      assert.deepEqual(p.editMany(["1", "12", "¥5", ""]), ["  1", " 12", "  5", "  0"], `after ${after}`);
      assert.equal(api.numEditStr("-7", "---9"), "  -7", `after ${after}`);
      assert.deepEqual(picture.editMany(["1.5", "-2"]), ["  1.50", "  2.00"], `after ${after}`);
      assert.deepEqual([...bytes.edit(new Uint8Array([0x37]))], [0x5c, 0x37], `after ${after}`);
    };
    // Reads of values[i], counted, through a Proxy: a value 2 MB long from
    // the second read on, as an array that changes while it is read.
    const counting = (target, later = () => "1".repeat(2_000_000)) => {
      const reads = new Map();
      const proxy = new Proxy(target, {
        get(t, key, receiver) {
          if (typeof key === "string" && /^\d+$/.test(key)) {
            reads.set(key, (reads.get(key) ?? 0) + 1);
            if (reads.get(key) > 1) return later();
          }
          return Reflect.get(t, key, receiver);
        },
      });
      return { proxy, reads };
    };
    const changing = counting(["1", "2", "3"]);
    assert.deepEqual(p.editMany(changing.proxy), ["  1", "  2", "  3"]);
    assert.deepEqual([...changing.reads.values()], [1, 1, 1], "each value read once");
    whole("an array that changes as it is read");
    const picked = counting(["1", "x", "2"]);
    assert.throws(() => picture.editMany(picked.proxy), (e) => e.code === "NOT_A_NUMBER" && e.index === 1);
    assert.ok([...picked.reads.values()].every((n) => n === 1), "each value read once, on a failure too");

    const throwing = ["1", "2", "3"];
    Object.defineProperty(throwing, 1, {
      get() {
        throw new Error("a getter's own error");
      },
    });
    // A getter that calls the package: it would write into the block that
    // holds the values read before it.
    const calling = ["1", "2", "3"];
    Object.defineProperty(calling, 1, { get: () => api.numEditStr("1".repeat(5000), new api.NumEditPattern("9".repeat(70)).edit("2")) });
    const callingFirst = ["1"];
    Object.defineProperty(callingFirst, 0, { get: () => (new api.NumEditPattern(`9${"Z".repeat(500)}`), "5") });
    const trap = new Proxy(["1", "2"], {
      get(t, key) {
        if (key === "1") throw new RangeError("a trap's own error");
        return t[key];
      },
    });
    // Lies about its length: the room is taken from the bytes themselves.
    class Liar extends Uint8Array {
      get length() {
        return 0;
      }
    }
    const liar = new Liar(1 << 20).fill(0x31);
    const failures = [
      ["a value of another type", () => p.editMany(["1", 2]), (e) => e instanceof TypeError && e.index === 1],
      ["a getter that throws", () => p.editMany(throwing), (e) => e.message === "a getter's own error"],
      ["a Proxy that throws", () => p.editMany(trap), (e) => e.message === "a trap's own error"],
      ["a getter that calls the package", () => p.editMany(calling), /called while editMany read its values/],
      ["a getter of a first value that compiles", () => p.editMany(callingFirst), /called while editMany read its values/],
      ["no code page 932 form", () => p.editMany(["1", "2", "x€"]), (e) => e.code === "NO_CP932_FORM" && e.index === 2],
      ["a lone surrogate", () => p.editMany(["1", "\uDC00"]), (e) => e.code === "INVALID_UTF8" && e.index === 1],
      ["not a number", () => picture.editMany(["1", "2", "3", "x"]), (e) => e.code === "NOT_A_NUMBER" && e.index === 3],
      ["the first failure in order", () => p.editMany(["x€", 5]), (e) => e.code === "NO_CP932_FORM" && e.index === 0],
      ["a bad picture", () => new api.CobolPicture("Z9Z"), (e) => e.code === "BAD_PICTURE"],
      ["not an array", () => p.editMany("12"), TypeError],
      ["a Uint8Array under a string pattern", () => p.editMany([new Uint8Array([0x31])]), TypeError],
    ];
    for (const [what, call, expected] of failures) {
      assert.throws(call, expected, what);
      whole(what);
    }
    const plain = api.numEditStr(new Uint8Array(liar), new Uint8Array([0x5c, 0x39]));
    assert.deepEqual([...bytes.editMany([liar, liar])[1]], [...plain], "a Uint8Array whose length lies");
    whole("a Uint8Array whose length lies");
    state.limit = 1 << 20;
    for (const [what, call] of [
      ["editMany", () => p.editMany(["1", "1".repeat(1 << 20)])],
      ["numEditStr", () => api.numEditStr("1".repeat(1 << 20), "9")],
      ["a pattern", () => new api.NumEditPattern("9".repeat(1 << 20))],
    ]) {
      assert.throws(call, (e) => e instanceof RangeError && e.code === "OUT_OF_MEMORY", `out of memory in ${what}`);
      whole(`out of memory in ${what}`);
    }
    state.limit = Infinity;
  }
  // The package's own module after the same.
  const throwing = ["1"];
  Object.defineProperty(throwing, 0, {
    get() {
      throw new Error("a getter's own error");
    },
  });
  assert.throws(() => new rv.NumEditPattern("ZZ9").editMany(throwing), /a getter's own error/);
  assert.equal(rv.numEditStr("12", "ZZ9"), " 12");
}

// editMany in chunks: with chunks of 64 bytes and texts of 100 characters,
// each call is cut at every bound, and gives what one edit a value gives,
// statuses and errors' places included.
function checkChunks(rv, core, wasm) {
  const { api } = limitedApi(core, wasm, { chunkBytes: 64, textLength: 100 });
  const random = rng(64);
  const pick = (list) => list[Math.floor(random() * list.length)];
  const value = () => {
    const kind = random();
    if (kind < 0.05) return "";
    if (kind < 0.1) return `12\u0000${pick(["3", "€"])}`;
    if (kind < 0.15) return "9".repeat(200);
    if (kind < 0.3) return pick(["¥", "漢", "ｱ", "-"]) + String(Math.floor(random() * 1e6));
    return `${pick(["", "-", "+"])}${Math.floor(random() * 10 ** Math.floor(random() * 9))}.${Math.floor(random() * 1000)}`;
  };
  const values = Array.from({ length: 2000 }, value);
  for (const text of ["ZZZ,ZZ9.99", "漢¥¥,¥¥9.99ｱ", "-".repeat(59) + "9", ""]) {
    const small = new api.NumEditPattern(text);
    const whole = new rv.NumEditPattern(text);
    const many = small.editManyWithStatus(values);
    assert.equal(many.texts.length, values.length);
    values.forEach((v, i) => {
      const one = whole.editWithStatus(v);
      assert.equal(many.texts[i], one.text, `«${v}» under «${text}» in chunks`);
      assert.equal(many.statuses[i], one.status, `status of «${v}» under «${text}» in chunks`);
    });
    assert.deepEqual(whole.editMany(values), many.texts, `«${text}»: the package's own chunks`);
  }
  const bytes = values.map((v) => Uint8Array.from(Buffer.from(v.replace(/[\u0080-\uffff]/g, "\\"), "latin1")));
  const raw = new api.NumEditPattern(Uint8Array.from(Buffer.from("\\\\\\,\\\\9.99\x82\xa0", "latin1")));
  const rawWhole = new rv.NumEditPattern(Uint8Array.from(Buffer.from("\\\\\\,\\\\9.99\x82\xa0", "latin1")));
  raw.editMany(bytes).forEach((r, i) => assert.ok(Buffer.from(r).equals(Buffer.from(rawWhole.edit(bytes[i]))), `bytes ${i} in chunks`));
  const cobol = new api.CobolPicture("$$$,$$9.99CR");
  const numbers = values.filter((v) => rv.isPlainNumber(v) && !/[¥漢ｱ]/.test(v) && !v.includes("\0"));
  assert.deepEqual(cobol.editMany(numbers), numbers.map((v) => rv.cobolEdit(v, "$$$,$$9.99CR")));
  // An error far into the batch names its place there.
  const failing = [...numbers.slice(0, 700), "x", ...numbers.slice(700)];
  assert.throws(() => cobol.editMany(failing), (e) => e.code === "NOT_A_NUMBER" && e.index === 700);
}

// A batch far bigger than a chunk of the package's own size, with more
// results than JavaScript's longest string holds: 9,000,000 values under a
// 60-column pattern, 549 MB of results.
function checkBigBatch(rv) {
  const pattern = new rv.NumEditPattern("Z".repeat(59) + "9");
  const count = 9_000_000;
  const values = Array.from({ length: count }, (_, i) => String(i));
  const { texts, statuses } = pattern.editManyWithStatus(values);
  assert.equal(texts.length, count);
  assert.equal(statuses.length, count);
  for (const i of [0, 550_072, 550_073, 4_400_000, count - 1]) assert.equal(texts[i], pattern.edit(values[i]), `value ${i} of a big batch`);
  assert.ok(texts.every((t) => t.length === 60) && statuses.every((s) => s === 0));
}

// Compiled patterns are shared by their text and held for the latest ones:
// pictures made in a loop and never disposed take no memory of the
// module's, nor do many different patterns; one whose compiled form was
// let go still edits.
function checkShared(core, wasm) {
  const { api, memory } = limitedApi(core, wasm);
  const first = new api.NumEditPattern("ZZ9");
  new api.CobolPicture("ZZ9.99").edit("1");
  const before = memory();
  for (let i = 0; i < 100_000; ++i) assert.equal(new api.CobolPicture("ZZZ,ZZ9.99").edit("1234"), "  1,234.00");
  for (let i = 0; i < 2000; ++i) new api.NumEditPattern(`ZZ9.${"9".repeat(i % 500)}`).edit("1");
  assert.ok(memory() - before <= 1 << 20, `the module's memory grew by ${memory() - before} bytes`);
  assert.equal(first.edit("5"), "  5");
  assert.equal(first.width, 3);
  first.dispose();
  assert.throws(() => first.edit("5"), /used after dispose/);
  assert.equal(new api.NumEditPattern("ZZ9").edit("5"), "  5", "another object of the same text after dispose()");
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
    code: "INVALID_UTF8",
    message: "VALUE: invalid UTF-8 at byte offset 1",
  });
  assert.throws(() => new rv.NumEditPattern("€"), RangeError);
  assert.throws(() => rv.numEditStr(5, "999"), TypeError);
  assert.throws(() => rv.numEditStr("5", new Uint8Array([0x39])), TypeError);
  const p = new rv.NumEditPattern("ZZ9");
  assert.throws(() => p.editMany(["1", "2", "x€"]), (e) => e instanceof RangeError && e.index === 2);
  assert.throws(() => p.editMany(["1", "\uDC00"]), (e) => e instanceof RangeError && e.index === 1 && e.code === "INVALID_UTF8");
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

// A negative value under a pattern with no sign: its own status, as numedit
// reports it.
function checkSignLost(rv) {
  const cases = [
    ["-12", "ZZ9"],
    ["-12", "-ZZ9"],
  ];
  const output = execFileSync(numedit, ["--batch", "--status"], {
    input: cases.map(([v, p]) => `${v}\t${p}\n`).join(""),
    encoding: "utf8",
  });
  const words = output.split("\n").slice(0, -1).map((line) => line.slice(line.lastIndexOf("\t") + 1));
  assert.deepEqual(words, ["sign-lost", "ok"]);
  const edited = rv.numEditStatus("-12", "ZZ9");
  assert.deepEqual(edited, { text: " 12", status: rv.EditStatus.SIGN_LOST });
  assert.equal(rv.statusWord(edited.status), words[0]);
  assert.equal(rv.statusWord(rv.numEditStatus("-12", "-ZZ9").status), words[1]);
  assert.equal(rv.statusWord(rv.EditStatus.SIGN_LOST | rv.EditStatus.TRUNCATED), "sign-lost");
  assert.equal(rv.statusWord(rv.EditStatus.NO_SIGN_ROOM | rv.EditStatus.SIGN_LOST), "no-sign-room");
}

// COBOL's edits by the native library: [{ text (Buffer), status, code, message }].
function native(cases) {
  const input = JSON.stringify(
    cases.map(({ value, picture, flags, utf8 }) => ({
      value: Buffer.from(value).toString("hex"),
      picture: Buffer.from(picture).toString("hex"),
      flags,
      utf8,
    })),
  );
  const script = new URL("./cobol-native.py", import.meta.url).pathname;
  const output = execFileSync("python3", [script, library], { input, maxBuffer: 1 << 28, encoding: "utf8" });
  return JSON.parse(output).map((r) => ({ ...r, text: Buffer.from(r.text, "hex") }));
}

function flagsOf(options) {
  return (options.decimalComma ? 1 : 0) | (options.blankWhenZero ? 2 : 0);
}
function optionsOf(flags) {
  return { decimalComma: (flags & 1) !== 0, blankWhenZero: (flags & 2) !== 0 };
}
// The exception the package throws for an error code of the library, and its `code`.
function errorKind(code) {
  return { 4: [RangeError, "NO_CP932_FORM"], 8: [SyntaxError, "BAD_PICTURE"], 9: [RangeError, "NOT_A_NUMBER"] }[code] ?? [];
}

// Whether `call` gives what the native library gave: the same bytes and
// status, or the same error, as the kind of exception the package promises.
function sameAsNative(call, want, shown) {
  let got;
  try {
    got = call();
  } catch (e) {
    if (want.code === 0) assert.fail(`${shown}: threw ${e.name} «${e.message}», native «${want.text}»`);
    const [type, name] = errorKind(want.code);
    assert.ok(type && e instanceof type, `${shown}: ${e.name}, not ${type?.name} for code ${want.code}`);
    assert.equal(e.code, name, `${shown}: code`);
    assert.equal(e.message, want.message, `${shown}: message`);
    return;
  }
  assert.equal(want.code, 0, `${shown}: gave «${got.text}», native refused: ${want.message}`);
  assert.ok(Buffer.from(got.text).equals(want.text), `${shown}: «${Buffer.from(got.text)}», native «${want.text}»`);
  assert.equal(got.status, want.status, `${shown}: status`);
}

// Edits through cobolEditStatus, a CobolPicture's edit and its editMany,
// each against the native library. `groups`: [{ picture, flags, values }].
function agreeOnCobol(rv, groups, utf8) {
  const cases = groups.flatMap(({ picture, flags, values }) => values.map((value) => ({ value, picture, flags, utf8 })));
  const wants = native(cases);
  let n = 0;
  for (const { picture, flags, values } of groups) {
    const options = optionsOf(flags);
    const wantsHere = wants.slice(n, n + values.length);
    const shown = (i) =>
      `«${Buffer.from(values[i]).toString(utf8 ? "utf8" : "latin1")}» under «${Buffer.from(picture).toString(utf8 ? "utf8" : "latin1")}» ${JSON.stringify(options)}`;
    values.forEach((v, i) => sameAsNative(() => rv.cobolEditStatus(v, picture, options), wantsHere[i], shown(i)));
    n += values.length;
    let compiled;
    try {
      compiled = new rv.CobolPicture(picture, options);
    } catch (e) {
      // The picture is refused by every value's edit alike.
      assert.ok(wantsHere.every((want) => want.code === 8 || want.code === 4), `${shown(0)}: CobolPicture threw ${e.message}`);
      const [type] = errorKind(wantsHere[0].code);
      assert.ok(type && e instanceof type && e.message === wantsHere[0].message, `${shown(0)}: ${e.message}`);
      continue;
    }
    values.forEach((v, i) => sameAsNative(() => compiled.editWithStatus(v), wantsHere[i], `${shown(i)} through edit`));
    const failed = wantsHere.findIndex((want) => want.code !== 0);
    if (failed >= 0) {
      assert.throws(
        () => compiled.editMany(values),
        (e) => e.index === failed && e.message === wantsHere[failed].message,
        `${shown(failed)} through editMany`,
      );
    } else {
      const many = compiled.editManyWithStatus(values);
      values.forEach((v, i) => {
        assert.ok(Buffer.from(many.texts[i]).equals(wantsHere[i].text), `${shown(i)} through editMany`);
        assert.equal(many.statuses[i], wantsHere[i].status, `${shown(i)} status through editMany`);
      });
      if (!utf8) assert.equal(compiled.width, wantsHere[0].text.length, `${shown(0)}: width`);
    }
    compiled.dispose();
  }
  return cases.length;
}

function checkCobol(rv) {
  // A table: each symbol and option, the currency in its three spellings,
  // overflow, truncation, a lost sign, and the errors.
  const table = [
    ["***,**9.99", {}, ["1234.5", "0", "-7.25", "1234567.891"]],
    ["ZZ9CR", {}, ["-12", "12", "0"]],
    ["ZZ9DB", {}, ["-12", "12"]],
    ["--,--9.99", {}, ["-1234.5", "1234.5", "-0.04", "123456"]],
    ["+ZZZ9.99", {}, ["12.5", "-12.5"]],
    ["9999-", {}, ["-5", "5"]],
    ["999", {}, ["-5", "12.345", "1,234", "¥12", "12-", "  7"]],
    ["ZZ9.99", { blankWhenZero: true }, ["0", "0.001", "-0", "1.5"]],
    ["ZZZ.ZZ9,99", { decimalComma: true }, ["1234.5", "0.5"]],
    ["¥¥¥,¥¥9.99", {}, ["1234.5", "-45.5", "0.75"]],
    ["\\,\\9", {}, ["1234"]],
    ["$$$,$$9.99", {}, ["1234.5", "0"]],
    ["99V99", {}, ["12.34", "1.5"]],
    ["999PP", {}, ["12345", "99"]],
    ["99/99/99", {}, ["251231"]],
    ["BBB9B0", {}, ["1", "7"]],
    ["ZZ9", {}, ["12345", "abc", "1.2.3", "", "1€"]],
    ["Z9Z", {}, ["1"]],
    ["9漢", {}, ["1"]],
    ["99€", {}, ["1"]],
    ["9(3).9(2)", {}, ["12.5"]],
    ["", {}, ["1"]],
  ];
  const groups = table.map(([picture, options, values]) => ({ picture, flags: flagsOf(options), values }));
  agreeOnCobol(rv, groups, true);
  // The same table's ASCII cases as code page 932 bytes; 0x5C is the currency.
  const encode = (s) => Uint8Array.from(Buffer.from(s.replaceAll("¥", "\\"), "latin1"));
  const ascii = groups.filter((g) => /^[\p{ASCII}¥]*$/u.test(g.picture + g.values.join("")));
  agreeOnCobol(rv, ascii.map((g) => ({ ...g, picture: encode(g.picture), values: g.values.map(encode) })), false);

  // The errors, as the documentation gives them.
  assert.throws(() => rv.cobolEdit("1", "Z9Z"), {
    name: "SyntaxError",
    code: "BAD_PICTURE",
    message: "PICTURE: column 3: 'Z' after '9': zero suppression must lead the digit positions",
  });
  assert.throws(() => new rv.CobolPicture("Z9Z"), SyntaxError);
  assert.throws(() => rv.cobolEdit("abc", "ZZ9"), (e) => e instanceof RangeError && e.code === "NOT_A_NUMBER" && /^VALUE: /.test(e.message));
  assert.throws(() => rv.cobolEdit("1", "99\uD800"), {
    name: "RangeError",
    code: "INVALID_UTF8",
    message: "PICTURE: invalid UTF-8 at byte offset 2",
  });
  assert.throws(() => rv.cobolEdit("1", "99", { blankWhenzero: true }), TypeError);
  assert.throws(() => rv.cobolEdit("1", "99", { decimalComma: 1 }), TypeError);
  assert.throws(() => rv.cobolEdit("1", "99", "comma"), TypeError);
  assert.throws(() => rv.cobolEdit("1", new Uint8Array([0x39])), TypeError);
  assert.equal(rv.cobolEdit("1", "99", { decimalComma: undefined }), "01");
  const picture = new rv.CobolPicture("ZZ9.99", { blankWhenZero: true });
  assert.equal(picture.width, 6);
  assert.deepEqual(picture.editMany(["0", "1.5", "12"]), ["      ", "  1.50", " 12.00"]);
  assert.throws(() => picture.editMany(["1", "x", "y"]), (e) => e instanceof RangeError && e.index === 1);
  assert.throws(() => picture.edit(new Uint8Array([0x31])), TypeError);
  picture.dispose();
  assert.throws(() => picture.edit("1"), /CobolPicture: used after dispose/);

  // CURRENCY SIGN IS: one character, or a string for a symbol (the 2002
  // form), of the picture's kind; as wide in the result as it is.
  assert.equal(rv.cobolEdit("5", "FFF9.99", { currencySign: "F" }), "  F5.00");
  assert.deepEqual(rv.cobolEdit("-5", "U+++9", { currencySign: "EUR ", pictureSymbol: "U", status: true }), { text: "EUR   -5", status: 0 });
  assert.deepEqual(
    rv.cobolEdit(encode("1234"), encode("YY,YY9"), { currencySign: new Uint8Array([0x89, 0x7e]), pictureSymbol: encode("Y") }),
    Uint8Array.from([0x89, 0x7e, ...encode("1,234")]),
  );
  assert.equal(rv.cobolEdit("1234", "YY,YY9", { currencySign: "円", pictureSymbol: "Y" }), "円1,234");
  const euro = new rv.CobolPicture("UU,UU9.99", { currencySign: "EUR ", pictureSymbol: "U" });
  assert.equal(euro.width, 12);
  assert.deepEqual(euro.editMany(["1234.5", "5"]), ["EUR 1,234.50", "    EUR 5.00"]);
  // One picture text under other signs is compiled for each.
  assert.equal(new rv.CobolPicture("FF9", { currencySign: "F" }).edit("5"), " F5");
  assert.throws(() => new rv.CobolPicture("FF9", { currencySign: "G" }), SyntaxError);
  assert.throws(() => rv.cobolEdit("5", "FF9"), (e) => e instanceof SyntaxError && /names another: the currency_sign option\)$/.test(e.message));
  assert.throws(() => rv.cobolEdit("5", "9", { currencySign: "Z" }), {
    name: "RangeError",
    code: "BAD_OPTION",
    message: "CURRENCY SIGN: 'Z' cannot be the currency symbol: a picture symbol of its own",
  });
  assert.throws(() => rv.cobolEdit("5", "9", { currencySign: 5 }), TypeError);
  assert.throws(() => rv.cobolEdit("5", "F9", { currencySign: encode("F") }), TypeError);
  assert.throws(() => new rv.CobolPicture(encode("F9"), { currencySign: "F" }), TypeError);

  // Generated pictures and values, most pictures of COBOL's shapes and the
  // rest any mix of its symbols, under each option.
  const random = rng(25);
  const pick = (list) => list[Math.floor(random() * list.length)];
  const shapes = () => {
    const currency = pick(["$", "¥", "\\"]);
    const lead = pick(["", "", "+", "-", currency, "---", "++++", currency.repeat(4), "***", "ZZZ"]);
    let body = pick(["9", "99", "999", "Z9", "ZZ,ZZ9", "9,999", "99B99", "99/99", "9(3)", "990"]);
    if (random() < 0.5) body += pick([".", "V"]) + pick(["9", "99", "999", "ZZ", "**"]);
    const tail = pick(["", "", "", "-", "+", "CR", "DB", "PP"]);
    return lead + body + tail;
  };
  const junk = () => Array.from({ length: 1 + Math.floor(random() * 8) }, () => pick([..."9Z*+-,.VPB0/$¥", "CR", "DB", "漢", "ｱ"])).join("");
  const value = () => {
    if (random() < 0.08) return pick(["", "abc", "1.2.3", "--1", "1e5", " ", "¥", "ｱ1"]);
    const digits = String(Math.floor(random() ** 3 * 10 ** (1 + Math.floor(random() * 9))));
    const fraction = random() < 0.5 ? "." + String(Math.floor(random() * 10000)).padStart(4, "0").slice(0, 1 + Math.floor(random() * 4)) : "";
    const sign = pick(["", "", "-", "+"]);
    const form = random();
    if (form < 0.1) return `${pick(["¥", "\\"])}${digits}${fraction}`;
    if (form < 0.2) return `${digits}${fraction}-`;
    return `${sign}${digits}${fraction}`;
  };
  const generated = Array.from({ length: 3000 }, () => ({
    picture: random() < 0.8 ? shapes() : junk(),
    flags: Math.floor(random() * 4),
    values: Array.from({ length: 6 }, value),
  }));
  const strings = agreeOnCobol(rv, generated, true);
  const bytes = agreeOnCobol(
    rv,
    generated.filter((g) => !/[漢ｱ]/.test(g.picture + g.values.join(""))).map((g) => ({ ...g, picture: encode(g.picture), values: g.values.map(encode) })),
    false,
  );
  console.log(`package: ${strings + bytes} COBOL edits agree with the native library, as strings and as bytes`);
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
