// SPDX-License-Identifier: MIT
// The package's sending items, character sets and dialects: the example of
// docs/web.md with the output it shows; a table of
// items of every USAGE, their values as numbers, as hex text and as the
// stored bytes, and of GnuCOBOL 3.1's departures under each dialect, each
// against `numedit --cobol --from --dialect`, through cobolEdit,
// a CobolPicture's edit and its editMany, under string and byte pictures;
// the errors of each option; records in editMany across chunks, a record of
// the wrong size named by its place; pictures told apart by their options.
//   node cobol-item-test.mjs PACKAGE_DIR NUMEDIT FACTS.json DOCS/web.md
import assert from "node:assert/strict";
import { execFileSync, spawnSync } from "node:child_process";
import { mkdirSync, mkdtempSync, readFileSync, rmSync, symlinkSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";

const [packageDir, numedit, factsPath, docs] = process.argv.slice(2).map((p) => p && resolve(p));
if (!docs) {
  console.error("usage: node cobol-item-test.mjs PACKAGE_DIR NUMEDIT FACTS.json DOCS/web.md");
  process.exit(2);
}

// The documentation's example, in a project of the user's that has the
// package by name.
{
  const page = readFileSync(docs, "utf8");
  const block = (marker) => {
    const found = new RegExp(`<!-- ${marker}[^\\n]*-->\\n\`\`\`\\w+\\n([\\s\\S]*?)\`\`\`\\n`).exec(page);
    assert.ok(found, `no block after <!-- ${marker} in ${docs}`);
    return found[1];
  };
  const project = mkdtempSync(join(tmpdir(), "rvnumedit-items-"));
  try {
    mkdirSync(join(project, "node_modules"));
    symlinkSync(packageDir, join(project, "node_modules", "rvnumedit"));
    writeFileSync(join(project, "example.mjs"), block("example: cobol items"));
    const printed = execFileSync("node", ["example.mjs"], { cwd: project, encoding: "utf8" });
    assert.equal(printed, block("output: cobol items"), "the sending items' example's output differs from docs/web.md");
  } finally {
    rmSync(project, { recursive: true, force: true });
  }
}
const rv = await import(join(packageDir, "index.js"));
const core = await import(join(packageDir, "core.js"));

const hex = (s) => Uint8Array.from(Buffer.from(s, "hex"));
const ascii = (s) => Uint8Array.from(Buffer.from(s, "latin1"));

// numedit's edit of one value of a sending item: { text, word } or { error }.
// A record goes to numedit as hex text, which holds any byte.
function byNumedit(value, picture, options) {
  const args = ["--cobol", "--status"];
  if (options.sending !== undefined) args.push("--from", options.sending);
  if (options.dialect !== undefined) args.push("--dialect", options.dialect);
  if (options.currencySign !== undefined) args.push("--currency-sign", options.currencySign);
  if (options.pictureSymbol !== undefined) args.push("--picture-symbol", options.pictureSymbol);
  if (options.stored !== undefined && options.stored !== "number") args.push("--stored", "hex");
  if (options.charset === "ebcdic") args.push("--ebcdic");
  const given = options.stored === "raw" ? Buffer.from(value).toString("hex") : value;
  const run = spawnSync(numedit, [...args, "--", given, picture], { encoding: "utf8" });
  if (run.status !== 0) return { error: run.stderr.replace(/^numedit: /, "").trimEnd() };
  const line = run.stdout.replace(/\n$/, "");
  const tab = line.lastIndexOf("\t");
  return { text: line.slice(0, tab), word: line.slice(tab + 1) };
}

// Each row: the options, the picture, and values (stored records as hex),
// numedit's options made of them.
const rows = [
  [{ sending: "S9(5)V99 COMP-3" }, "ZZ,ZZ9.99-", ["1234.56", "-0.5", "123456.789", "-7", "abc"]],
  [{ sending: "9(3)" }, "ZZ9-", ["-12", "1234", "0"]],
  [{ sending: "S9(3)V9(2)", stored: "number" }, "+ZZ9.99", ["1.255", "-999.99"]],
  [{ sending: "S9(5)V99 COMP-3", stored: "hex" }, "ZZ,ZZ9.99-", ["0123456D", "0000000C", "0000000F", "0123456A", "012345", "0123456G"]],
  [{ sending: "S9(5)V99 COMP-3", stored: "raw" }, "ZZ,ZZ9.99-", ["0123456D", "0000000C", "9999999C", "0123456A", "012345"]],
  [{ sending: "S9(4) BINARY", stored: "raw" }, "---,--9", ["FFFE", "0000", "7FFF", "8000", "00"]],
  [{ sending: "9(4) COMP-5", stored: "raw" }, "ZZZ9", ["D204", "0F27", "1027"]],
  [{ sending: "S9(3)", stored: "raw" }, "ZZ9-", ["31327C", "31324C", "3132", "313233", "31323A"]],
  [{ sending: "S9(3)", stored: "raw", charset: "ebcdic" }, "ZZ9-", ["F1F2D3", "F0F0C0", "F1F2F3", "313233"]],
  [{ sending: "S9(3)", stored: "raw", charset: "ascii" }, "ZZ9-", ["31327D"]],
  [{ sending: "S9(3)V9(2) SIGN LEADING SEPARATE", stored: "raw" }, "+ZZ9.99", ["2D3132333435", "2B3030303031", "3131323334"]],
  [{ sending: "SPPP99", stored: "raw" }, "9.9(5)", ["313C"]],
  [{ sending: "S9(4) BINARY", stored: "raw", currencySign: "EUR ", pictureSymbol: "U" }, "UUU9-", ["FFFE", "03E8"]],
  [{ sending: "S9(3) COMP-3", stored: "hex", charset: "ebcdic" }, "ZZ9", ["123C"]],
  // GnuCOBOL 3.1's departures, under its dialect and the language's.
  [{ dialect: "gnucobol-3.1" }, "-$ZZZZ9.99", ["10", "-10"]],
  [{ dialect: "standard" }, "-$ZZZZ9.99", ["10", "-10"]],
  [{ dialect: "gnucobol-3.1" }, "Z0Z.99", ["0.4", "123.45"]],
  [{ dialect: "gnucobol-3.1", sending: "S9(3) COMP-3", stored: "raw" }, "+$$$9", ["010D", "010C"]],
];

// What `call` gave, as numedit shows it. numedit is given a record as hex
// text, so where it names a byte or counts them its message speaks of hex
// digits: of a record's refusal only the field it names is compared.
function shown(call, records) {
  try {
    const { text, status } = call();
    return { text: Buffer.from(text).toString("utf8"), word: rv.statusWord(status) };
  } catch (e) {
    assert.ok(e instanceof RangeError, `${e.name} «${e.message}», not a RangeError`);
    return { error: records ? e.message.replace(/^(STORED): .*/, "$1") : e.message };
  }
}

let agreed = 0;
for (const [options, picture, values] of rows) {
  const records = options.stored === "raw";
  const given = values.map((v) => (records ? hex(v) : v));
  const wants = given.map((v) => byNumedit(v, picture, options));
  if (records) {
    for (const want of wants) if (want.error) want.error = want.error.replace(/^(STORED): .*/, "$1");
  }
  const what = (i) => `${JSON.stringify(values[i])} under ${picture} ${JSON.stringify(options)}`;
  // The picture and its values as strings, then as code page 932 bytes
  // (stored records are bytes under either).
  for (const bytes of [false, true]) {
    const p = bytes ? ascii(picture) : picture;
    const asGiven = (v) => (bytes && !records ? ascii(v) : v);
    const byteOptions = bytes ? { ...options } : options;
    for (const name of ["currencySign", "pictureSymbol"]) if (bytes && options[name] !== undefined) byteOptions[name] = ascii(options[name]);
    const compiled = new rv.CobolPicture(p, byteOptions);
    given.forEach((v, i) => {
      assert.deepEqual(shown(() => rv.cobolEditStatus(asGiven(v), p, byteOptions), records), wants[i], `${what(i)}: cobolEditStatus`);
      assert.deepEqual(shown(() => compiled.editWithStatus(asGiven(v)), records), wants[i], `${what(i)}: edit`);
      ++agreed;
    });
    // editMany: the values edited, or the first one refused by its place.
    const failed = wants.findIndex((w) => w.error !== undefined);
    const good = given.filter((_, i) => wants[i].error === undefined).map(asGiven);
    const many = compiled.editManyWithStatus(good);
    assert.deepEqual(
      many.texts.map((text, i) => ({ text: Buffer.from(text).toString("utf8"), word: rv.statusWord(many.statuses[i]) })),
      wants.filter((w) => w.error === undefined),
      `${picture} ${JSON.stringify(options)}: editMany`,
    );
    if (failed >= 0) {
      assert.throws(
        () => compiled.editMany(given.map(asGiven)),
        (e) => e instanceof RangeError && e.index === failed && e.message.startsWith(wants[failed].error),
        `${what(failed)}: editMany names its place`,
      );
    }
  }
}
console.log(`cobol items: ${agreed} edits of sending items agree with numedit --from`);

// A record holds any byte, a NUL too, and its result is of the picture's kind.
assert.deepEqual(rv.cobolEdit(hex("0000000C"), ascii("ZZ9.99"), { sending: "S9(5)V99 COMP-3", stored: "raw" }), ascii("  0.00"));

// The errors: a word not taken names the words that are, from the table.
const facts = JSON.parse(readFileSync(factsPath, "utf8"));
const wordsOf = (js) =>
  facts.cobol_choices
    .find((o) => o.js === js)
    .choices.map((c) => JSON.stringify(c.word))
    .join(", ");
const item = { sending: "S9(3) COMP-3" };
const errors = [
  [{ stored: "bytes" }, RangeError, `options.stored: "bytes" is none of ${wordsOf("stored")}`],
  [{ charset: "latin1" }, RangeError, `options.charset: "latin1" is none of ${wordsOf("charset")}`],
  [{ dialect: "gnucobol" }, RangeError, `options.dialect: "gnucobol" is none of ${wordsOf("dialect")}`],
  [{ dialect: "GnuCOBOL-3.1" }, RangeError, /^options\.dialect: "GnuCOBOL-3\.1" is none of/],
  [{ stored: 1 }, TypeError, `options.stored: expected one of ${wordsOf("stored")}, not number`],
  [{ charset: null }, TypeError, /^options\.charset: expected one of .*, not null$/],
  [{ sending: 7 }, TypeError, "options.sending: expected a string, not number"],
  [{ sending: ascii("9") }, TypeError, "options.sending: expected a string, not object"],
  [{ stored: "hex" }, RangeError, "VALUE FORM: stored bytes are a sending item's: give its description (sending)"],
  [{ charset: "ebcdic" }, RangeError, "CHARSET: the character set is a sending item's: give its description (sending)"],
  [{ sending: "S9(5)V99 COMP-9" }, RangeError, /^SENDING: column 10: 'COMP-9' is neither a USAGE/],
  [{ sending: "S9(3)V9é" }, RangeError, /^SENDING: column 8: /],
  [{ ...item, stored: "raw", value: "123C" }, TypeError, /^VALUE: under stored "raw" a value is the record's bytes, a Uint8Array, not string$/],
  [{ ...item, stored: "hex", value: "12" }, RangeError, /^STORED: /],
];
for (const [{ value, ...options }, type, message] of errors) {
  const check = (e) => {
    assert.ok(e instanceof type, `${JSON.stringify(options)}: ${e.name} «${e.message}»`);
    if (typeof message === "string") assert.equal(e.message, message);
    else assert.match(e.message, message);
    assert.equal(e.code, type === TypeError || !/^[A-Z ]+: /.test(e.message) ? undefined : e.message.startsWith("STORED") ? "NOT_A_NUMBER" : "BAD_OPTION");
    return true;
  };
  assert.throws(() => rv.cobolEdit(value ?? "1", "ZZ9", options), check, JSON.stringify(options));
  // A row without a value of its own is the options' refusal.
  if (value === undefined) {
    assert.throws(() => new rv.CobolPicture("ZZ9", options), check, `CobolPicture ${JSON.stringify(options)}`);
  }
}
const packed = new rv.CobolPicture("ZZ9", { ...item, stored: "raw" });
assert.throws(() => packed.edit("123C"), TypeError);
assert.throws(() => packed.editMany([hex("123C"), "123C"]), (e) => e instanceof TypeError && e.index === 1);

// The dialect is taken, by its word, in the entry's last field: a plain
// picture edits alike under both, and one of GnuCOBOL 3.1's departures
// (a leading sign before the currency symbol, shown as written) only under
// its own.
for (const dialect of facts.cobol_choices.find((o) => o.js === "dialect").choices.map((c) => c.word)) {
  assert.equal(rv.cobolEdit("1234.5", "ZZ,ZZ9.99", { dialect }), " 1,234.50", dialect);
  assert.deepEqual(new rv.CobolPicture("ZZ9", { dialect, ...item, stored: "raw" }).editMany([hex("123C")]), ["123"], dialect);
}
assert.equal(rv.cobolEdit("10", "-$ZZZZ9.99", { dialect: "standard" }), " $   10.00");
assert.equal(rv.cobolEdit("10", "-$ZZZZ9.99", { dialect: "gnucobol-3.1" }), "-$   10.00");
const departure = new rv.CobolPicture("-$ZZZZ9.99", { dialect: "gnucobol-3.1", ...item, stored: "raw" });
assert.deepEqual(departure.editMany([hex("010C"), hex("010D")]), ["-$   10.00", "-$   10.00"]);
assert.equal(new rv.CobolPicture("-$ZZZZ9.99").edit("10"), " $   10.00", "a picture of each dialect compiled for it");

// Pictures of one text under other items are compiled for each.
const scaled = new rv.CobolPicture("ZZ9.99", { sending: "9(3)V99", stored: "hex" });
const whole = new rv.CobolPicture("ZZ9.99", { sending: "9(5)", stored: "hex" });
const ebcdic = new rv.CobolPicture("ZZ9.99", { sending: "9(5)", stored: "hex", charset: "ebcdic" });
assert.deepEqual(scaled.editWithStatus("3132333435"), { text: "123.45", status: 0 });
assert.deepEqual(whole.editWithStatus("3132333435"), { text: "345.00", status: rv.EditStatus.OVERFLOW });
assert.deepEqual(ebcdic.editWithStatus("F1F2F3F4F5"), { text: "345.00", status: rv.EditStatus.OVERFLOW });
assert.throws(() => ebcdic.edit("3132333435"), (e) => e.code === "NOT_A_NUMBER");

// Records in editMany through chunks of 64 bytes: each as its own edit
// gives it, NULs and all; one of the wrong size stops the batch at its place.
const wasm = new WebAssembly.Module(readFileSync(join(packageDir, "rvnumedit.wasm")));
const small = core.bind(new WebAssembly.Instance(wasm, core.wasmImports(wasm)), { chunkBytes: 64, textLength: 100 });
const options = { sending: "S9(5)V99 COMP-3", stored: "raw" };
const recordsOf = Array.from({ length: 600 }, (_, i) => hex(`${String(i * 7919 % 9999999).padStart(7, "0")}${"CDF"[i % 3]}`));
for (const picture of ["-Z,ZZZ,ZZ9.99", "¥¥¥,¥¥¥,¥¥9.99CR"]) {
  const chunked = new small.CobolPicture(picture, options);
  const many = chunked.editManyWithStatus(recordsOf);
  recordsOf.forEach((r, i) => {
    const one = rv.cobolEditStatus(r, picture, options);
    assert.equal(many.texts[i], one.text, `record ${i} under ${picture} in chunks`);
    assert.equal(many.statuses[i], one.status);
  });
  const wrong = [...recordsOf.slice(0, 450), hex("0000"), ...recordsOf.slice(450)];
  assert.throws(() => chunked.editMany(wrong), (e) => e.code === "NOT_A_NUMBER" && e.index === 450 && /^STORED: 2 bytes/.test(e.message));
  assert.throws(() => new rv.CobolPicture(picture, options).editMany(wrong), (e) => e.index === 450);
  // A record of bad bytes far into the batch, as its place says.
  const bad = [...recordsOf.slice(0, 333), hex("00000A0C"), ...recordsOf.slice(333)];
  assert.throws(() => chunked.editMany(bad), (e) => e.code === "NOT_A_NUMBER" && e.index === 333 && /^STORED: byte 3/.test(e.message));
  assert.deepEqual(chunked.editMany(recordsOf.slice(0, 3)), many.texts.slice(0, 3), "the picture edits on after a failure");
}
console.log("cobol items: options, errors and records in chunks as documented");
