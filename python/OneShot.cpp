// SPDX-License-Identifier: MIT
// The one-shot functions over the C interface's one-shot edits.
#include "OneShot.h"

#include <string>
#include <string_view>

#include "Compiled.h"
#include "Facts.h"
#include "NumEditUtf8.h"
#include "RV_COM6B.h"

namespace RvNumEditPy {

namespace {

/// The kind of an edit of `value` under `text` (the `noun`): both texts of
/// one kind, or a number under either; TypeError for any other pair.
Kind KindOfPair(py::handle value, py::handle text, const char* noun) {
  const Kind kind = IsText(value) ? KindOf(value, "value") : KindOf(text, noun);
  if (KindOf(text, noun) != kind) {
    throw py::type_error(std::string("value and ") + noun + " must be of one kind, not " +
                         TypeName(value) + " and " + TypeName(text));
  }
  return kind;
}

}  // namespace

py::object NumEditStr(py::handle value, py::handle pattern, const KeywordArgs& given) {
  const Keywords options("num_edit_str", given, {"status", "strict"});
  const Kind kind = KindOfPair(value, pattern, "pattern");
  py::object keep;
  const Text text = ReadValue(value, kind, "pattern", keep);
  std::string valueStorage, patternStorage;
  if (options.Flag("strict") && !IsPlain(text, valueStorage)) NotPlainNumber(value);
  const std::string_view v = LibraryText(text, valueStorage, false, "VALUE");
  const std::string_view p = LibraryText(TextOf(pattern), patternStorage, false, "PATTERN");
  const bool withStatus = options.Flag("status");
  // The library's one-shot edits in C++, which take ASCII texts as they
  // are (the C entries set up their buffers first); a text that they
  // refuse goes to the C entry, which names the error.
  if (kind == Kind::Bytes) {
    RV_COM6B::EditStatus status;
    const std::string result = RV_COM6B::NumEditStr(v, p, status);
    return Outcome(Owned(NewBytes(result)), RV_COM6B::StatusFlags(status), withStatus);
  }
  const RV_COM6B::Utf8Edit edit = RV_COM6B::NumEditStrUtf8(v, p);
  if (edit.ok())
    return Outcome(Result(edit.text, kind), RV_COM6B::StatusFlags(edit.status), withStatus);
  return Edited(kind, withStatus, 0,
                [&](char* out, std::size_t capacity, unsigned* flags, rvnumedit_error* error) {
                  return rvnumedit_edit_utf8(v.data(), v.size(), p.data(), p.size(), out, capacity,
                                             flags, error);
                });
}

py::object CobolEdit(py::handle value, py::handle picture, const KeywordArgs& given) {
  const Keywords options("cobol_edit", given, {"status"}, {}, true);
  const CobolItem item = options.Item("cobol_edit");
  std::string valueStorage, pictureStorage, sendingStorage;
  Kind kind;
  py::object keep;
  std::string_view v;
  if (item.Raw()) {
    // The stored bytes, whole: a NUL is a byte of them.
    kind = KindOf(picture, "picture");
    v = item.Record(value, "cobol_edit");
  } else {
    if (item.Hex()) item.CheckHexText(value, "cobol_edit");
    kind = KindOfPair(value, picture, "picture");
    v = LibraryText(ReadValue(value, kind, "picture", keep), valueStorage, false, "VALUE");
  }
  const std::string_view p = LibraryText(TextOf(picture), pictureStorage, true, "PICTURE");
  rvnumedit_cobol_options entry = RVNUMEDIT_COBOL_OPTIONS_INIT;
  entry.flags = options.CobolFlags();
  std::string signStorage, symbolStorage;
  const std::string_view sign =
      OptionText(options.CobolText(RvNumEditFacts::kCobolOptions[0].python), kind, "currency_sign",
                 "CURRENCY SIGN", signStorage);
  const std::string_view symbol =
      OptionText(options.CobolText(RvNumEditFacts::kCobolOptions[1].python), kind, "picture_symbol",
                 "PICTURE SYMBOL", symbolStorage);
  entry.currency_sign = sign.data();
  entry.currency_sign_length = sign.size();
  entry.picture_symbol = symbol.data();
  entry.picture_symbol_length = symbol.size();
  item.Fill(entry, sendingStorage);
  const auto edit = kind == Kind::Str ? rvnumedit_cobol_edit_with_utf8 : rvnumedit_cobol_edit_with;
  return Edited(kind, options.Flag("status"), 0,
                [&](char* out, std::size_t capacity, unsigned* flags, rvnumedit_error* error) {
                  return edit(v.data(), v.size(), p.data(), p.size(), &entry, out, capacity, flags,
                              error);
                });
}

bool IsPlainNumber(py::handle value) {
  KindOf(value, "value");
  std::string scratch;
  return IsPlain(TextOf(value), scratch);
}

}  // namespace RvNumEditPy
