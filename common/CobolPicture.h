// SPDX-License-Identifier: MIT
// COBOL's own numeric editing: a MOVE of a number into a numeric-edited
// PICTURE, by the language's rules, beside the routine's NumEditStr.
//
// Texts are code page 932 bytes, as elsewhere in the library; the Utf8
// entries convert as NumEditStrUtf8 does. The currency symbol of a picture
// is '$' or byte 0x5C ('\', shown as '¥'), and the result shows the one the
// picture used; or the one a program names with CURRENCY SIGN IS.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "NumEditUtf8.h"
#include "PatternProbe.h"
#include "RV_COM6B.h"

namespace RV_COM6B::Cobol {

/// Whose editing: the language's rules, or what a compiler's MOVE prints,
/// its departures from the language included (docs/cobol.md). The values
/// are the C interface's RVNUMEDIT_DIALECT_ ones.
enum class Dialect : std::uint8_t {
  kStandard = 0,
  kGnuCobol31 = 1,
};

/// What a COBOL program says outside the PICTURE that changes the edit.
struct Options {
  /// SPECIAL-NAMES. DECIMAL-POINT IS COMMA: ',' is the picture's decimal
  /// point and '.' its grouping symbol, in the picture and in the result.
  /// The value keeps the plain number's '.' as its point.
  bool decimalComma = false;
  /// The item's BLANK WHEN ZERO: a value of zero edits to spaces.
  bool blankWhenZero = false;
  /// SPECIAL-NAMES. CURRENCY SIGN IS: the currency string that the result
  /// shows for the currency symbol, code page 932 bytes; empty for none, and
  /// then '$' and '\' are the currency symbols, each showing itself. Given,
  /// it is the only currency symbol's text, as wide in the result as it is.
  std::string currencySign = {};
  /// ... WITH PICTURE SYMBOL: the character that stands for the currency
  /// string in the picture, the 2002 form, which lets the string be longer
  /// than one character; 0 without it, when currencySign is one character
  /// and its own symbol. Unlike the other symbols it is case-sensitive.
  char pictureSymbol = 0;
  /// Whose editing the picture follows.
  Dialect dialect = Dialect::kStandard;
  bool operator==(const Options&) const = default;
};

/// Why `options` are refused by the language's rules for CURRENCY SIGN IS
/// (a symbol that is a digit, a space or a picture symbol of its own; a
/// string with a digit, a sign, a comma or a period under PICTURE SYMBOL, or
/// longer than one character without it), as one line of ASCII such as
/// "CURRENCY SIGN: 'Z' cannot be the currency symbol: ..."; std::nullopt
/// when the language takes them. Every picture compiled with refused
/// options is refused with this line.
std::optional<std::string> CheckOptions(const Options& options);

/// Whether the language lets `c` be a program's currency symbol (byte
/// 0x5C and the half-width katakana included).
bool IsCurrencySymbolAllowed(char c);

/// The longest currency string, in bytes.
inline constexpr std::size_t kMaxCurrencySign = 255;

/// Why a picture was refused, as a compiler says it.
struct PictureProblem {
  std::size_t column = 0;  // 1-based byte column of the symbol at fault; 0: the options
  std::string rule;        // one line of ASCII: the language's rule it breaks
  /// Whether `rule` ends with "(... CURRENCY SIGN IS names another)", for a
  /// character that could be a program's currency symbol.
  bool currencyHint = false;
  /// Names the option that gives CURRENCY SIGN IS in the interface at hand
  /// ("numedit --currency-sign"), at the end of the hint; nothing without one.
  void NameCurrencyOption(std::string_view option);
  /// "PICTURE: column 5: …"; the rule alone for options refused (column 0).
  std::string Message() const;
};

/// Thrown by the Picture constructor for a picture the language refuses.
class PictureError : public std::invalid_argument {
 public:
  explicit PictureError(PictureProblem problem);
  const PictureProblem& Problem() const { return problem_; }

