// SPDX-License-Identifier: MIT
// The edit rules of each dialect of COBOL's engine (internal): a table of
// named rules a compiler's MOVE follows where it departs from the language.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "CobolPicture.h"

namespace RV_COM6B::Cobol::detail {

/// Where a dialect's MOVE departs from the language's rules, one flag a
/// rule; docs/cobol.md names each, with an example. Another compiler's
/// dialect is one more table of these.
struct DialectRules {
  /// lead_sign_before_currency: a fixed '+' or '-' leading the picture,
  /// before the currency symbol (simple insertion between them), shows as
  /// written whatever the value's sign; but for the value's sign where a
  /// floating currency string's first column holds a digit. A fixed
  /// currency symbol after it shows a space (the compiler writes a NUL)
  /// once the value's digits reach it.
  bool leadSignBeforeCurrency = false;
  /// insertion_in_suppression: '0' and '/' inside a suppressed run show as
  /// written, where the language gives them the run's fill.
  bool insertionInSuppression = false;
  /// overflow_starts_significance: each fixed sign or currency symbol left
  /// of the digit positions holds a digit place of its own above the
  /// highest, the leftmost the highest; a digit other than zero there is not
  /// shown, but ends zero suppression at that symbol. A floating string after
  /// such a symbol has every symbol a digit position, its first included.
  bool overflowStartsSignificance = false;
  /// zero_after_truncation: each fixed sign or currency symbol right of the
  /// digit positions (but CR and DB) holds a digit place below the lowest,
  /// the leftmost the highest; a value is zero, and without sign, only when
  /// the digits the fixed symbols hold are zero too.
  bool zeroAfterTruncation = false;
  /// comma_before_digits: a grouping symbol or B while leading zeros are
  /// suppressed (left of the first digit other than zero, the first '9' and
  /// the point) shows a space left of the first '*', '*' right of it.
  bool commaBeforeDigits = false;
  /// currency_before_credit_as_zero: a currency symbol right before CR or
  /// DB at the right end, in a picture with a decimal point or V, shows '0'.
  bool currencyBeforeCreditAsZero = false;
  /// blank_in_fraction_as_zero: where zero suppression reaches the point
  /// (no '9' left of it, no digit other than zero shown there), B and the
  /// grouping symbol right of the point show '0' up to the first '9' or
  /// digit other than zero.
  bool blankInFractionAsZero = false;
  /// grouping_past_point_as_zero: under DECIMAL-POINT IS COMMA a grouping
  /// symbol right of the decimal point shows '0'.
  bool groupingPastPointAsZero = false;
  /// currency_before_trailing_sign: a floating currency string right before
  /// a trailing '+' or '-' whose first run of symbols (up to the first
  /// insertion symbol) has two or more: the run's last symbol holds a digit
  /// place but shows the currency symbol, and the sign is the units digit
  /// position of the string; no sign shows. The floating symbol goes left of
  /// that column, not on it. A first symbol alone before an insertion symbol
  /// is a fixed currency symbol instead, and the rest of the string digit
  /// positions.
  bool currencyBeforeTrailingSign = false;
  /// leading_p_with_sign: V and then P at the left, with a symbol right of
  /// the digit positions (a trailing sign or currency symbol, insertion): the first P + (digit
  /// positions) columns hold digits, the first 10^(P-1) and each next one place lower, the value's
  /// integer digits dropped; the picture's other columns follow them, cut at the item's width. A
  /// trailing '+', '-' or currency symbol whose column holds an integer place there shows a space
  /// (the compiler writes a NUL).
  bool leadingPWithSign = false;
  /// widened_by_blank_when_zero: BLANK WHEN ZERO on a picture of only '9'
  /// and V, V included, makes the item one column wider, a '0' at the right
  /// (a space for zero).
  bool widenedByBlankWhenZero = false;
};

/// The language's rules: no departure.
inline constexpr DialectRules kStandardRules{};

/// What GnuCOBOL 3.1's MOVE prints.
inline constexpr DialectRules kGnuCobol31Rules{
    .leadSignBeforeCurrency = true,
    .insertionInSuppression = true,
    .overflowStartsSignificance = true,
    .zeroAfterTruncation = true,
    .commaBeforeDigits = true,
    .currencyBeforeCreditAsZero = true,
    .blankInFractionAsZero = true,
    .groupingPastPointAsZero = true,
    .currencyBeforeTrailingSign = true,
    .leadingPWithSign = true,
    .widenedByBlankWhenZero = true,
};

/// The rules of `dialect`.
constexpr const DialectRules& RulesOf(Dialect dialect) {
  return dialect == Dialect::kGnuCobol31 ? kGnuCobol31Rules : kStandardRules;
}

/// A fixed symbol that holds a digit place of its own (not shown).
struct HeldPlace {
  std::int16_t exp;      // its power of ten
  std::uint16_t column;  // the symbol's column: where suppression stops
};

/// What a dialect's edit needs beyond the language's, read off the cells
/// once. A picture compiled under a dialect with any rule holds one.
struct DialectEdit {
  DialectRules rules;
  /// What each column shows while leading zeros are suppressed.
  std::string suppressImage;
  /// For each kept place (and one past them), where suppression stops.
  std::vector<std::uint16_t> stopColumn;
  std::vector<HeldPlace> high;  // held above the kept places, leftmost first
  std::vector<HeldPlace> low;   // held below them, leftmost first
  /// A value may have a digit the fixed symbols hold only with more integer
  /// (fraction) bytes than this; the most bytes there are without them.
  std::size_t highFrom = SIZE_MAX;
  std::size_t lowFrom = SIZE_MAX;
  int floatFrom = -1;  // first column a floating string suppresses
  bool floatingCurrency = false;
  int floatHeld = -1;  // the column of a floating string's first symbol that holds a place
  /// The fixed symbol before a floating string whose symbols are all digit
  /// positions: its column, and what a floating string's first digit other
  /// than zero shows left of itself (the value's sign, or the currency).
  int fixedBeforeFloat = -1;
  bool fixedIsCurrency = false;  // the fixed symbol is a currency symbol, not a sign
  /// Where the floating symbol goes when suppression stops at each column:
  /// the column left of it, past '0' and '/' shown as written.
  std::vector<std::uint16_t> land;
  int shownCurrency = -1;  // a digit position that shows the currency symbol
  /// leading_p_with_sign: the place of the first column, and how many
  /// columns hold digits; 0 columns where the rule does not apply.
  int digitsFrom = 0;
  int digitColumns = 0;
  std::vector<std::uint16_t> nulColumns;
  /// What each column holds there: 10^-k for k > 0, a '0' for 0, an
  /// insertion symbol for -1 (a '0' before the first digit other than zero
  /// where digits are suppressed), the picture's column for -2.
  std::vector<std::int16_t> columnPlace;
  char leadFill = 0;    // '*' or ' ': the fill of suppressed digits, if any
  int fillPlaces = 0;   // 10^-1 down: where all are zero, all is the fill
  int fillColumn = -1;  // shows the fill where no shown digit is other than zero
  /// A point first and then only a floating string (1 after V, 2 after
  /// '.'): its symbols hold the fraction's first places, one a column. Zero
  /// there is all spaces; else the first column shows the sign (the
  /// currency), but after '.' the point while 10^-1 holds a digit other
  /// than zero, and the others the digits, 10^-2 on after V, 10^-1 after
  /// '.'.
  int pointFloat = 0;
  int valuePlaces = 0;  // the item's places, 10^-1 down: zero when all are
  int asWritten = -1;   // the lead sign shown as written, its column
  char asWrittenChar = 0;
  int blankFrom = -1;                      // a fixed currency that shows a space once
  int blankTo = -1;                        // the digits reach it: its columns
  std::vector<std::uint16_t> fractionPad;  // B and grouping right of the point
  std::size_t fractionStop = 0;            // the first '9' right of the point
  std::size_t pointColumn = 0;             // the point's, as the cells have it
  bool lastSteps = false;                  // either of shownCurrency and fractionPad
  /// The lead sign shows as written where suppression stops here or
  /// right of here; the fixed currency symbol shows a space where it stops
  /// left of here. Read off the fields above.
  std::size_t asWrittenFrom = SIZE_MAX;
  std::size_t blankBelow = 0;
};

}  // namespace RV_COM6B::Cobol::detail
