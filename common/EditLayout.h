// SPDX-License-Identifier: MIT
// What a pattern asks of every value, read once: shared by the edit and the
// pattern lint, so that the lint judges the pattern as the edit reads it.
// Not installed.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "RV_COM6B.h"

namespace RV_COM6B::detail {

// What a byte means in a pattern, as flags.
enum PatternByte : unsigned char {
  kComma = 1,
  kBlanksLead = 2,   // 'Z', '-', '+' and ',': leading zeros blank under it
  kBlanksZero = 4,   // 'Z', '-', '+': zeros blank under it
  kSignAsking = 8,   // '-', '+', '\': asks for a floating sign
  kNotDecimal = 16,  // clears the zero fill before the point
  kPatternPoint = 32,
  kPatternEnd = 64,
};

inline constexpr std::array<unsigned char, 256> kPatternBytes = [] {
  std::array<unsigned char, 256> table{};
  table.fill(kNotDecimal);
  for (char c = '0'; c <= '9'; ++c) table[static_cast<unsigned char>(c)] = 0;
  for (char c : {'Z', '-', '+'}) table[static_cast<unsigned char>(c)] |= kBlanksZero | kBlanksLead;
  for (char c : {'-', '+', '\\'}) table[static_cast<unsigned char>(c)] |= kSignAsking;
  table[','] |= kComma | kBlanksLead;
  table['.'] |= kPatternPoint;
  table['\0'] = kPatternEnd;
  return table;
}();

inline unsigned char Flags(char c) { return kPatternBytes[static_cast<unsigned char>(c)]; }

// Inline, so that NumEditStr keeps the layout in registers: a call costs it
// instructions in every edit (bench/README.md, "Inlining").
inline Layout Analyse(std::string_view pattern) {
  // Each position is read once, by one of three short loops that gather the
  // flags of the positions; the sign is looked for only when the flags say
  // the pattern asks for one.
  const char* const text = pattern.data();
  const std::ptrdiff_t size = static_cast<std::ptrdiff_t>(pattern.size());
  unsigned char seen = 0;  // flags of every position read so far
  std::ptrdiff_t commas = 0;
  std::ptrdiff_t p = 0;
  // The leading run of 'Z', '-', '+' and ',': no point or NUL among them.
  for (; p < size; ++p) {
    const unsigned char flags = Flags(text[p]);
    if (!(flags & kBlanksLead)) break;
    seen |= flags;
    commas += flags & kComma;
  }
  const std::ptrdiff_t blankLead = p;
  // The other integer positions, up to the first point or NUL.
  for (; p < size; ++p) {
    const unsigned char flags = Flags(text[p]);
    if (flags & (kPatternPoint | kPatternEnd)) break;
    seen |= flags;
    commas += flags & kComma;
  }
  const std::ptrdiff_t intWidth = p;
  const unsigned char intSeen = seen;

  // The point and the fraction positions: signs and commas count here too.
  std::ptrdiff_t blankTail = 0;
  if (p < size && text[p] == '.') {
    for (++p; p < size; ++p) {
      const unsigned char flags = Flags(text[p]);
      if (flags & kPatternEnd) break;
      seen |= flags;
      commas += flags & kComma;
      blankTail = (flags & kBlanksZero) ? blankTail + 1 : 0;
    }
  }
  const std::ptrdiff_t width = p;

  char sign = ' ';  // the last position asking for a sign
  if (seen & kSignAsking) {
    std::ptrdiff_t q = width - 1;
    while (!(Flags(text[q]) & kSignAsking)) --q;
    sign = text[q];
  }
  return Layout{.width = width,
                .intWidth = intWidth,
                .maxIntDigits = intWidth - commas,
                .blankLead = blankLead,
                .blankTail = blankTail,
                .zeroFill = !(intSeen & kNotDecimal),
                .sign = sign};
}

}  // namespace RV_COM6B::detail