 private:
  PictureProblem problem_;
};

/// Thrown by Picture::Edit for a value that is not a plain number.
class ValueError : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

/// The one-line message for a value that is not a plain number:
/// "VALUE: «…» is not a number …", in UTF-8.
std::string NotANumberMessage(std::string_view value);

/// The outcome of a one-shot edit of code page 932 texts (Edit); an edit of
/// UTF-8 texts gives a Utf8Edit.
struct Cp932Edit {
  /// The result in code page 932 bytes, as wide as the picture.
  std::string text;
  /// Empty on success; else one line in UTF-8: a PictureProblem's message or
  /// NotANumberMessage.
  std::string error;
  /// What the edit did to the value (all false after an error).
  EditStatus status;
  bool ok() const { return error.empty(); }
};

namespace detail {
/// One step of an edit: what the picture puts in one column.
struct Cell {
  std::uint8_t op;   // Op in CobolPicture.cpp
  char ch;           // the character it shows, where it has one
  std::int16_t exp;  // a digit position's place among the kept digits, highest first
};
struct DialectEdit;  // CobolDialect.h

/// A picture's dialect edit, or none: owned, and copied with the picture
/// (a shared pointer would draw the C++ library's type information into the
/// WebAssembly module). Its members are defined where DialectEdit is whole.
class DialectEditBox {
 public:
  DialectEditBox() noexcept;
  explicit DialectEditBox(std::unique_ptr<const DialectEdit> edit) noexcept;
  DialectEditBox(const DialectEditBox& other);
  DialectEditBox(DialectEditBox&& other) noexcept;
  DialectEditBox& operator=(const DialectEditBox& other);
  DialectEditBox& operator=(DialectEditBox&& other) noexcept;
  ~DialectEditBox();

  explicit operator bool() const noexcept { return edit_ != nullptr; }
  const DialectEdit& operator*() const noexcept { return *edit_; }

 private:
  std::unique_ptr<const DialectEdit> edit_;
};
}  // namespace detail

/// A numeric-edited picture compiled once, to edit many values. Copyable;
/// editing changes nothing, so threads may share one.
class Picture {
 public:
  /// Compiles `picture`; throws PictureError when the language refuses it.
  explicit Picture(std::string_view picture, const Options& options = {});
  /// The compiled picture, or std::nullopt with the reason in `problem`.
  static std::optional<Picture> Compile(std::string_view picture, const Options& options,
                                        PictureProblem& problem);

  /// The edited text of `value`; throws ValueError when `value` is not a
  /// plain number (IsPlainNumber).
  std::string Edit(std::string_view value) const;
  /// The same, and sets `status` to what the edit did.
  std::string Edit(std::string_view value, EditStatus& status) const;
  /// Appends the edited text of `value` to `out` and sets `status`; false,
  /// with `out` and `status` untouched, when `value` is not a plain number.
  /// Allocates nothing when `out` has the capacity.
  bool EditTo(std::string_view value, std::string& out, EditStatus& status) const;
  bool EditTo(std::string_view value, std::string& out) const;
  /// Writes the edited text over the Width() bytes at `out`, which must have
  /// room for them; false, writing nothing, when `value` is not a plain
  /// number. `out` may overlap `value`. Allocates nothing (but a copy of a
  /// value that overlaps `out`).
  bool EditTo(std::string_view value, char* out, EditStatus& status) const;
  bool EditTo(std::string_view value, char* out) const;
  /// Writes over the Width() bytes at `out` what EditTo writes for the
  /// plain number of `integer` digits (as a plain number has them: '0' to
  /// '9', grouping commas in threes; may be empty) and `fraction` digits,
  /// below zero when `negative`: a number with no text to read, such as a
  /// sending item's value (CobolSending.h). `out` must not overlap them.
  void EditDigits(std::string_view integer, std::string_view fraction, bool negative, char* out,
                  EditStatus& status) const;

