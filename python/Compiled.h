// SPDX-License-Identifier: MIT
// NumEditPattern and CobolPicture: a pattern or picture compiled once by the
// C interface, which edits values of the kind it was given in, or numbers.
#ifndef RVNUMEDIT_PYTHON_COMPILED_H
#define RVNUMEDIT_PYTHON_COMPILED_H

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "Options.h"
#include "Values.h"
#include "rvnumedit.h"

namespace RvNumEditPy {

/// The routine's compiled pattern, through the C interface.
struct Routine {
  using Handle = rvnumedit_pattern;
  static constexpr const char* kNoun = "pattern";
  static constexpr const char* kName = "PATTERN";
  static constexpr const char* kEdit = "NumEditPattern.edit";
  static constexpr const char* kEditMany = "NumEditPattern.edit_many";
  static constexpr bool kStrict = true;     // takes strict=
  static constexpr bool kCutAtNul = false;  // the pattern is read whole (lint warns of a NUL)
  static Handle* Create(bool utf8, std::string_view text, const rvnumedit_cobol_options& options,
                        rvnumedit_error* error);
  static void Free(Handle* handle) { rvnumedit_pattern_free(handle); }
  static constexpr auto Width = rvnumedit_pattern_width;
  static constexpr auto Edit = rvnumedit_pattern_edit;
  static constexpr auto EditManyN = rvnumedit_pattern_edit_many_n;
};

/// COBOL's compiled picture, through the C interface.
struct Cobol {
  using Handle = rvnumedit_cobol_picture;
  static constexpr const char* kNoun = "picture";
  static constexpr const char* kName = "PICTURE";
  static constexpr const char* kEdit = "CobolPicture.edit";
  static constexpr const char* kEditMany = "CobolPicture.edit_many";
  static constexpr bool kStrict = false;   // every value must be a number anyway
  static constexpr bool kCutAtNul = true;  // as the library cuts a picture
  static Handle* Create(bool utf8, std::string_view text, const rvnumedit_cobol_options& options,
                        rvnumedit_error* error);
  static void Free(Handle* handle) { rvnumedit_cobol_picture_free(handle); }
  static constexpr auto Width = rvnumedit_cobol_picture_width;
  static constexpr auto Edit = rvnumedit_cobol_picture_edit;
  static constexpr auto EditManyN = rvnumedit_cobol_picture_edit_many_n;
};

/// The library's text of COBOL's text option `option` (None: none), which
/// must be of the picture's `kind` (a TypeError naming `keyword` else);
/// `name` names it in the library's messages ("CURRENCY SIGN").
std::string_view OptionText(py::handle option, Kind kind, const char* keyword, const char* name,
                            std::string& storage);

template <class Engine>
class Compiled {
 public:
  /// Compiles `text` (str or bytes) with the C interface's `flags`,
  /// COBOL's CURRENCY SIGN IS (`currency` and its picture `symbol`: None, or
  /// texts of the picture's kind) and its sending item and choice options
  /// (`item`); ValueError, with the library's code, for one it refuses.
  Compiled(py::handle text, unsigned flags, py::handle currency = py::none(),
           py::handle symbol = py::none(), CobolItem item = {});

  /// The edited text of `value`; `options` the call's keywords: status=
  /// (and strict= for the routine).
  py::object Edit(py::handle value, const KeywordArgs& options) const;

  /// The edited texts of an iterable of values, a block at a time, each
  /// block edited by one batch call with the GIL released.
  py::list EditMany(py::handle values, const KeywordArgs& options) const;

  std::size_t Width() const { return width_; }
  /// The pattern or picture as it was given.
  py::object Given() const { return given_; }
  unsigned Flags() const { return flags_; }
  /// CURRENCY SIGN IS and its PICTURE SYMBOL as given, or None.
  py::object CurrencySign() const { return currency_; }
  py::object PictureSymbol() const { return symbol_; }
  /// The sending item and choice options.
  const CobolItem& Item() const { return item_; }

 private:
  /// EditMany of stored records, each value a bytes object.
  py::list EditRecords(py::handle values, bool withStatus) const;

  struct Free {
    void operator()(typename Engine::Handle* handle) const { Engine::Free(handle); }
  };

  Kind kind_;
  py::object given_;
  unsigned flags_;
  py::object currency_, symbol_;
  CobolItem item_;
  std::unique_ptr<typename Engine::Handle, Free> handle_;
  std::size_t width_;
};

extern template class Compiled<Routine>;
extern template class Compiled<Cobol>;

// The classes bound, under short names of their own: pybind11 looks a class
// up by the hash of its C++ name at every call.
struct Pattern final : Compiled<Routine> {
  using Compiled::Compiled;
};
struct Picture final : Compiled<Cobol> {
  using Compiled::Compiled;
};

}  // namespace RvNumEditPy

#endif
