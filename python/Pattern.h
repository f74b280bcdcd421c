// SPDX-License-Identifier: MIT
// NumEditPattern: a pattern analysed once, which edits values of the kind it was given in.
#ifndef RVNUMEDIT_PYTHON_PATTERN_H
#define RVNUMEDIT_PYTHON_PATTERN_H

#include <optional>
#include <string>

#include "NumEditUtf8.h"
#include "RV_COM6B.h"
#include "Values.h"

namespace RvNumEditPy {

class Pattern {
 public:
  explicit Pattern(py::handle pattern);

  const RV_COM6B::NumEditPattern& Raw() const { return text_ ? text_->Raw() : *bytes_; }
  Kind kind() const { return kind_; }

  /// The pattern as it was given.
  py::object Given() const { return kind_ == Kind::Bytes ? Bytes(given_) : Utf8Str(given_); }

  /// The edited text of `value`; with `strict`, ValueError for a value that is not a plain number.
  py::object Edit(py::handle value, bool withStatus, bool strict) const;

  /// The edited texts of an iterable of values, in blocks (EditMany.cpp).
  py::list EditMany(py::handle values, bool withStatus, bool strict) const;

 private:
  Kind kind_;
  std::string given_;  // the pattern: its bytes, or the UTF-8 of its str
  std::optional<RV_COM6B::NumEditPatternUtf8> text_;  // a str pattern
  std::optional<RV_COM6B::NumEditPattern> bytes_;     // a bytes pattern
};

}  // namespace RvNumEditPy

#endif