  /// Columns of every result.
  std::size_t Width() const { return cells_.size(); }
  /// The options it was compiled with.
  const Options& GetOptions() const { return options_; }
  /// The currency string that the picture shows (its own symbol, '$' or
  /// '\', without CURRENCY SIGN IS); empty when it has no currency symbol.
  std::string_view Currency() const { return currency_; }
  /// Digit positions before and after the decimal point (P counts as a
  /// digit position of the value, not of the result).
  int IntegerDigits() const { return maxExp_ + 1; }
  int FractionDigits() const { return -minExp_; }

 private:
  Picture() = default;
  friend struct PictureCompiler;
  template <bool kDialect>
  void EditParts(std::string_view integer, std::string_view fraction, bool negative, char* out,
                 EditStatus& status) const;
  void EditDialect(std::string_view integer, std::string_view fraction, bool negative, char* out,
                   std::size_t first) const;
  void EditDigitColumns(std::string_view integer, std::string_view fraction, bool negative,
                        char* out) const;
  bool ShowZero(char* out) const;

  std::vector<detail::Cell> cells_;
  Options options_;
  // The edit, read off the cells once: the result of a value of all zeros
  // with nothing suppressed; the column of each kept digit place; the
  // columns a negative value changes; where suppression starts, and for each
  // place of the first digit other than '0' where it stops.
  std::string image_;
  std::vector<std::uint16_t> placeColumn_;
  std::vector<std::uint16_t> stopColumn_;
  std::vector<detail::Cell> signCells_;  // `exp` holds the column
  int suppressFrom_ = -1;
  int maxExp_ = 0;            // highest power of ten the picture keeps
  int minExp_ = 0;            // lowest
  char floatSymbol_ = 0;      // '+', '-', '$' (the currency string); 0 for none
  std::string currency_;      // the currency string shown
  char fill_ = ' ';           // what a suppressed position shows: ' ' or '*'
  bool suppressed_ = false;   // has Z, '*' or a floating string
  bool zeroIsBlank_ = false;  // a value of zero edits to spaces
  bool zeroIsStars_ = false;  // ... to '*' but for the decimal point
  // A dialect's departures from the language; none under the language's rules.
  detail::DialectEditBox dialect_;
};

/// One-shot edit of code page 932 texts: `error` holds a PictureProblem's
/// message or NotANumberMessage, else `text` the result.
Cp932Edit Edit(std::string_view value, std::string_view picture, const Options& options = {});

/// Lints a picture by the language's rules: the problem, or std::nullopt.
std::optional<PictureProblem> CheckPicture(std::string_view picture, const Options& options = {});

/// A picture at its limits (numedit --probe --cobol): the edits of 0, 1,
/// -1, the smallest fraction, the largest value that fits and the first that
/// overflows (and the negative ones), and its digit positions.
struct PictureLimits {
  std::size_t width = 0;
  std::size_t integerDigits = 0;   // integer digit positions shown
  std::size_t fractionDigits = 0;  // fraction digit positions shown
  std::size_t scaling = 0;         // positions of P, which scale the value
  std::vector<ProbeRow> rows;      // values in ASCII, results in code page 932
};
PictureLimits ProbePicture(const Picture& picture);

/// A picture given in UTF-8 ('¥' and '\' both the currency byte 0x5C),
/// compiled once, to edit UTF-8 values with the same results as EditUtf8.
class PictureUtf8 {
 public:
  /// The compiled picture, or std::nullopt with "PICTURE: …" in `error`; a
  /// column in it counts characters of the UTF-8 text.
  static std::optional<PictureUtf8> Compile(std::string_view picture, const Options& options,
                                            std::string& error);
  /// The edit of `value`; its text in UTF-8 ('¥' for byte 0x5C).
  Utf8Edit Edit(std::string_view value) const;
  std::size_t Width() const { return raw_.Width(); }
  const Picture& Raw() const { return raw_; }

 private:
  explicit PictureUtf8(Picture raw) : raw_(std::move(raw)) {}
  Picture raw_;
};

/// One-shot edit of UTF-8 texts.
Utf8Edit EditUtf8(std::string_view value, std::string_view picture, const Options& options = {});

}  // namespace RV_COM6B::Cobol
