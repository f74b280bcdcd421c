// SPDX-License-Identifier: MIT
// The package's TypeScript types (index.d.ts) as a program uses them:
// compiled by types-test.mjs with tsc --strict, which fails on any error,
// and on any @ts-expect-error line that is not one.
import {
  cobolEdit,
  CobolPicture,
  EditStatus,
  numEditStatus,
  numEditStr,
  NumEditPattern,
  statusText,
  statusWord,
  type CobolOptions,
  type RvNumEditError,
  type StatusWord,
} from "./index.js";

// A pattern given as a string literal edits any string, and gives strings.
const pattern = new NumEditPattern("ZZZ,ZZ9.99");
const one: string = pattern.edit("1234.5");
const many: string[] = pattern.editMany(["1", "-2"]);
const width: number = pattern.width;
const status: number = pattern.editWithStatus("1").status;
// Bytes in, bytes out.
const bytes = new NumEditPattern(new Uint8Array([0x39]));
const raw: Uint8Array = bytes.edit(new Uint8Array([0x31]));
const rawMany: Uint8Array[] = bytes.editManyWithStatus([new Uint8Array([0x31])]).texts;
// COBOL's pictures, with and without options.
const picture = new CobolPicture("ZZ9.99", { blankWhenZero: true });
const edited: string = picture.edit("0");
const rawPicture: Uint8Array = new CobolPicture(new Uint8Array([0x39])).edit(new Uint8Array([0x31]));
picture.dispose();
// The one-call functions.
const text: string = numEditStr("1", "ZZ9");
const flags: number = numEditStatus(new Uint8Array([0x31]), new Uint8Array([0x39])).status;
// instanceof narrows to the class.
declare const unknown: unknown;
if (unknown instanceof NumEditPattern) void unknown.width;
declare const error: RvNumEditError;
const index: number | undefined = error.index;
// With { status: true } the one-call functions give the text and its flags.
const withStatus: { text: string; status: number } = numEditStr("1", "ZZ9", { status: true });
const withoutStatus: string = numEditStr("1", "ZZ9", { status: false });
const cobolWithStatus: number = cobolEdit("1", "ZZ9", { blankWhenZero: true, status: true }).status;
const euro: string = new CobolPicture("UU9", { currencySign: "EUR ", pictureSymbol: "U" }).edit("5");
// A sending item: stored records are Uint8Arrays under a picture of either
// kind; numbers and hex text are of the picture's kind.
const record = new Uint8Array([0x01, 0x23, 0x4c]);
const packed = new CobolPicture("ZZ9.99", { sending: "S9(3)V99 COMP-3", stored: "raw", charset: "ascii" });
const fromRecord: string = packed.edit(record);
const fromRecords: string[] = packed.editManyWithStatus([record]).texts;
const fromHex: string = cobolEdit("01234C", "ZZ9.99", { sending: "S9(3)V99 COMP-3", stored: "hex" });
const recordStatus: number = cobolEdit(record, "ZZ9.99", { sending: "S9(3)V99 COMP-3", stored: "raw", status: true }).status;
const rawRecord: Uint8Array = cobolEdit(record, new Uint8Array([0x39]), { sending: "S9(3)V99 COMP-3", stored: "raw" });
const dialect: string = cobolEdit("1", "9", { dialect: "gnucobol-3.1" });
// A picture of options known only at run time takes values of either kind.
declare const chosen: CobolOptions;
const anyValue: string = new CobolPicture("9", chosen).edit(record);
// The facts: flags, words, sentences and error names, from the library's table.
const lost: 8 = EditStatus.SIGN_LOST;
const word: StatusWord = statusWord(lost);
const sentence: string = statusText(lost, true);
const code: RvNumEditError["code"] = "NOT_A_NUMBER";

// @ts-expect-error a Uint8Array value under a string pattern
pattern.edit(new Uint8Array([0x31]));
// @ts-expect-error a string value under a Uint8Array pattern
bytes.edit("1");
// @ts-expect-error a string and a Uint8Array together
numEditStr("1", new Uint8Array([0x39]));
// @ts-expect-error an option COBOL's editing does not have
new CobolPicture("9", { blankWhenZeros: true });
// @ts-expect-error an option is a boolean
numEditStr("1", "9", { status: 1 });
// @ts-expect-error a string value under stored records
packed.edit("1");
// @ts-expect-error a string value of stored records
cobolEdit("1", "9", { sending: "9", stored: "raw" });
// @ts-expect-error a dialect the library does not have
cobolEdit("1", "9", { dialect: "gnucobol" });
// @ts-expect-error the sending item is a string
cobolEdit("1", "9", { sending: new Uint8Array([0x39]) });
// @ts-expect-error a word the library does not have
const noWord: StatusWord = "nothing";
// @ts-expect-error an error name the library does not have
const noCode: RvNumEditError["code"] = "NO_SUCH_ERROR";

export { one, many, width, status, raw, rawMany, edited, rawPicture, text, flags, index, withStatus, withoutStatus, cobolWithStatus, euro };
export { fromRecord, fromRecords, fromHex, recordStatus, rawRecord, dialect, anyValue };
export { word, sentence, code, noWord, noCode };
