// SPDX-License-Identifier: MIT
// NumEditPattern: its analysis and its edit of one value.
#include "Pattern.h"

namespace RvNumEditPy {

// Analyses a pattern once and edits single values under it. The constructor fills exactly one of
// `text_` and `bytes_`, chosen by `kind_`, or throws, and Raw() relies on that.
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

py::object Pattern::Edit(py::handle value, bool withStatus, bool strict) const {
  py::object keep;
  const ValueText text = ReadValue(value, kind_, keep);
  if (strict && !IsPlain(text)) NotPlainNumber(value, "");
  // Only a str pattern can yield a value still to be converted, so `text_` is set here. Numbers
  // and ASCII texts skip this branch and use Raw().
  if (text.Converted()) {
    std::string utf8;
    AppendUtf8(text.chars, utf8);
    RV_COM6B::Utf8Edit edit = text_->Edit(utf8);
    if (!edit.ok()) Unconvertible(edit.error);
    return Outcome(Utf8Str(edit.text), edit.status, withStatus);
  }
  RV_COM6B::EditStatus status;
  std::string out;
  Raw().EditTo(text.bytes, out, status);
  return Outcome(Result(out, kind_), status, withStatus);
}

}  // namespace RvNumEditPy
