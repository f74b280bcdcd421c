// SPDX-License-Identifier: MIT
// The library's calls for JavaScript over an instantiated rvnumedit.wasm:
// texts converted in and out, the library's errors as exceptions. The C
// interface's facts (status flags, error codes and names, option flags, the
// error's size) are read from the module at bind(), never copied here.
// Shared by the npm package (index.js) and the tester page, which inlines it.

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
 * call at a time, as JavaScript makes them. An editMany fills at most
 * `chunkBytes` of the block with values at a time, and as much with
 * results (more for one value or result that needs it), and splits its
 * results out of texts of at most `textLength` characters; both are
 * smaller in the tests, to reach their bounds with small batches.
 */
export function bind(instance, { chunkBytes = 1 << 25, textLength = 1 << 28 } = {}) {
  const w = instance.exports;
  w._initialize?.();
  const encoder = new TextEncoder();
  const decoder = new TextDecoder();
  let heap = new Uint8Array(w.memory.buffer);
  let words = new Int32Array(w.memory.buffer);
  // The memory's buffer is replaced whenever the memory grows, and the old
  // one detached: views of it are then empty.
  const bytes = () => (heap.length !== 0 ? heap : (heap = new Uint8Array(w.memory.buffer)));
  const int32 = () => (words.length !== 0 ? words : (words = new Int32Array(w.memory.buffer)));
  const u32 = (at) => int32()[at >> 2] >>> 0; // `at` is 4-byte aligned
  const cString = (at) => decoder.decode(bytes().subarray(at, bytes().indexOf(0, at)));

  // The facts, as the library has them.
  const facts = JSON.parse(cString(w.rvnumedit_facts_json()));
  const code = Object.fromEntries(facts.errors.map((e) => [e.name, e.code]));
  const codeNames = new Map(facts.errors.map((e) => [e.code, e.name]));
  const EditStatus = Object.freeze(
    Object.fromEntries([[facts.ok.word.toUpperCase(), 0], ...facts.status.map((s) => [s.name, s.flag])]),
  );
  const cobolFlags = new Map(facts.cobol_flags.map((o) => [o.js, o.flag]));
  // COBOL's text options (currencySign, pictureSymbol), in the order of
  // their fields in rvnumedit_cobol_options.
  const cobolTexts = facts.cobol_options.map((o) => o.js);
  // The sending item's description, an ASCII string, the field after them.
  const cobolSending = facts.cobol_sending.js;
  // The options that take one of a few words (stored, charset, dialect),
  // in the order of their fields after it: each word's number.
  const cobolChoices = new Map(facts.cobol_choices.map((o) => [o.js, new Map(o.choices.map((c) => [c.word, c.value]))]));
  // The value form under which a value is the record's bytes, a Uint8Array.
  const storedOption = facts.cobol_choices.find((o) => o.name === "STORED");
  const storedName = storedOption.js;
  const storedBytes = storedOption.choices.find((c) => c.name === "VALUE_BYTES").value;
  const errorSize = 4 + facts.limits.MESSAGE_SIZE; // rvnumedit_error: int code, char message[]
  // The most a size can be in the module's 32-bit size_t: asked for more,
  // the module would take it modulo 2^32.
  const MAX_SIZE = 2 ** 32 - 1;

  const fixed = w.malloc(errorSize + 8);
  const errorAt = fixed;
  const statusAt = fixed + errorSize; // unsigned
  const sizeAt = statusAt + 4; // size_t
  let scratch = 0;
  let scratchSize = 0;
  // Whether an editMany is reading its values into the block: a getter or
  // a Proxy that called the package then would overwrite them, or free
  // the block or the compiled pattern under it.
  let reading = false;

  // The exception for an error of the library, its name in `code`: a
  // picture COBOL refuses is a SyntaxError, as a bad pattern of a RegExp
  // is; a text or size out of what the call takes is a RangeError.
  function libraryError(number, message) {
    const name = codeNames.get(number) ?? String(number);
    let error;
    if (name === "BAD_PICTURE") error = new SyntaxError(message);
    else if (name === "OUT_OF_MEMORY") error = new RangeError(`rvnumedit: ${message}`);
    else if (["INVALID_UTF8", "NO_CP932_FORM", "NOT_A_NUMBER", "TOO_LONG", "BAD_OPTION"].includes(name)) error = new RangeError(message);
    else error = new Error(`rvnumedit: ${message}`);
    error.code = name;
    return error;
  }

  const errorCode = () => int32()[errorAt >> 2];
  // Throws the error the last call left, if any.
  function check() {
    const number = errorCode();
    if (number !== code.OK) throw libraryError(number, cString(errorAt + 4));
  }

  // Scratch room for n bytes; may grow the memory.
  function reserve(n) {
    if (reading) throw new Error("rvnumedit: called while editMany read its values (from a getter or a Proxy)");
    if (n > scratchSize) {
      if (!(n <= MAX_SIZE)) throw libraryError(code.OUT_OF_MEMORY, `out of memory: ${n} bytes asked of the module`);
      let size = Math.min(Math.max(n, 2 * scratchSize, 1024), MAX_SIZE);
      if (scratch) w.free(scratch);
      scratch = 0;
      scratchSize = 0;
      let at = w.malloc(size);
      if (!at && size > n) at = w.malloc((size = n));
      if (!at) throw libraryError(code.OUT_OF_MEMORY, `out of memory: ${n} bytes asked of the module`);
      scratch = at;
      scratchSize = size;
    }
    return scratch;
  }

  // A Uint8Array's own length, whatever a subclass's `length` says.
  const lengthOf = Object.getOwnPropertyDescriptor(Object.getPrototypeOf(Uint8Array.prototype), "length").get;

  // A string with a lone surrogate: TextEncoder would make it U+FFFD.
  const wellFormed = String.prototype.isWellFormed ? (s) => s.isWellFormed() : (s) => !/\p{Surrogate}/u.test(s);

  // Writes string s as UTF-8 at `at`, which has room for 3 * s.length
  // bytes, up to its first NUL, which ends a text as in the routine;
  // returns its length. A lone surrogate is written as any other code
  // point, so that the library reports it as invalid UTF-8.
  function putString(s, at) {
    const b = bytes();
    const n = s.length;
    // Short ASCII is copied faster here than through the encoder.
    if (n <= 32) {
      let i = 0;
      for (; i < n; ++i) {
        const c = s.charCodeAt(i);
        if (c >= 0x80 || c === 0) break;
        b[at + i] = c;
      }
      if (i === n || s.charCodeAt(i) === 0) return i;
    }
    const nul = s.indexOf("\0");
    if (nul >= 0) s = s.slice(0, nul);
    if (wellFormed(s)) return encoder.encodeInto(s, b.subarray(at, at + 3 * n)).written;
    let to = at;
    for (const character of s) {
      const c = character.codePointAt(0);
      if (c < 0x80) {
        b[to++] = c;
      } else if (c < 0x800) {
        b[to++] = 0xc0 | (c >> 6);
        b[to++] = 0x80 | (c & 0x3f);
      } else if (c < 0x10000) {
        b[to++] = 0xe0 | (c >> 12);
        b[to++] = 0x80 | ((c >> 6) & 0x3f);
        b[to++] = 0x80 | (c & 0x3f);
      } else {
        b[to++] = 0xf0 | (c >> 18);
        b[to++] = 0x80 | ((c >> 12) & 0x3f);
        b[to++] = 0x80 | ((c >> 6) & 0x3f);
        b[to++] = 0x80 | (c & 0x3f);
      }
    }
    return to - at;
  }

  function putBytes(data, at) {
    bytes().set(data, at);
    return lengthOf.call(data);
  }

  // The UTF-8 text at `at`; short ASCII read here, faster than the decoder.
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

  // Whether a text is given as a string (UTF-8 rules) or as bytes (code
  // page 932); anything else is a TypeError.
  function isString(name, text) {
    if (typeof text === "string") return true;
    if (text instanceof Uint8Array) return false;
    throw new TypeError(`${name}: expected a string or a Uint8Array, not ${text === null ? "null" : typeof text}`);
  }

  const room = (text, string) => (string ? 3 * text.length : lengthOf.call(text));
  const align = (n) => Math.ceil(n / 8) * 8;

  // Options given as an object of booleans, `known` by name, but `texts`,
  // which are strings or Uint8Arrays (a copy kept), `ascii`, which are
  // strings, and `words`, each a string of a few (`words` maps them to
  // their numbers): its own keys only, each read once. An unknown or
  // inherited key, or a value of another type (undefined leaves it out), is
  // a TypeError, and a word not taken a RangeError: never quietly ignored.
  function readOptions(options, known, texts = [], ascii = [], words = new Map()) {
    const given = {};
    if (options === undefined || options === null) return given;
    if (typeof options !== "object") throw new TypeError(`options: expected an object, not ${typeof options}`);
    for (const key in options) {
      if (!Object.hasOwn(options, key)) {
        throw new TypeError(`options: ${JSON.stringify(key)} is inherited, not given: only an object's own keys are options`);
      }
    }
    const kind = (on) => (on === null ? "null" : typeof on);
    for (const key of Object.keys(options)) {
      if (!known.includes(key)) throw new TypeError(`options: unknown option ${JSON.stringify(key)} (${known.join(", ")})`);
      const on = options[key];
      if (on === undefined) continue;
      if (texts.includes(key)) {
        if (typeof on !== "string" && !(on instanceof Uint8Array)) {
          throw new TypeError(`options.${key}: expected a string or a Uint8Array, not ${kind(on)}`);
        }
        given[key] = typeof on === "string" ? on : new Uint8Array(on);
        continue;
      }
      if (ascii.includes(key)) {
        if (typeof on !== "string") throw new TypeError(`options.${key}: expected a string, not ${kind(on)}`);
        given[key] = on;
        continue;
      }
      const taken = words.get(key);
      if (taken) {
        const listed = [...taken.keys()].map((word) => JSON.stringify(word)).join(", ");
        if (typeof on !== "string") throw new TypeError(`options.${key}: expected one of ${listed}, not ${kind(on)}`);
        if (!taken.has(on)) throw new RangeError(`options.${key}: ${JSON.stringify(on)} is none of ${listed}`);
        given[key] = taken.get(on);
        continue;
      }
      if (typeof on !== "boolean") throw new TypeError(`options.${key}: expected true or false, not ${kind(on)}`);
      given[key] = on;
    }
    return given;
  }

  const cobolNames = [...cobolFlags.keys()];
  const choiceNames = [...cobolChoices.keys()];
  const flagsOf = (given) => cobolNames.reduce((flags, name) => (given[name] ? flags | cobolFlags.get(name) : flags), 0);
  // COBOL's options as a call gives them: the flags, the texts, the sending
  // item and the choices.
  const cobolOptions = (options, more = []) =>
    readOptions(options, [...cobolNames, ...cobolTexts, cobolSending, ...choiceNames, ...more], cobolTexts, [cobolSending], cobolChoices);
  // Whether the values under `given` are stored records, Uint8Arrays.
  const recordsOf = (given) => given !== null && given[storedName] === storedBytes;

  // rvnumedit_cobol_options in the 32-bit module, where size_t, unsigned
  // and a pointer are 4 bytes each: its size, the flags, a pointer and a
  // length for each text and for the sending item, and an unsigned for
  // each choice, in the table's order, which is the fields' order.
  const OPTIONS_SIZE = 8 + 8 * (cobolTexts.length + 1) + 4 * choiceNames.length;
  // Room for the options entry of `given` and its texts.
  const optionsRoom = (given, string) =>
    cobolTexts.reduce(
      (n, name) => n + (given[name] === undefined ? 0 : room(given[name], string)),
      OPTIONS_SIZE + (given[cobolSending] === undefined ? 0 : 3 * given[cobolSending].length),
    );
  // Writes the options entry of `given` at `at` (4-byte aligned), its texts
  // after it, of the picture's kind (`string`); returns `at`.
  function putOptions(at, given, string) {
    const fields = [OPTIONS_SIZE, flagsOf(given)];
    let textAt = at + OPTIONS_SIZE;
    for (const name of cobolTexts) {
      const text = given[name];
      if (text === undefined) {
        fields.push(0, 0);
        continue;
      }
      if (isString(`options.${name}`, text) !== string) {
        throw new TypeError(`options.${name}: the picture is a ${string ? "string" : "Uint8Array"}; so must ${name} be`);
      }
      const length = string ? putString(text, textAt) : putBytes(text, textAt);
      fields.push(textAt, length);
      textAt += length;
    }
    // The sending item's description is ASCII under either kind; the
    // library refuses any other character.
    const sending = given[cobolSending];
    if (sending === undefined) {
      fields.push(0, 0);
    } else {
      const length = putString(sending, textAt);
      fields.push(textAt, length);
      textAt += length;
    }
    for (const name of choiceNames) fields.push(given[name] ?? 0);
    int32().set(fields, at >> 2);
    return at;
  }

  // Checks that a value under stored "raw" is a Uint8Array; false, its
  // kind is not a string's.
  function storedValue(value, name) {
    if (value instanceof Uint8Array) return false;
    throw new TypeError(
      `${name}: under ${storedName} ${JSON.stringify(storedOption.choices.find((c) => c.value === storedBytes).word)} a value is the record's bytes, a Uint8Array, not ${value === null ? "null" : typeof value}`,
    );
  }

  // One edit through the C interface: the result and its status flags.
  // `given` is null for the routine, else the COBOL engine's options.
  function editOnce(value, pattern, given) {
    const cobol = given !== null;
    const name = cobol ? "PICTURE" : "PATTERN";
    const records = recordsOf(given);
    // A stored record is its bytes, under a picture of either kind.
    const valueString = records ? storedValue(value, "VALUE") : isString("VALUE", value);
    const string = records ? isString(name, pattern) : valueString;
    if (!records && isString(name, pattern) !== string) {
      throw new TypeError(`VALUE and ${name} must both be strings or both Uint8Arrays`);
    }
    const valueRoom = room(value, valueString);
    const patternRoom = room(pattern, string);
    // The result is as wide as the pattern in force (10 for the empty one),
    // its UTF-8 most often at most 3 bytes a character of the pattern; when
    // it is not, the library says how long it is.
    let capacity = Math.max(patternRoom, string ? 30 : 10) + 1;
    const entryRoom = cobol ? align(optionsRoom(given, string)) : 0;
    for (;;) {
      const start = reserve(entryRoom + valueRoom + patternRoom + capacity);
      const at = start + entryRoom;
      const valueLength = valueString ? putString(value, at) : putBytes(value, at);
      const patternLength = string ? putString(pattern, at + valueRoom) : putBytes(pattern, at + valueRoom);
      const out = at + valueRoom + patternRoom;
      let length;
      if (cobol) {
        const entry = putOptions(start, given, string);
        const edit = string ? w.rvnumedit_cobol_edit_with_utf8 : w.rvnumedit_cobol_edit_with;
        length = edit(at, valueLength, at + valueRoom, patternLength, entry, out, capacity, statusAt, errorAt) >>> 0;
      } else {
        const edit = string ? w.rvnumedit_edit_utf8 : w.rvnumedit_edit;
        length = edit(at, valueLength, at + valueRoom, patternLength, out, capacity, statusAt, errorAt) >>> 0;
      }
      if (errorCode() === code.BUFFER_TOO_SMALL) {
        capacity = length + 1;
        continue;
      }
      check();
      return { text: string ? getString(out, length) : getBytes(out, length), status: u32(statusAt) };
    }
  }

  /** Edits `value` under `pattern`: both strings, or both Uint8Arrays. */
  function numEditStr(value, pattern, options) {
    const { status } = readOptions(options, ["status"]);
    const edited = editOnce(value, pattern, null);
    return status ? edited : edited.text;
  }

  /** numEditStr, with the edit's status flags (EditStatus). */
  function numEditStatus(value, pattern) {
    return editOnce(value, pattern, null);
  }

  /** COBOL's edit of `value` under `picture`: both strings, or both Uint8Arrays. */
  function cobolEdit(value, picture, options) {
    const given = cobolOptions(options, ["status"]);
    const edited = editOnce(value, picture, given);
    return given.status ? edited : edited.text;
  }

  /** cobolEdit, with the edit's status flags (EditStatus). */
  function cobolEditStatus(value, picture, options) {
    return editOnce(value, picture, cobolOptions(options));
  }

  // The calls of an engine's compiled texts: the routine's patterns, and
  // COBOL's pictures.
  const PATTERN_CALLS = {
    className: "NumEditPattern",
    name: "PATTERN",
    noun: "pattern",
    create: (at, length, entry, error) => w.rvnumedit_pattern_create(at, length, error),
    createUtf8: (at, length, entry, error) => w.rvnumedit_pattern_create_utf8(at, length, error),
    width: w.rvnumedit_pattern_width,
    edit: w.rvnumedit_pattern_edit,
    editMany: w.rvnumedit_pattern_edit_many,
    editManyN: w.rvnumedit_pattern_edit_many_n,
    free: w.rvnumedit_pattern_free,
  };
  const PICTURE_CALLS = {
    className: "CobolPicture",
    name: "PICTURE",
    noun: "picture",
    create: w.rvnumedit_cobol_picture_create_with,
    createUtf8: w.rvnumedit_cobol_picture_create_with_utf8,
    width: w.rvnumedit_cobol_picture_width,
    edit: w.rvnumedit_cobol_picture_edit,
    editMany: w.rvnumedit_cobol_picture_edit_many,
    editManyN: w.rvnumedit_cobol_picture_edit_many_n,
    free: w.rvnumedit_cobol_picture_free,
  };

  // The compiled patterns and pictures, shared by every object of the same
  // text, kind and options, and held for the most recently made ones: at
  // most CACHE_ENTRIES of them and CACHE_BYTES of their texts. An object
  // holds no memory of the module's, so none waits for the collector; one
  // whose compiled form was let go compiles it again on its next edit.
  const CACHE_ENTRIES = 64;
  const CACHE_BYTES = 1 << 18;
  const cache = new Map(); // key -> { p, width, free, size }; oldest first
  let cachedBytes = 0;

  // `given`: null for the routine, else COBOL's options.
  function compiledOf(calls, string, text, given, key) {
    let entry = cache.get(key);
    if (entry) {
      cache.delete(key);
      cache.set(key, entry);
      return entry;
    }
    const textRoom = align(string ? 3 * text.length : text.length);
    const at = reserve(textRoom + (given === null ? 0 : optionsRoom(given, string)));
    let length = text.length;
    if (string) {
      length = putString(text, at);
    } else {
      const b = bytes();
      for (let i = 0; i < length; ++i) b[at + i] = text.charCodeAt(i);
    }
    const options = given === null ? 0 : putOptions(at + textRoom, given, string);
    const p = (string ? calls.createUtf8 : calls.create)(at, length, options, errorAt);
    check();
    entry = { p, width: calls.width(p) >>> 0, free: calls.free, size: length };
    cache.set(key, entry);
    cachedBytes += entry.size;
    for (const [k, old] of cache) {
      if (old === entry || (cache.size <= CACHE_ENTRIES && cachedBytes <= CACHE_BYTES)) break;
      old.free(old.p);
      old.p = 0;
      cachedBytes -= old.size;
      cache.delete(k);
    }
    return entry;
  }

  // A Uint8Array's bytes (of a plain one, not a subclass) as a string of
  // the characters U+0000 to U+00FF.
  function latin1(data) {
    let s = "";
    for (let i = 0; i < data.length; i += 8192) s += String.fromCharCode.apply(null, data.subarray(i, i + 8192));
    return s;
  }

  // The most values of an editMany chunk, and each one's end from the
  // chunk's start.
  const CHUNK_VALUES = Math.max(1, Math.min(1 << 20, chunkBytes));
  let ends = new Uint32Array(0);

  // The results of an editMany, gathered call by call. Strings are decoded
  // a call at a time and split in one go, as one text of up to textLength
  // characters (below JavaScript's longest string, 2^29 - 24 in V8).
  // ASCII results as a string: Node's Buffer makes it at the speed of a
  // copy, twice as fast as its TextDecoder; whether they are ASCII is read
  // a word at a time (`at` is 4-byte aligned).
  const decodeAscii =
    typeof Buffer === "function" && typeof Buffer.from === "function"
      ? (at, n) => Buffer.from(w.memory.buffer, at, n).toString("latin1")
      : null;
  function isAscii(at, n) {
    const words = int32();
    const end = at + n;
    let i = at >> 2;
    for (const last = end >> 2; i < last; ++i) if ((words[i] & 0x80808080) !== 0) return false;
    const b = bytes();
    for (i <<= 2; i < end; ++i) if (b[i] >= 0x80) return false;
    return true;
  }

  class Results {
    #string;
    #parts = []; // arrays of results
    #text = ""; // results not yet split, each ended by a NUL
    #count = 0;

    constructor(string) {
      this.#string = string;
    }

    // The `done` results of one call, `written` bytes at `out`.
    add(out, written, done) {
      if (!this.#string) {
        // One copy out of the module; each result a view of it.
        const all = getBytes(out, written);
        const results = [];
        for (let k = 0, start = 0; k < done; ++k) {
          const end = all.indexOf(0, start);
          results.push(all.subarray(start, end));
          start = end + 1;
        }
        this.#parts.push(results);
        return;
      }
      const text =
        decodeAscii && isAscii(out, written) ? decodeAscii(out, written) : decoder.decode(bytes().subarray(out, out + written));
      if (this.#text.length + text.length > textLength) this.#split();
      this.#text += text;
      this.#count += done;
    }

    #split() {
      if (this.#count === 0) return;
      const results = this.#text.split("\0");
      results.pop(); // after the last NUL
      this.#parts.push(results);
      this.#text = "";
      this.#count = 0;
    }

    all() {
      this.#split();
      const parts = this.#parts;
      return parts.length === 0 ? [] : parts.length === 1 ? parts[0] : [].concat(...parts);
    }
  }


  function putValueString(v, b, at) {
    // ASCII is copied here, faster than through the encoder.
    const n = v.length;
    let k = 0;
    for (; k < n; ++k) {
      const c = v.charCodeAt(k);
      if (c >= 0x80 || c === 0) break;
      b[at + k] = c;
    }
    if (k < n && v.charCodeAt(k) !== 0) k = putString(v, at);
    b[at + k] = 0;
    return k + 1;
  }

  // A pattern or picture analysed once, to edit many values.
  class Compiled {
    #calls;
    #string;
    #text; // the text as given (bytes as a latin1 string), to compile again
    #given; // COBOL's options, or null
    #records; // whether the values are stored records, Uint8Arrays
    #valueString; // whether the values are strings
    #key;
    #entry; // null once disposed

    constructor(calls, pattern, given) {
      this.#calls = calls;
      this.#string = isString(calls.name, pattern);
      this.#text = this.#string ? pattern : latin1(new Uint8Array(pattern));
      this.#given = given;
      this.#records = recordsOf(given);
      this.#valueString = this.#string && !this.#records;
      // The options' flags, texts, sending item and choices, then the text.
      const options =
        given === null
          ? ""
          : JSON.stringify([
              flagsOf(given),
              ...cobolTexts.map((name) => (given[name] instanceof Uint8Array ? [latin1(given[name])] : given[name] ?? null)),
              given[cobolSending] ?? null,
              ...choiceNames.map((name) => given[name] ?? 0),
            ]);
      this.#key = `${calls.noun}${options}${this.#string ? "s" : "b"}${this.#text}`;
      this.#entry = compiledOf(calls, this.#string, this.#text, given, this.#key);
    }

    /** Columns of every result: its width in code page 932 bytes. */
    get width() {
      return this.#compiled().width;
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
      const compiled = this.#compiled();
      this.#same(value, "VALUE");
      const string = this.#string;
      const valueString = this.#valueString;
      const valueRoom = room(value, valueString);
      const capacity = (string ? 3 : 1) * compiled.width + 1;
      const at = reserve(valueRoom + capacity);
      const valueLength = valueString ? putString(value, at) : putBytes(value, at);
      const out = at + valueRoom;
      const length = this.#calls.edit(compiled.p, at, valueLength, out, capacity, statusAt, errorAt) >>> 0;
      if (errorCode() !== code.OK) check();
      return string ? getString(out, length) : getBytes(out, length);
    }

    /** The edits of an array of values, in few calls into the module. */
    editMany(values) {
      return this.editManyWithStatus(values).texts;
    }

    /**
     * editMany, with each edit's status flags. Each value is read once, in
     * order, and written into the module as it is read; the values and
     * their results go through it a chunk at a time, through the library's
     * batch, which stops when its room for results is full and goes on.
     * The first value that fails, in the array's order, throws.
     */
    editManyWithStatus(values) {
      if (!Array.isArray(values)) throw new TypeError("editMany: expected an array of values");
      const count = values.length;
      const compiled = this.#compiled();
      const string = this.#string;
      const valueString = this.#valueString;
      const perResult = (string ? 3 : 1) * compiled.width + 1;
      const statuses = new Uint8Array(count);
      const results = new Results(string);
      let next; // the value that did not fit in the chunk before
      let failure = null; // what reading a value threw, once the values before it are edited
      // Room for a chunk's values: a guess from their count at first, to
      // chunkBytes (more for a value that needs it).
      let guess = Math.min(Math.max(16 * count, 1024), chunkBytes);
      for (let i = 0; i < count; ) {
        // The chunk [i, j): values while they fit in its room, one at least.
        let v = next;
        next = undefined;
        if (v === undefined) {
          reading = true;
          try {
            v = this.#read(values, i);
          } finally {
            reading = false;
          }
        }
        const valuesRoom = align(Math.max(guess, room(v, valueString) + 1));
        guess = Math.min(2 * guess, chunkBytes);
        const most = Math.min(count - i, CHUNK_VALUES, valuesRoom);
        const outRoom = align(Math.max(perResult, Math.min(most * perResult, chunkBytes)));
        if (ends.length < most) ends = new Uint32Array(Math.min(Math.max(most, 2 * ends.length), CHUNK_VALUES));
        // Strings go NUL-ended; Uint8Arrays (stored records too) whole, with
        // their lengths, a NUL in one its own byte.
        const statusesRoom = align(most);
        const at = reserve(valuesRoom + outRoom + statusesRoom + (valueString ? 0 : 4 * most));
        const b = bytes();
        let length = 0;
        let j = i;
        for (;;) {
          length += valueString ? putValueString(v, b, at + length) : putBytes(v, at + length);
          ends[j++ - i] = length;
          if (j === count || j - i === most) break;
          reading = true;
          try {
            v = values[j];
            if (valueString ? typeof v !== "string" : !(v instanceof Uint8Array)) this.#read(values, j, v);
          } catch (e) {
            failure = e;
            break;
          } finally {
            reading = false;
          }
          if (length + room(v, valueString) + 1 > valuesRoom) {
            next = v;
            break;
          }
        }
        const out = at + valuesRoom;
        const statusesAt = out + outRoom;
        const lengthsAt = statusesAt + statusesRoom;
        if (!valueString) {
          const lengths = int32();
          for (let k = 0; k < j - i; ++k) lengths[(lengthsAt >> 2) + k] = ends[k] - (k === 0 ? 0 : ends[k - 1]);
        }
        for (let from = i; from < j; ) {
          const offset = from === i ? 0 : ends[from - i - 1];
          const written =
            (valueString
              ? this.#calls.editMany(compiled.p, at + offset, length - offset, j - from, out, outRoom, statusesAt, sizeAt, errorAt)
              : this.#calls.editManyN(compiled.p, at + offset, lengthsAt + 4 * (from - i), j - from, out, outRoom, statusesAt, sizeAt, errorAt)) >>> 0;
          const done = u32(sizeAt);
          const number = errorCode();
          if (done > 0) {
            statuses.set(bytes().subarray(statusesAt, statusesAt + done), from);
            results.add(out, written, done);
          }
          if (number !== code.OK && !(number === code.BUFFER_TOO_SMALL && done > 0)) {
            const e = libraryError(number, cString(errorAt + 4));
            e.index = from + done;
            throw e;
          }
          from += done;
        }
        if (failure) throw failure;
        i = j;
      }
      return { texts: results.all(), statuses };
    }

    // values[i], read once (or given as `v`), of the values' kind.
    #read(values, i, v = values[i]) {
      if (this.#valueString ? typeof v !== "string" : !(v instanceof Uint8Array)) {
        try {
          this.#same(v, `VALUE ${i}`);
        } catch (e) {
          e.index = i;
          throw e;
        }
      }
      return v;
    }

    /** Lets the pattern go; it may not be used after. */
    dispose() {
      this.#entry = null;
    }

    [Symbol.dispose ?? Symbol.for("Symbol.dispose")]() {
      this.dispose();
    }

    // The compiled form, compiled again if the cache let it go.
    #compiled() {
      const entry = this.#entry;
      if (entry === null) throw new Error(`${this.#calls.className}: used after dispose()`);
      if (entry.p !== 0) return entry;
      return (this.#entry = compiledOf(this.#calls, this.#string, this.#text, this.#given, this.#key));
    }

    #same(value, name) {
      if (this.#records) {
        storedValue(value, name);
        return;
      }
      if (isString(name, value) !== this.#string) {
        throw new TypeError(`${name}: the ${this.#calls.noun} was given as a ${this.#string ? "string" : "Uint8Array"}; so must the value be`);
      }
    }
  }

  /** A pattern analysed once, to edit many values. */
  class NumEditPattern extends Compiled {
    constructor(pattern) {
      super(PATTERN_CALLS, pattern, null);
    }
  }

  /**
   * A COBOL picture compiled once, with its options ({ decimalComma,
   * blankWhenZero, currencySign, pictureSymbol, sending, stored, charset,
   * dialect }), to edit many values: of the picture's kind, or under
   * stored "raw" Uint8Arrays of the record's bytes.
   */
  class CobolPicture extends Compiled {
    constructor(picture, options) {
      super(PICTURE_CALLS, picture, cobolOptions(options));
    }
  }

  /** Whether the routine reads `value` as a plain number. */
  function isPlainNumber(value) {
    const string = isString("VALUE", value);
    const at = reserve(room(value, string));
    const length = string ? putString(value, at) : putBytes(value, at);
    return (string ? w.rvnumedit_is_plain_number_utf8 : w.rvnumedit_is_plain_number)(at, length, errorAt) === 1;
  }

  /** What in `pattern` does not mean what it seems: [{column, text}]. */
  function lint(pattern) {
    const string = isString("PATTERN", pattern);
    const patternRoom = room(pattern, string);
    let capacity = 256;
    for (;;) {
      const at = reserve(patternRoom + capacity);
      const length = string ? putString(pattern, at) : putBytes(pattern, at);
      const out = at + patternRoom;
      const size = (string ? w.rvnumedit_lint_utf8 : w.rvnumedit_lint)(at, length, out, capacity, sizeAt, errorAt) >>> 0;
      if (errorCode() === code.BUFFER_TOO_SMALL) {
        capacity = size + 1;
        continue;
      }
      check();
      const lines = getString(out, size).split("\n");
      lines.pop();
      return lines.map((line) => {
        const tab = line.indexOf("\t");
        return { column: Number(line.slice(0, tab)), text: line.slice(tab + 1) };
      });
    }
  }

  /** One word for status flags: "overflow", "no-sign-room", "sign-lost", "truncated" or "ok". */
  function statusWord(status) {
    return cString(w.rvnumedit_status_word(status >>> 0));
  }

  /** The sentence for status flags, as statusWord chooses it: English, or Japanese. */
  function statusText(status, japanese = false) {
    if (typeof japanese !== "boolean") throw new TypeError("japanese: expected true or false");
    return cString(w.rvnumedit_status_text(status >>> 0, japanese ? 1 : 0));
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
    statusText,
    EditStatus,
    version: facts.version,
  };
}
