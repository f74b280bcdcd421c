// SPDX-License-Identifier: MIT
// The library's calls for JavaScript over an instantiated rvnumedit.wasm:
// texts in and out, errors as exceptions, compiled patterns freed. Shared by
// the npm package (index.js) and the tester page, which inlines it.

/** Flags of an edit's status, as the C interface has them. */
export const EditStatus = Object.freeze({
  OK: 0,
  OVERFLOW: 1, // integer digits did not fit: '*' shown, or lost
  NO_SIGN_ROOM: 2, // the sign had no room: the result is all '*'
  TRUNCATED: 4, // fraction digits other than '0' were dropped
  SIGN_LOST: 8, // a value below zero, and no sign in the result
});

// Error codes of rvnumedit.h.
const OK = 0;
const BUFFER_TOO_SMALL = 1;
const NO_CP932_FORM = 4;
const OUT_OF_MEMORY = 6;
const BAD_PICTURE = 8;
const NOT_A_NUMBER = 9;
// The error codes' names, as an error's `code`.
const CODES = [
  "OK",
  "BUFFER_TOO_SMALL",
  "NULL_ARGUMENT",
  "INVALID_UTF8",
  "NO_CP932_FORM",
  "NO_CONVERTER",
  "OUT_OF_MEMORY",
  "INTERNAL_ERROR",
  "BAD_PICTURE",
  "NOT_A_NUMBER",
  "UNKNOWN_FLAG",
];
// The options of COBOL's editing, as the C interface's flags.
const COBOL_OPTIONS = { decimalComma: 1, blankWhenZero: 2 };
const ERROR_SIZE = 4 + 256; // rvnumedit_error: int code, char message[256]

/**
 * The imports rvnumedit.wasm asks for: the memory's growth needs no answer,
 * and anything that would end the program stops the call with an error.
 */
export function wasmImports(module) {
  const imports = {};
  for (const { module: from, name, kind } of WebAssembly.Module.imports(module)) {
    if (kind !== "function") continue;
    imports[from] ??= {};
    imports[from][name] =
      name === "emscripten_notify_memory_growth"
        ? () => {}
        : (...args) => {
            throw new Error(`rvnumedit: the WebAssembly module stopped (${name} ${args.join(" ")})`);
          };
  }
  return imports;
}

/**
 * The interface over an instance of rvnumedit.wasm. The texts go through
 * one scratch block of the module's memory, so one instance serves one
 * call at a time, as JavaScript makes them.
 */
