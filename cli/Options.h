// SPDX-License-Identifier: MIT
// The command line of numedit, read into options and operands.
#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace NumEditCli {

enum class Mode { Single, Batch, Check, Probe, Lint };

struct Options {
  Mode mode = Mode::Single;
  int modes = 0;  // how many of --batch, --check, --probe and --lint were given
  bool raw = false;
  bool strict = false;                            // a value that is not a plain number is bad input
  bool status = false;                            // a status word after each result
  bool header = false;                            // the first input line is a heading, not a case
  bool cobol = false;                             // edit by COBOL's rules instead of the routine's
  bool decimalComma = false;                      // COBOL's DECIMAL-POINT IS COMMA
  bool blankWhenZero = false;                     // COBOL's BLANK WHEN ZERO
  bool compare = false;                           // both engines' results, and whether they agree
  std::optional<std::string_view> pattern;        // --pattern: every batch line is a VALUE under it
  bool patternMissing = false;                    // --pattern came last, without its PATTERN
  std::optional<std::string_view> currencySign;   // --currency-sign: COBOL's CURRENCY SIGN IS
  std::optional<std::string_view> pictureSymbol;  // --picture-symbol: its WITH PICTURE SYMBOL
  std::optional<std::string_view> from;           // --from: the sending item the value comes from
  std::optional<std::string_view> stored;         // --stored: number, raw or hex: what VALUE is
  bool ebcdic = false;                      // --ebcdic: a stored DISPLAY item's bytes are EBCDIC
  std::optional<std::string_view> charset;  // --charset: ascii or ebcdic, of a stored item
  std::optional<std::string_view> dialect;  // --dialect: whose editing, with --cobol
  std::string_view missingArgument;         // the first of those that came last, without its word
  bool help = false;
  bool version = false;
  std::string_view unknown;  // the first word that looks like an option but is none
  std::vector<std::string_view> operands;
};

/// The options and operands of `args`, which must outlive them.
Options Parse(const std::vector<std::string>& args);

/// Reports a usage error, with a pointer to --help; returns the exit status 2.
int UsageError(std::FILE* err, std::string text);

}  // namespace NumEditCli
