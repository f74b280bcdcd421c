// SPDX-License-Identifier: MIT
// Types of the rvnumedit package.

/**
 * A text of the routine: a string, read with the rules of the library's
 * UTF-8 entry ('\' and '¥' both mean the currency byte 0x5C, the result's
 * 0x5C comes back as '¥', each byte of a double-byte character split by the
 * edit as one U+FFFD), or a Uint8Array of raw code page 932 bytes, whose
 * result is a Uint8Array too. A NUL ends either text.
 */
export type Text = string | Uint8Array;
/** The result's kind follows the input's: a string for a string. */
export type ResultOf<T extends Text> = T extends string ? string : Uint8Array;

/** Status flags of an edit: what the edit did that its result may not show. */
export declare const EditStatus: Readonly<{
  OK: 0;
  /** Integer digits did not fit: '*' shown, or lost. */
  OVERFLOW: 1;
  /** The sign had no room: the result is all '*'. */
  NO_SIGN_ROOM: 2;
  /** Fraction digits other than '0' were dropped (never rounded). */
  TRUNCATED: 4;
  /** A value below zero under a pattern with no '-', '+' or currency sign: the result shows no sign. */
  SIGN_LOST: 8;
}>;

/** An edit's result and its status flags (a sum of EditStatus flags). */
export interface Edited<R extends Text> {
  text: R;
  status: number;
}

/**
 * Edits `value` under `pattern` (both strings or both Uint8Arrays). Throws
 * RangeError with the library's message ("VALUE: U+20AC «€» at character 3
 * has no code page 932 form") for a character with no code page 932 form,
 * TypeError for anything but a string or a Uint8Array.
 */
export declare function numEditStr<T extends Text>(value: T, pattern: T): ResultOf<T>;
/** numEditStr, with the edit's status flags. */
export declare function numEditStatus<T extends Text>(value: T, pattern: T): Edited<ResultOf<T>>;

/**
 * What NumEditPattern and CobolPicture share: a text compiled once, a
 * string or a Uint8Array, and its values of the same kind.
 */
export interface Compiled<T extends Text> {
  /** Columns of every result: its width in code page 932 bytes. */
  readonly width: number;
  /** The edit of one value, a string or a Uint8Array as the compiled text. */
  edit(value: T): ResultOf<T>;
  editWithStatus(value: T): Edited<ResultOf<T>>;
  /**
   * The edits of many values, in one call into the module. A value that
   * cannot be edited throws, with its place in `index` of the error.
   */
  editMany(values: readonly T[]): ResultOf<T>[];
  editManyWithStatus(values: readonly T[]): { texts: ResultOf<T>[]; statuses: Uint8Array };
  /** Frees the compiled pattern or picture; using it after throws. */
  dispose(): void;
  [Symbol.dispose](): void;
}

/**
 * A pattern analysed once, to edit many values with the results numEditStr
 * gives. It holds memory inside the WebAssembly module: dispose() frees it
 * at once (or use `using`); a pattern never disposed is freed after it has
 * been garbage-collected (FinalizationRegistry), at the engine's pace.
 */
export interface NumEditPattern<T extends Text = string> extends Compiled<T> {}
// A constructor for each kind, so that a pattern given as a string literal
// edits any string (a class's own type parameter would be the literal).
export declare const NumEditPattern: {
  new (pattern: string): NumEditPattern<string>;
  new (pattern: Uint8Array): NumEditPattern<Uint8Array>;
  readonly prototype: NumEditPattern<Text>;
};

/** The options of COBOL's editing; each false when left out. */
export interface CobolOptions {
  /** DECIMAL-POINT IS COMMA: ',' is the point, '.' a simple insertion. */
  decimalComma?: boolean;
  /** BLANK WHEN ZERO: a value of zero edits to spaces. */
  blankWhenZero?: boolean;
}

/**
 * An error of the library: `code` names it ("BAD_PICTURE", "NOT_A_NUMBER",
 * "NO_CP932_FORM", ...) and the message is the library's.
 */
export interface RvNumEditError extends Error {
  code: string;
  /** In editMany: the value's place in the array. */
  index?: number;
}

/**
 * COBOL's own edit: a MOVE of the number `value` into a numeric-edited
 * item of `picture` (both strings or both Uint8Arrays), by the language's
 * rules. Throws SyntaxError (code "BAD_PICTURE") for a picture the rules
 * refuse, its message naming the column ("PICTURE: column 3: 'Z' after
 * '9': ..."); RangeError (code "NOT_A_NUMBER") for a value that is not a
 * plain number, and (code "NO_CP932_FORM") for a character with no code
 * page 932 form; TypeError for a text of another kind or an unknown option.
 */
export declare function cobolEdit<T extends Text>(value: T, picture: T, options?: CobolOptions): ResultOf<T>;
/** cobolEdit, with the edit's status flags. */
export declare function cobolEditStatus<T extends Text>(
  value: T,
  picture: T,
  options?: CobolOptions,
): Edited<ResultOf<T>>;

/**
 * A COBOL picture compiled once with its options, to edit many values with
 * the results cobolEdit gives; its constructor throws as cobolEdit does for
 * the picture. Memory as NumEditPattern: dispose() or `using`.
 */
export interface CobolPicture<T extends Text = string> extends Compiled<T> {}
export declare const CobolPicture: {
  new (picture: string, options?: CobolOptions): CobolPicture<string>;
  new (picture: Uint8Array, options?: CobolOptions): CobolPicture<Uint8Array>;
  readonly prototype: CobolPicture<Text>;
};

/** Whether the routine reads `value` as a plain number. */
export declare function isPlainNumber(value: Text): boolean;

/** A finding about a pattern: its 1-based byte column and what it means here. */
export interface PatternWarning {
  column: number;
  text: string;
}
/** What in `pattern` does not mean what it seems; [] when nothing. */
export declare function lint(pattern: Text): PatternWarning[];

/**
 * One word for status flags: "overflow", "no-sign-room", "sign-lost",
 * "truncated" (the first flag set, in that order) or "ok".
 */
export declare function statusWord(status: number): string;

/** The library's version, e.g. "1.0.0". */
export declare const version: string;