export function bind(instance) {
  const w = instance.exports;
  w._initialize?.();
  const encoder = new TextEncoder();
  const decoder = new TextDecoder();
  let heap = new Uint8Array(w.memory.buffer);
  let words = new Int32Array(w.memory.buffer);
  // The memory's buffer is replaced whenever the memory grows.
  const bytes = () => (heap.buffer === w.memory.buffer ? heap : (heap = new Uint8Array(w.memory.buffer)));
  const int32 = () => (words.buffer === w.memory.buffer ? words : (words = new Int32Array(w.memory.buffer)));

  const fixed = w.malloc(ERROR_SIZE + 16);
  const errorAt = fixed;
  const statusAt = fixed + ERROR_SIZE; // unsigned
  const sizeAt = statusAt + 4; // size_t
  const asciiAt = sizeAt + 4; // int
  let scratch = 0;
  let scratchSize = 0;

  // Scratch room for n bytes; may grow the memory.
  function reserve(n) {
    if (n > scratchSize) {
      if (scratch) w.free(scratch);
      scratchSize = Math.max(n, 2 * scratchSize, 1024);
      scratch = w.malloc(scratchSize);
      if (!scratch) {
        scratchSize = 0;
        throw new RangeError("rvnumedit: out of memory");
      }
    }
    return scratch;
  }

  const u32 = (at) => int32()[at >> 2] >>> 0; // `at` is 4-byte aligned

  function cString(at) {
    const b = bytes();
    let end = at;
    while (b[end] !== 0) ++end;
    return decoder.decode(b.subarray(at, end));
  }

  // Throws the error the last call left, if any: a picture that COBOL
  // refuses is a SyntaxError, as a bad pattern of a RegExp is; a text out
  // of what the call takes is a RangeError. `code` names the error.
  function check() {
    const code = int32()[errorAt >> 2];
    if (code === OK) return;
    const message = cString(errorAt + 4);
    let error;
    if (code === NO_CP932_FORM || code === NOT_A_NUMBER) error = new RangeError(message);
    else if (code === BAD_PICTURE) error = new SyntaxError(message);
    else if (code === OUT_OF_MEMORY) error = new RangeError(`rvnumedit: ${message}`);
    else error = new Error(`rvnumedit: ${message}`);
    error.code = CODES[code] ?? String(code);
    throw error;
  }

  // The flags of COBOL's options ({ decimalComma, blankWhenZero }): a
  // misspelt option or a value other than a boolean is a TypeError, never
  // quietly ignored.
  function cobolFlags(options) {
    if (options === undefined || options === null) return 0;
    if (typeof options !== "object") throw new TypeError("options: expected an object");
    let flags = 0;
    for (const [key, on] of Object.entries(options)) {
      if (!Object.hasOwn(COBOL_OPTIONS, key)) {
        throw new TypeError(`options: unknown option ${JSON.stringify(key)} (decimalComma, blankWhenZero)`);
      }
      if (on === undefined) continue;
      if (typeof on !== "boolean") throw new TypeError(`options.${key}: expected true or false`);
      if (on) flags |= COBOL_OPTIONS[key];
    }
    return flags;
  }

  // The place of a lone surrogate in s, in characters from 1, as the
  // library counts them; 0 when s is well formed.
  function loneSurrogate(s) {
    if (s.isWellFormed ? s.isWellFormed() : !/[\uD800-\uDFFF]/.test(s)) return null;
    let character = 0;
    for (let i = 0; i < s.length; ++i) {
      ++character;
      const c = s.charCodeAt(i);
      if (c >= 0xd800 && c <= 0xdbff) {
        const next = s.charCodeAt(i + 1);
        if (next >= 0xdc00 && next <= 0xdfff) {
          ++i;
          continue;
        }
        return { c, character };
      }
      if (c >= 0xdc00 && c <= 0xdfff) return { c, character };
    }
    return null;
  }

  // Writes string s as UTF-8 at `at`, which has room for 3 * s.length
  // bytes; returns its length. A lone surrogate has no code page 932 form.
  function putString(name, s, at) {
    const b = bytes();
    const n = s.length;
    // Short ASCII is copied faster here than through the encoder.
    if (n <= 32) {
      let i = 0;
      for (; i < n; ++i) {
        const c = s.charCodeAt(i);
        if (c >= 0x80) break;
        b[at + i] = c;
      }
      if (i === n) return n;
    }
    const lone = loneSurrogate(s);
    if (lone) {
      const code = lone.c.toString(16).toUpperCase();
      throw new RangeError(`${name}: U+${code} at character ${lone.character} has no code page 932 form`);
    }
    return encoder.encodeInto(s, b.subarray(at, at + 3 * n)).written;
  }

  function putBytes(data, at) {
    bytes().set(data, at);
    return data.length;
  }

  function getString(at, length) {
    const b = bytes();
    if (length <= 32) {
      let s = "";
      let i = 0;
      for (; i < length; ++i) {
        const c = b[at + i];
        if (c >= 0x80) break;
        s += String.fromCharCode(c);
      }
      if (i === length) return s;
    }
    return decoder.decode(b.subarray(at, at + length));
  }

  const getBytes = (at, length) => bytes().slice(at, at + length);

  // ASCII bytes as a string. Node's Buffer makes it at the speed of a copy,
  // where TextDecoder reads UTF-8 a byte at a time.
  const getAscii =
    typeof Buffer === "function" && typeof Buffer.from === "function"
      ? (at, length) => Buffer.from(w.memory.buffer, at, length).toString("latin1")
      : (at, length) => decoder.decode(bytes().subarray(at, at + length));

  // Whether a text is given as a string (UTF-8 rules) or as bytes (code
  // page 932); anything else is a TypeError.
  function isString(name, text) {
    if (typeof text === "string") return true;
    if (text instanceof Uint8Array) return false;
    throw new TypeError(`${name}: expected a string or a Uint8Array, not ${text === null ? "null" : typeof text}`);
  }

  const room = (text, string) => (string ? 3 * text.length : text.length);

  // One edit through the C interface: the result and its status flags.
  // `flags` is null for the routine, else the COBOL engine's options.
  function editOnce(value, pattern, flags = null) {
    const cobol = flags !== null;
    const name = cobol ? "PICTURE" : "PATTERN";
    const string = isString("VALUE", value);
    if (isString(name, pattern) !== string) {
      throw new TypeError(`VALUE and ${name} must both be strings or both Uint8Arrays`);
    }
    const put = string ? (name, t, at) => putString(name, t, at) : (name, t, at) => putBytes(t, at);
    const valueRoom = room(value, string);
    const patternRoom = room(pattern, string);
    // The result is as wide as the pattern in force (10 for the empty one),
    // and a column takes at most 3 bytes of UTF-8.
    let capacity = (string ? 3 : 1) * Math.max(patternRoom, 10) + 1;
    for (;;) {
      const at = reserve(valueRoom + patternRoom + capacity);
      const valueLength = put("VALUE", value, at);
      const patternLength = put(name, pattern, at + valueRoom);
      const out = at + valueRoom + patternRoom;
      let length;
      if (cobol) {
        const edit = string ? w.rvnumedit_cobol_edit_utf8 : w.rvnumedit_cobol_edit;
        length = edit(at, valueLength, at + valueRoom, patternLength, flags, out, capacity, statusAt, errorAt) >>> 0;
      } else {
        const edit = string ? w.rvnumedit_edit_utf8 : w.rvnumedit_edit;
        length = edit(at, valueLength, at + valueRoom, patternLength, out, capacity, statusAt, errorAt) >>> 0;
      }
      const code = int32()[errorAt >> 2];
      if (code === BUFFER_TOO_SMALL) {
        capacity = length + 1;
        continue;
      }
      check();
      return { text: string ? getString(out, length) : getBytes(out, length), status: u32(statusAt) };
    }
  }

  /** Edits `value` under `pattern`: both strings, or both Uint8Arrays. */
  function numEditStr(value, pattern) {
    return editOnce(value, pattern).text;
  }

  /** numEditStr, with the edit's status flags (EditStatus). */
  function numEditStatus(value, pattern) {
    return editOnce(value, pattern);
  }

  /** COBOL's edit of `value` under `picture`: both strings, or both Uint8Arrays. */
  function cobolEdit(value, picture, options) {
    return editOnce(value, picture, cobolFlags(options)).text;
  }

  /** cobolEdit, with the edit's status flags (EditStatus). */
  function cobolEditStatus(value, picture, options) {
    return editOnce(value, picture, cobolFlags(options));
  }

  // Frees what a pattern or picture that was never disposed holds, once it
  // is gone.
  const registry =
    typeof FinalizationRegistry === "function"
      ? new FinalizationRegistry(([free, p, raw]) => {
          free(p);
          free(raw);
        })
      : null;

  // The calls of an engine's compiled texts: the routine's patterns, and
  // COBOL's pictures.
  const PATTERN_CALLS = {
    className: "NumEditPattern",
    name: "PATTERN",
    noun: "pattern",
    create: (at, length, flags, error) => w.rvnumedit_pattern_create(at, length, error),
    createUtf8: (at, length, flags, error) => w.rvnumedit_pattern_create_utf8(at, length, error),
    width: w.rvnumedit_pattern_width,
    edit: w.rvnumedit_pattern_edit,
    editMany: w.rvnumedit_wasm_edit_many,
    free: w.rvnumedit_pattern_free,
  };
  const PICTURE_CALLS = {
    className: "CobolPicture",
    name: "PICTURE",
    noun: "picture",
    create: w.rvnumedit_cobol_picture_create,
    createUtf8: w.rvnumedit_cobol_picture_create_utf8,
    width: w.rvnumedit_cobol_picture_width,
    edit: w.rvnumedit_cobol_picture_edit,
    editMany: w.rvnumedit_wasm_cobol_edit_many,
    free: w.rvnumedit_cobol_picture_free,
  };

  // A pattern or picture analysed once, to edit many values.
  class Compiled {
    #calls;
    #p = 0;
    #raw = 0; // a string pattern's code page 932 form, for ASCII values
    #string;
    #width;

    constructor(calls, pattern, flags) {
      this.#calls = calls;
      this.#string = isString(calls.name, pattern);
      const at = reserve(room(pattern, this.#string));
      const length = this.#string ? putString(calls.name, pattern, at) : putBytes(pattern, at);
      const create = this.#string ? calls.createUtf8 : calls.create;
      const p = create(at, length, flags, errorAt);
      check();
      this.#p = p;
      this.#width = calls.width(p) >>> 0;
      if (this.#string && w.rvnumedit_wasm_to_cp932(at, length) === 0) {
        const text = w.rvnumedit_wasm_text(sizeAt);
        this.#raw = calls.create(text, u32(sizeAt), flags, errorAt);
      }
      registry?.register(this, [calls.free, p, this.#raw], this);
    }

    /** Columns of every result: its width in code page 932 bytes. */
    get width() {
      this.#live();
      return this.#width;
    }

    /** The edit of one value, as numEditStr(value, pattern) gives it. */
    edit(value) {
      return this.#edit(value);
    }

    /** The edit of one value and its status flags. */
    editWithStatus(value) {
      const text = this.#edit(value);
      return { text, status: u32(statusAt) };
    }

    #edit(value) {
      const p = this.#live();
      this.#same(value, "VALUE");
      // Short ASCII under a string pattern: edited under its code page 932
      // form, and taken as it is when the result is ASCII other than 0x5C
      // (else edited again the UTF-8 way, which shows those bytes).
      if (this.#raw && value.length <= 32) {
        const n = value.length;
        const at = reserve(n + this.#width + 1);
        const b = bytes();
        let i = 0;
        for (; i < n; ++i) {
          const c = value.charCodeAt(i);
          if (c >= 0x80) break;
          b[at + i] = c;
        }
        if (i === n) {
          const out = at + n;
          const length = this.#calls.edit(this.#raw, at, n, out, this.#width + 1, statusAt, errorAt) >>> 0;
          const r = bytes();
          let text = "";
          let k = 0;
          for (; k < length; ++k) {
            const c = r[out + k];
            if (c >= 0x80 || c === 0x5c) break;
            text += String.fromCharCode(c);
          }
          if (k === length && int32()[errorAt >> 2] === OK) return text;
        }
      }
      const valueRoom = room(value, this.#string);
      const capacity = (this.#string ? 3 : 1) * this.#width + 1;
      const at = reserve(valueRoom + capacity);
      const valueLength = this.#string ? putString("VALUE", value, at) : putBytes(value, at);
      const out = at + valueRoom;
      const length = this.#calls.edit(p, at, valueLength, out, capacity, statusAt, errorAt) >>> 0;
      if (int32()[errorAt >> 2] !== OK) check();
      return this.#string ? getString(out, length) : getBytes(out, length);
    }

    /** The edits of an array of values, in one call into the module. */
    editMany(values) {
      return this.editManyWithStatus(values).texts;
    }

    /** editMany, with each edit's status flags. */
    editManyWithStatus(values) {
      const p = this.#live();
      if (!Array.isArray(values)) throw new TypeError("editMany: expected an array of values");
      const string = this.#string;
      const count = values.length;
      let inputLength = count;
      for (let i = 0; i < count; ++i) {
        const v = values[i];
        if (string ? typeof v !== "string" : !(v instanceof Uint8Array)) this.#same(v, `VALUE ${i}`);
        inputLength += (string ? 3 : 1) * v.length;
      }
      if (count === 0) return { texts: [], statuses: new Uint8Array(0) };
      const perResult = (string ? 3 : 1) * this.#width + 1;
      const capacity = count * perResult + 1;
      const at = reserve(inputLength + capacity + count);
      // Each value ends with a NUL; one with a NUL inside ends there, as in
      // the routine. Short ASCII values are copied here, others encoded.
      const b = bytes();
      let written = at;
      for (let i = 0; i < count; ++i) {
        let v = values[i];
        if (string) {
          const n = v.length;
          let k = 0;
          for (; k < n; ++k) {
            const c = v.charCodeAt(k);
            if (c >= 0x80 || c === 0) break;
            b[written + k] = c;
          }
          if (k === n) {
            written += n;
          } else if (v.charCodeAt(k) === 0) {
            written += k;
          } else {
            if (v.indexOf("\0") >= 0) v = v.slice(0, v.indexOf("\0"));
            try {
              written += putString("VALUE", v, written);
            } catch (e) {
              e.index = i;
              throw e;
            }
          }
        } else {
          const n = v.length;
          let k = 0;
          while (k < n && v[k] !== 0) {
            b[written + k] = v[k];
            ++k;
          }
          written += k;
        }
        b[written++] = 0;
      }
      const out = at + inputLength;
      const statusesAt = out + capacity;
      const length = this.#calls.editMany(p, this.#raw, at, written - at, count, out, capacity, statusesAt, sizeAt, asciiAt, errorAt) >>> 0;
      const r = { out, length, statuses: statusesAt };
      if (length === 0xffffffff) {
        try {
          check();
        } catch (e) {
          e.index = u32(sizeAt);
          throw e;
        }
      }
      const statuses = bytes().slice(r.statuses, r.statuses + count);
      let texts;
      if (string) {
        const all = int32()[asciiAt >> 2] ? getAscii(r.out, r.length - 1) : decoder.decode(bytes().subarray(r.out, r.out + r.length - 1));
        texts = all.split("\0");
      } else {
        // One copy out of the module; each result a view of it.
        const all = getBytes(r.out, r.length);
        texts = new Array(count);
        for (let i = 0, at = 0; i < count; ++i, at += this.#width + 1) {
          texts[i] = all.subarray(at, at + this.#width);
        }
      }
      return { texts, statuses };
    }

    /** Frees the compiled pattern now; it may not be used after. */
    dispose() {
      if (!this.#p) return;
      registry?.unregister(this);
      this.#calls.free(this.#p);
      this.#calls.free(this.#raw);
      this.#p = 0;
      this.#raw = 0;
    }

    [Symbol.dispose ?? Symbol.for("Symbol.dispose")]() {
      this.dispose();
    }

    #live() {
      if (!this.#p) throw new Error(`${this.#calls.className}: used after dispose()`);
      return this.#p;
    }

    #same(value, name) {
      if (isString(name, value) !== this.#string) {
        throw new TypeError(`${name}: the ${this.#calls.noun} was given as a ${this.#string ? "string" : "Uint8Array"}; so must the value be`);
      }
    }
  }

  /** A pattern analysed once, to edit many values. */
  class NumEditPattern extends Compiled {
    constructor(pattern) {
      super(PATTERN_CALLS, pattern, 0);
    }
  }

  /**
   * A COBOL picture compiled once, with its options ({ decimalComma,
   * blankWhenZero }), to edit many values.
   */
  class CobolPicture extends Compiled {
    constructor(picture, options) {
      super(PICTURE_CALLS, picture, cobolFlags(options));
    }
  }

  /** Whether the routine reads `value` as a plain number. */
  function isPlainNumber(value) {
    const string = isString("VALUE", value);
    const at = reserve(room(value, string));
    let length;
    try {
      length = string ? putString("VALUE", value, at) : putBytes(value, at);
    } catch (e) {
      if (e instanceof RangeError) return false; // no code page 932 form: no number
      throw e;
    }
    const plain = (string ? w.rvnumedit_is_plain_number_utf8 : w.rvnumedit_is_plain_number)(at, length, errorAt);
    return plain === 1;
  }

  /** What in `pattern` does not mean what it seems: [{column, text}]. */
  function lint(pattern) {
    const string = isString("PATTERN", pattern);
    const at = reserve(room(pattern, string));
    const length = string ? putString("PATTERN", pattern, at) : putBytes(pattern, at);
    if (w.rvnumedit_wasm_lint(at, length, string ? 1 : 0, errorAt) < 0) check();
    const text = w.rvnumedit_wasm_text(sizeAt);
    const lines = getString(text, u32(sizeAt)).split("\n");
    lines.pop();
    return lines.map((line) => {
      const tab = line.indexOf("\t");
      return { column: Number(line.slice(0, tab)), text: line.slice(tab + 1) };
    });
  }

  /** One word for status flags: "overflow", "no-sign-room", "sign-lost", "truncated" or "ok". */
  function statusWord(status) {
    return cString(w.rvnumedit_status_word(status >>> 0));
  }

  return {
    numEditStr,
    numEditStatus,
    NumEditPattern,
    cobolEdit,
    cobolEditStatus,
    CobolPicture,
    isPlainNumber,
    lint,
    statusWord,
    EditStatus,
    version: cString(w.rvnumedit_version()),
  };
}
