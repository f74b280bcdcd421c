// SPDX-License-Identifier: MIT
// NumEditStr for UTF-8 texts: the routine with code page 932 conversion at
// both ends, as the numedit command and the window show it.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "RV_COM6B.h"

namespace RV_COM6B {

/// The outcome of an edit of UTF-8 texts.
struct Utf8Edit {
  /// The result in UTF-8: byte 0x5C shown as U+00A5 (¥), and each byte of a
  /// double-byte character split by the edit as one U+FFFD, so the result
  /// has as many columns as the pattern on a code page 932 screen.
  std::string text;
  /// Empty on success; else one line naming the text (VALUE or PATTERN), the
  /// character and its place, e.g. "VALUE: U+20AC «€» at character 3 has no
  /// code page 932 form" or "PATTERN: invalid UTF-8 at byte offset 1".
  std::string error;
  /// What the edit did to the value (all false after an error).
  EditStatus status;
  bool ok() const { return error.empty(); }
};

/// NumEditStr on UTF-8 texts: '¥' (U+00A5) and '\' both mean the currency
/// byte 0x5C, and every other character its code page 932 form.
Utf8Edit NumEditStrUtf8(std::string_view value, std::string_view pattern);

/// A pattern given in UTF-8, analysed once, to edit many values with the
/// same results as NumEditStrUtf8.
class NumEditPatternUtf8 {
 public:
  /// The compiled pattern, or std::nullopt with the problem in `error`
  /// ("PATTERN: …").
  static std::optional<NumEditPatternUtf8> Compile(std::string_view pattern, std::string& error);

  /// The edit of `value`, as NumEditStrUtf8(value, pattern) gives it.
  Utf8Edit Edit(std::string_view value) const;
  /// Columns of every result: its width in code page 932 bytes.
  std::size_t Width() const { return raw_.Width(); }
  /// The code page 932 pattern underneath.
  const NumEditPattern& Raw() const { return raw_; }

 private:
  explicit NumEditPatternUtf8(NumEditPattern raw) : raw_(std::move(raw)) {}

  NumEditPattern raw_;
};

/// IsPlainNumber for a UTF-8 value, '¥' (U+00A5) and '\' both being the
/// currency sign; false for a text with no code page 932 form.
bool IsPlainNumberUtf8(std::string_view value);

}  // namespace RV_COM6B
