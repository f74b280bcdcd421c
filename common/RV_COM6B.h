// RV_COM6B: shared routines of the RV library, free of any GUI dependency.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace RV_COM6B {

/// The pattern in force when a pattern is empty: nine '-' and one '9'.
inline constexpr std::string_view kDefaultPattern = "---------9";

/// Edits a value text after the manner of a COBOL numeric-edited picture and
/// returns a text exactly as wide as the pattern in force (kDefaultPattern
/// when the pattern is empty). Texts are code page 932 bytes, one byte a
/// character.
std::string NumEditStr(std::string_view value, std::string_view pattern);

/// An edit pattern analysed once, to edit many values with the same results
/// as NumEditStr.
class NumEditPattern {
 public:
  /// Analyses `pattern`; an empty pattern means kDefaultPattern.
  explicit NumEditPattern(std::string_view pattern);

  /// The edited text of `value`, as NumEditStr(value, pattern) gives it.
  std::string Edit(std::string_view value) const;
  /// Appends the edited text of `value` to `out`; allocates nothing when
  /// `out` has the capacity.
  void EditTo(std::string_view value, std::string& out) const;
  /// Width of every result: the pattern's length up to its first NUL.
  std::size_t Width() const;

 private:
  friend std::string NumEditStr(std::string_view value, std::string_view pattern);

  using Pos = std::ptrdiff_t;

  // What the pattern asks of every value.
  struct Layout {
    Pos width = 0;         // characters of the pattern in force
    Pos intWidth = 0;      // positions before the first point; all of them without one
    Pos maxIntDigits = 0;  // integer digits that fit: intWidth less every comma
    Pos blankLead = 0;     // leading run of 'Z', '-', '+' and ',': leading zeros blank there
    Pos blankTail = 0;     // trailing run of 'Z', '-', '+' after the point: trailing zeros blank
    bool zeroFill = true;  // only decimal digits before the point: unused positions show '0'
    char sign = ' ';       // the last '-', '+' or '\' of the pattern; ' ' for none
  };

  // Results up to this width are edited in a local buffer.
  static constexpr Pos kShortWidth = 32;

  // Inline, so that NumEditStr keeps the layout in registers; only
  // RV_COM6B.cpp uses it, and defines it there.
  static inline Layout Analyse(std::string_view pattern);
  // Writes the point and the fraction's padding of the result before any
  // digit is placed; the integer positions hold the fill already.
  static void FillFraction(const Layout& layout, char* out);
  static std::string Blank(const Layout& layout);
  static inline void Place(const Layout& layout, std::string_view pattern, std::string_view value,
                           char* out);

  Layout layout_;
  std::string pattern_;  // up to its first NUL
  std::string blank_;    // the result before any digit or sign is placed
};

}  // namespace RV_COM6B
