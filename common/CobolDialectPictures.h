// SPDX-License-Identifier: MIT
// The pictures a compiler's dialect refuses though the language takes them
// (internal): a table of named rules for each dialect, over the picture as
// read; and the few pictures a dialect takes that the language refuses.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "CobolPicture.h"

namespace RV_COM6B::Cobol::detail {

/// One symbol of a picture after repeat counts are spelled out. `kind` is
/// the symbol's role: '9', 'Z', '*', '+', '-', 'C' (CR), 'D' (DB), 'B', '0',
/// '/', ',' (the grouping symbol), '.' (the decimal point), 'V', 'P', '$'
/// (the currency symbol); `text` is what the picture wrote.
struct PictureSymbol {
  char kind;
  char text;
  std::size_t column;
};

/// A picture as the compiler read it: its text, its symbols, the options.
struct ReadPicture {
  std::string_view text;
  std::span<const PictureSymbol> symbols;
  const Options& options;
};

/// One rule of a dialect: its name, and the refusal of a picture (which the
/// language takes) that breaks it, the compiler's own words for its reason.
struct DialectPictureRule {
  std::string_view name;
  std::optional<PictureProblem> (*refusal)(const ReadPicture& picture);
  /// When the compiler finds the breach: a compiler reports what it finds
  /// first, and of one step the leftmost.
  enum class Step : std::uint8_t {
    kReading,   // as it reads each symbol
    kCounting,  // once it has counted the symbols
    kOrder,     // as it holds each symbol against the one before
    kItem,      // as it makes the item
  } step = Step::kOrder;
};

/// The rules of `dialect`; none for the language's own.
std::span<const DialectPictureRule> DialectPictureRules(Dialect dialect);

/// Why `picture.options.dialect` refuses a picture the language takes:
/// the breach of its rules found at the earliest step, of one step the
/// leftmost (the first of the table at one column); std::nullopt when it
/// takes the picture.
std::optional<PictureProblem> DialectRefusal(const ReadPicture& picture);

/// Why `options.dialect` refuses `options` though the language takes them,
/// as one line of ASCII; std::nullopt when it takes them.
std::optional<std::string> DialectOptionsRefusal(const Options& options);

/// What a dialect takes that the language refuses, one flag a leniency.
struct DialectLeniency {
  /// A picture that ends with a decimal point or a grouping symbol written
  /// with a repeat count, "9.(1)", which a program does not read as its
  /// punctuation (the language refuses every such end).
  bool countedPunctuationEnd = false;
  /// CR or DB with a repeat count of one, "99CR(1)".
  bool creditDebitCountOfOne = false;
  /// A decimal point or V first and then only one floating string, "V++",
  /// ".$$" (the language wants a symbol of the string left of the point).
  bool floatAfterPoint = false;
};

/// The leniencies of `dialect`; none for the language's own.
const DialectLeniency& LeniencyOf(Dialect dialect);

}  // namespace RV_COM6B::Cobol::detail
