// SPDX-License-Identifier: MIT
// The pictures a compiler's dialect refuses though the language takes them
// (internal): a table of named rules for each dialect, over the picture as
// read, and the few pictures a dialect takes that the language refuses.
#pragma once

#include <cstddef>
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
  /// Whether the compiler finds the breach as it reads the symbols, before
  /// it holds them against one another: then it is the reason given.
  bool reading = false;
};

/// The rules of `dialect`; none for the language's own.
std::span<const DialectPictureRule> DialectPictureRules(Dialect dialect);

/// Why `picture.options.dialect` refuses a picture the language takes: a breach found in reading,
/// else the one that stands leftmost, as a compiler reports them left to right (the first of the
/// table at one column); std::nullopt when it takes the picture.
std::optional<PictureProblem> DialectRefusal(const ReadPicture& picture);

/// Why `options.dialect` refuses `options` though the language takes them,
/// as one line of ASCII; std::nullopt when it takes them.
std::optional<std::string> DialectOptionsRefusal(const Options& options);

/// Whether `dialect` takes `picture` ending with a decimal point or a
/// grouping symbol, which the language refuses (a program would read it as
/// punctuation): GnuCOBOL 3.1 does when a repeat count writes it, "9.(1)".
bool DialectTakesPunctuationEnd(Dialect dialect, std::string_view picture);

}  // namespace RV_COM6B::Cobol::detail
