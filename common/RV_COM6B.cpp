#include "RV_COM6B.h"

#include <algorithm>
#include <cstddef>

namespace RV_COM6B {
namespace {

using Pos = std::ptrdiff_t;

// Every character of the value is a digit except signs, the point and the
// separators ',' and '\' (the currency sign).
constexpr bool IsValueDigit(char c) {
  return c != '+' && c != '-' && c != '\\' && c != ',' && c != '.';
}

// Pattern characters under which a zero is suppressed to a space.
constexpr bool IsZeroSuppressing(char c) { return c == 'Z' || c == '-' || c == '+'; }

constexpr bool IsDecimalDigit(char c) { return c >= '0' && c <= '9'; }

// Digits, letters and every byte from 0x80 up are significant for the
// floating sign; a space, '*', ',' and '.' are not.
constexpr bool IsAtOrAboveZero(char c) { return static_cast<unsigned char>(c) >= '0'; }

}  // namespace

std::string NumEditStr(std::string_view value, std::string_view pattern) {
  // Leading zeros and spaces go; an empty value is zero; a leading point gets
  // a zero in front of it, which is then the whole integer part.
  std::size_t start = 0;
  while (start < value.size() && (value[start] == '0' || value[start] == ' ')) ++start;
  value.remove_prefix(start);
  if (value.empty()) value = "0";
  if (pattern.empty()) pattern = kDefaultPattern;
  const bool zeroBeforePoint = value.front() == '.';

  // The value, up to a NUL: integer digits before its first point, fraction
  // digits after it, and the last '+' or '-' anywhere as its sign.
  std::size_t valuePoint = value.size();
  bool negative = false;
  Pos intDigits = 0;
  std::size_t i = 0;
  for (; i < value.size() && value[i] != '\0'; ++i) {
    switch (value[i]) {
      case '+': negative = false; break;
      case '-': negative = true; break;
      case '.': valuePoint = std::min(valuePoint, i); break;
      case '\\':
      case ',': break;
      default: intDigits += i < valuePoint; break;
    }
  }
  value = value.substr(0, i);
  if (zeroBeforePoint) intDigits = 1;
  const std::string_view intPart =
      zeroBeforePoint ? std::string_view("0") : value.substr(0, valuePoint);
  const std::string_view fracPart = value.substr(std::min(valuePoint + 1, value.size()));

  // The pattern: integer positions before its first point, the point and
  // fraction positions from there; the last '+', '-' or '\' asks for a
  // floating sign; every comma takes room from the integer digits. Only the
  // integer positions decide whether the output is zero-filled.
  const char* const pat = pattern.data();
  const Pos patternSize = static_cast<Pos>(pattern.size());
  Pos width = 0;
  Pos intWidth = -1;  // until the first point
  bool allDigits = true;
  char patternSign = ' ';
  Pos commas = 0;
  for (; width < patternSize && pat[width] != '\0'; ++width) {
    const char c = pat[width];
    if (c == '.' && intWidth < 0) intWidth = width;
    if (intWidth < 0) allDigits &= IsDecimalDigit(c);
    if (c == '+' || c == '-' || c == '\\') patternSign = c;
    commas += c == ',';
  }
  if (intWidth < 0) intWidth = width;
  pattern = pattern.substr(0, static_cast<std::size_t>(width));
  const Pos fracWidth = width - intWidth;  // the point included

  std::string out(static_cast<std::size_t>(width), allDigits ? '0' : ' ');
  char* const o = out.data();  // a char store may alias the string's own fields

  // Integer digits right-aligned into the integer positions, with the
  // pattern's commas between them. Digits that find no position are left
  // for the overflow check.
  std::size_t nextInt = intPart.size();
  for (Pos p = intWidth - 1; p >= 0; --p) {
    while (nextInt > 0 && !IsValueDigit(intPart[nextInt - 1])) --nextInt;
    if (nextInt == 0) break;
    o[p] = pattern[p] == ',' ? ',' : intPart[--nextInt];
  }

  // Leading zeros and commas are blanked under suppressing positions.
  if (!allDigits) {
    for (Pos q = 0; q < width && (o[q] == '0' || o[q] == ' ') &&
                    (IsZeroSuppressing(pattern[q]) || pattern[q] == ',');
         ++q) {
      o[q] = ' ';
    }
  }

  const bool overflow = intDigits > intWidth - commas;
  if (overflow) std::fill(o, o + width, '*');

  // The point and the fraction are written even over an overflow.
  if (fracWidth > 0) o[intWidth] = '.';
  if (fracWidth > 1) {
    std::size_t nextFrac = 0;
    for (Pos r = intWidth + 1; r < width; ++r) {
      while (nextFrac < fracPart.size() && !IsValueDigit(fracPart[nextFrac])) ++nextFrac;
      o[r] = nextFrac < fracPart.size() ? fracPart[nextFrac++] : '0';
    }
    // Truncated, never rounded; trailing zeros blank under suppressing
    // positions, and the point with them when all of them go.
    Pos r = width - 1;
    for (; r > intWidth && o[r] == '0' && IsZeroSuppressing(pattern[r]); --r) o[r] = ' ';
    if (r == intWidth) o[intWidth] = ' ';
  }

  // The sign floats to the left of the first significant character. The
  // point of a result that fits is significant, so a sign never hides it.
  if (patternSign != ' ') {
    const char sign = negative ? '-' : patternSign == '\\' ? '\\' : patternSign == '+' ? '+' : ' ';
    const auto first = std::find_if(
        o, o + width, [overflow](char c) { return IsAtOrAboveZero(c) || (c == '.' && !overflow); });
    if (first != o + width) {
      if (first != o) {
        first[-1] = sign;
      } else if (sign != ' ') {
        std::fill(o, o + width, '*');  // no room for the sign
      }
    }
  }
  return out;
}

NumEditPattern::NumEditPattern(std::string_view pattern)
    : pattern_(pattern.empty() ? kDefaultPattern : pattern.substr(0, pattern.find('\0'))) {}

std::string NumEditPattern::Edit(std::string_view value) const {
  return NumEditStr(value, pattern_);
}

void NumEditPattern::EditTo(std::string_view value, std::string& out) const {
  out += NumEditStr(value, pattern_);
}

std::size_t NumEditPattern::Width() const { return pattern_.size(); }

}  // namespace RV_COM6B
