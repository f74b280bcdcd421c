// SPDX-License-Identifier: MIT
// NumEditPattern: its analysis and its edit of one value.
#include "Pattern.h"

namespace RvNumEditPy {

Pattern::Pattern(py::handle pattern) : kind_(KindOf(pattern, "pattern")) {
  given_ = kind_ == Kind::Bytes ? std::string(BytesOf(pattern)) : Utf8Of(pattern);
  if (kind_ == Kind::Bytes) {
    bytes_.emplace(given_);
  } else {
    std::string error;
    text_ = RV_COM6B::NumEditPatternUtf8::Compile(given_, error);
    if (!text_) Unconvertible(error);
  }
}

py::object Pattern::Edit(py::handle value, bool withStatus) const {
  CheckValue(value, "value");
  RV_COM6B::EditStatus status;
  if (kind_ == Kind::Str && !IsAscii(value)) {
    RV_COM6B::Utf8Edit edit = text_->Edit(Utf8Of(value));
    if (!edit.ok()) Unconvertible(edit.error);
    return Outcome(Utf8Str(edit.text), edit.status, withStatus);
  }
  std::string out;
  Raw().EditTo(kind_ == Kind::Bytes ? BytesOf(value) : AsciiOf(value), out, status);
  return Outcome(Result(out, kind_), status, withStatus);
}

void Pattern::CheckValue(py::handle value, const char* what) const {
  if (KindOf(value, what) != kind_) {
    throw py::type_error(std::string("a ") + KindName(kind_) + " pattern edits " + KindName(kind_) +
                         " values, not " + TypeName(value));
  }
}

}  // namespace RvNumEditPy
