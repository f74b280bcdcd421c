// SPDX-License-Identifier: MIT
// IsPlainNumber: whether a value is a number the routine edits as it reads.
#include <cstddef>
#include <string_view>

#include "RV_COM6B.h"

namespace RV_COM6B {

namespace {

bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

bool IsPlainNumber(std::string_view value) {
  std::size_t i = 0;
  const std::size_t size = value.size();
  const auto at = [&](char c) { return i < size && value[i] == c; };
  const auto takeSign = [&] {
    if (!at('-') && !at('+')) return false;
    ++i;
    return true;
  };
  const auto takeDigits = [&](std::size_t most) {
    std::size_t count = 0;
    for (; count < most && i < size && IsAsciiDigit(value[i]); ++i) ++count;
    return count;
  };

  while (at(' ')) ++i;
  bool signed_ = takeSign();
  if (at('\\')) {
    ++i;
    if (!signed_) signed_ = takeSign();
  }
  // The integer part: digits, or a group of one to three and then groups of
  // three, each after a ','.
  const std::size_t group = takeDigits(size);
  std::size_t digits = group;
  if (group > 0 && at(',')) {
    if (group > 3) return false;
    while (at(',')) {
      ++i;
      if (takeDigits(4) != 3) return false;
      digits += 3;
    }
  }
  if (at('.')) {
    ++i;
    const std::size_t fraction = takeDigits(size);
    if (fraction == 0) return false;
    digits += fraction;
  }
  if (digits == 0) return false;
  if (!signed_) takeSign();
  return i == size;
}

}  // namespace RV_COM6B
