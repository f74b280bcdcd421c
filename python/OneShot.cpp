// SPDX-License-Identifier: MIT
// The one-shot functions: num_edit_str and is_plain_number.
#include "OneShot.h"

#include "NumEditUtf8.h"
#include "RV_COM6B.h"

namespace RvNumEditPy {

py::object NumEditStr(py::handle value, py::handle pattern, bool withStatus) {
  const Kind kind = KindOf(value, "value");
  if (KindOf(pattern, "pattern") != kind) {
    throw py::type_error(std::string("value and pattern must be of one kind, not ") +
                         TypeName(value) + " and " + TypeName(pattern));
  }
  RV_COM6B::EditStatus status;
  if (kind == Kind::Bytes) {
    return Outcome(Bytes(RV_COM6B::NumEditStr(BytesOf(value), BytesOf(pattern), status)), status,
                   withStatus);
  }
  if (IsAscii(value) && IsAscii(pattern)) {
    return Outcome(Result(RV_COM6B::NumEditStr(AsciiOf(value), AsciiOf(pattern), status), kind),
                   status, withStatus);
  }
  RV_COM6B::Utf8Edit edit = RV_COM6B::NumEditStrUtf8(Utf8Of(value), Utf8Of(pattern));
  if (!edit.ok()) Unconvertible(edit.error);
  return Outcome(Utf8Str(edit.text), edit.status, withStatus);
}

bool IsPlainNumber(py::handle value) {
  if (KindOf(value, "value") == Kind::Bytes) return RV_COM6B::IsPlainNumber(BytesOf(value));
  if (IsAscii(value)) return RV_COM6B::IsPlainNumber(AsciiOf(value));
  return RV_COM6B::IsPlainNumberUtf8(Utf8Of(value));
}

}  // namespace RvNumEditPy
