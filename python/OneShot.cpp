// SPDX-License-Identifier: MIT
// The one-shot functions: num_edit_str and is_plain_number.
#include "OneShot.h"

#include "NumEditUtf8.h"
#include "RV_COM6B.h"

namespace RvNumEditPy {

// Edits one value under one pattern, or tells whether a text is a plain number, and keeps nothing
// between calls. The kind of the texts is settled first, then the value is read, then the strict
// check runs, so a refused value never reaches the routine. Bytes and pure ASCII go straight to
// the routine, and other str texts go through its UTF-8 entry.
py::object NumEditStr(py::handle value, py::handle pattern, bool withStatus, bool strict) {
  // A number has no kind of its own, so it takes the pattern's, and the check below can then fail
  // only for two texts.
  const Kind kind = IsText(value) ? KindOf(value, "value") : KindOf(pattern, "pattern");
  if (KindOf(pattern, "pattern") != kind) {
    throw py::type_error(std::string("value and pattern must be of one kind, not ") +
                         TypeName(value) + " and " + TypeName(pattern));
  }
  py::object keep;
  const ValueText text = ReadValue(value, kind, keep);
  if (strict && !IsPlain(text)) NotPlainNumber(value, "");
  RV_COM6B::EditStatus status;
  if (kind == Kind::Bytes) {
    return Outcome(Bytes(RV_COM6B::NumEditStr(text.bytes, BytesOf(pattern), status)), status,
                   withStatus);
  }
  // Both texts must be ASCII to skip conversion: "12" under "¥ZZ9" still takes the path below.
  if (!text.Converted() && IsAscii(pattern)) {
    return Outcome(Result(RV_COM6B::NumEditStr(text.bytes, AsciiOf(pattern), status), kind), status,
                   withStatus);
  }
  std::string utf8Value(text.bytes);
  if (text.Converted()) AppendUtf8(text.chars, utf8Value);
  RV_COM6B::Utf8Edit edit = RV_COM6B::NumEditStrUtf8(utf8Value, Utf8Of(pattern));
  if (!edit.ok()) Unconvertible(edit.error);
  return Outcome(Utf8Str(edit.text), edit.status, withStatus);
}

bool IsPlainNumber(py::handle value) {
  if (KindOf(value, "value") == Kind::Bytes) return RV_COM6B::IsPlainNumber(BytesOf(value));
  if (IsAscii(value)) return RV_COM6B::IsPlainNumber(AsciiOf(value));
  return RV_COM6B::IsPlainNumberUtf8(Utf8Of(value));
}

}  // namespace RvNumEditPy
