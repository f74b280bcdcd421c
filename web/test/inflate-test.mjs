// SPDX-License-Identifier: MIT
// The page's inflater (wasm/Inflate.cpp) against Node's zlib: every kind of
// block zlib writes inflates to the bytes deflated, and a damaged, short or
// too long stream is an error, never a trap or a write past the buffer.
//   node inflate-test.mjs inflate.wasm rvnumedit.wasm
import assert from "node:assert/strict";
import { randomBytes } from "node:crypto";
import { readFileSync } from "node:fs";
import { constants, deflateRawSync } from "node:zlib";

const [inflatePath, libraryPath] = process.argv.slice(2);
if (!libraryPath) {
  console.error("usage: node inflate-test.mjs INFLATE.WASM RVNUMEDIT.WASM");
  process.exit(2);
}
const inflater = new WebAssembly.Instance(new WebAssembly.Module(readFileSync(inflatePath))).exports;
const GUARD = 64; // bytes past the result's room that must stay untouched

// The inflated bytes, or null for an error.
function inflate(packed, capacity) {
  const at = inflater.inflate_room(packed.length + capacity + GUARD);
  assert.ok(at, "inflate_room");
  const memory = new Uint8Array(inflater.memory.buffer);
  memory.set(packed, at);
  const out = at + packed.length;
  memory.fill(0xa5, out + capacity, out + capacity + GUARD);
  const length = inflater.inflate_raw(at, packed.length, out, capacity) >>> 0;
  const after = new Uint8Array(inflater.memory.buffer, out + capacity, GUARD);
  assert.ok(after.every((b) => b === 0xa5), "a write past the result's room");
  if (length === 0xffffffff) return null;
  assert.ok(length <= capacity);
  return Buffer.from(new Uint8Array(inflater.memory.buffer, out, length));
}

const library = readFileSync(libraryPath);
const inputs = {
  empty: Buffer.alloc(0),
  "one byte": Buffer.from("a"),
  random: randomBytes(150_000), // stored blocks
  repeated: Buffer.from("1,234,567.89 ZZZ,ZZ9.99 ".repeat(4000)), // long copies
  "the library's module": library,
};
const settings = {
  "level 0 (stored)": { level: 0 },
  "level 1": { level: 1 },
  "level 9": { level: 9 },
  "fixed codes": { level: 9, strategy: constants.Z_FIXED },
  "codes only": { level: 9, strategy: constants.Z_HUFFMAN_ONLY },
  "runs": { level: 9, strategy: constants.Z_RLE },
};
for (const [inputName, input] of Object.entries(inputs)) {
  for (const [settingName, setting] of Object.entries(settings)) {
    const packed = deflateRawSync(input, setting);
    assert.ok(inflate(packed, input.length)?.equals(input), `${inputName}, ${settingName}`);
  }
}

// A stream cut short anywhere, or a result one byte longer than its room.
const packed = deflateRawSync(inputs.repeated.subarray(0, 5000), { level: 9 });
for (let length = 0; length < packed.length; ++length) {
  assert.equal(inflate(packed.subarray(0, length), 5000), null, `cut to ${length} bytes`);
}
assert.equal(inflate(deflateRawSync(library), library.length - 1), null, "one byte too long");

// Streams that break the format.
const broken = {
  "block type 3": [0x07],
  "stored block whose length check fails": [0x01, 0x05, 0x00, 0xfa, 0xfe, 1, 2, 3, 4, 5],
  // Fixed codes: the literal 'a', then a copy of 3 bytes from 3 back (from
  // 1 back, [0x4b, 0x04, 0x02, 0x00], it is "aaaa").
  "copy from before the start": [0x4b, 0x04, 0x22, 0x00],
};
assert.equal(inflate(Buffer.from([0x4b, 0x04, 0x02, 0x00]), 100)?.toString(), "aaaa");
for (const [name, bytes] of Object.entries(broken)) {
  assert.equal(inflate(Buffer.from(bytes), 100), null, name);
}
// Random bytes: an error or some result within its room, never a trap.
for (let i = 0; i < 2000; ++i) inflate(randomBytes(1 + (i % 300)), 4096);

console.log(`inflate: ${Object.keys(inputs).length * Object.keys(settings).length} streams agree with zlib; ` +
  `${packed.length} cut streams, ${Object.keys(broken).length} broken ones and 2000 random ones refused safely`);
