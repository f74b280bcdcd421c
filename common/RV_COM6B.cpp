#include "RV_COM6B.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

// How it works. A pattern is analysed once into a Layout and a blank result:
// the fill ('0' or spaces), the point, and the fraction's padding with its
// trailing zeros already blanked. Editing a value then copies the blank result,
// scans the value once, writes its digits over the blank, and fixes up the few
// places where a digit can change what the blank assumed: leading and trailing
// zeros that blank, the point that blanks with them, and the floating sign.

namespace RV_COM6B {
namespace {

using Pos = std::ptrdiff_t;

// What a byte means in a value.
enum class ValueByte : unsigned char { kDigit, kPlus, kMinus, kPoint, kDropped, kEnd };

constexpr std::array<ValueByte, 256> kValueBytes = [] {
  std::array<ValueByte, 256> table{};  // every other byte is a digit
  table['+'] = ValueByte::kPlus;
  table['-'] = ValueByte::kMinus;
  table['.'] = ValueByte::kPoint;
  table['\\'] = ValueByte::kDropped;
  table[','] = ValueByte::kDropped;
  table['\0'] = ValueByte::kEnd;
  return table;
}();

ValueByte Classify(char c) { return kValueBytes[static_cast<unsigned char>(c)]; }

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

constexpr std::array<unsigned char, 256> kPatternBytes = [] {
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

unsigned char Flags(char c) { return kPatternBytes[static_cast<unsigned char>(c)]; }

// Digits, letters and every byte from 0x80 up are significant for the
// floating sign, and so is the point of a result that fits; a space, '*' and
// ',' are not.
bool IsSignificant(char c) { return static_cast<unsigned char>(c) >= '0' || c == '.'; }

// A value seen once: its sign, and where its integer and fraction digits are.
// Digits are every byte but signs, points, ',' and '\'; they need not be
// adjacent ("1,2" has the digits 1 and 2).
struct Value {
  const char* intBegin;  // [intBegin, intEnd) holds the integer digits
  const char* intEnd;
  const char* fracBegin = nullptr;  // the fraction digits start here
  Pos intDigits = 0;
  Pos fracDigits = 0;
  bool intPacked = true;   // nothing but digits between intEnd - intDigits and intEnd
  bool fracPacked = true;  // nothing but fracDigits digits from fracBegin on
  bool negative = false;
};

constexpr char kZero[] = "0";

// The first byte from `p` on that is not a digit, or `end`.
const char* SkipDigits(const char* p, const char* const end) {
  while (p != end && Classify(*p) == ValueByte::kDigit) ++p;
  return p;
}

Value Split(std::string_view text) {
  const char* p = text.data();
  const char* const end = p + text.size();
  // Leading zeros and spaces go; an empty value is zero; a leading point gets
  // a zero in front of it, which is then the whole integer part.
  while (p != end && (*p == '0' || *p == ' ')) ++p;
  Value value{.intBegin = kZero, .intEnd = kZero + 1, .intDigits = 1};
  if (p == end) return value;

  // The last '+' or '-' anywhere gives the sign; a NUL ends the text.
  const char* const intBegin = p;
  const char* afterDropped = p;  // just after the last non-digit
  Pos dropped = 0;
  while ((p = SkipDigits(p, end)) != end) {
    const ValueByte kind = Classify(*p);
    if (kind == ValueByte::kPoint || kind == ValueByte::kEnd) break;
    if (kind != ValueByte::kDropped) value.negative = kind == ValueByte::kMinus;
    ++dropped;
    afterDropped = ++p;
  }
  const bool point = p != end && *p == '.';
  if (p != intBegin || !point) {
    value.intBegin = intBegin;
    value.intEnd = p;
    value.intDigits = (p - intBegin) - dropped;
    value.intPacked = p - afterDropped == value.intDigits;
  }
  if (!point) return value;

  value.fracBegin = ++p;
  dropped = 0;
  while ((p = SkipDigits(p, end)) != end) {
    const ValueByte kind = Classify(*p);
    if (kind == ValueByte::kEnd) break;
    if (kind == ValueByte::kPlus || kind == ValueByte::kMinus) {
      value.negative = kind == ValueByte::kMinus;
    }
    ++dropped;
    ++p;
  }
  value.fracDigits = (p - value.fracBegin) - dropped;
  value.fracPacked = dropped == 0;
  return value;
}

// Copies `count` bytes. The counts are small, so two fixed-size copies that
// may overlap do it without a loop or a call.
void CopySmall(const char* from, Pos count, char* to) {
  const auto copy = [&](auto chunk) {
    constexpr Pos size = sizeof chunk;
    std::memcpy(&chunk, from, size);
    std::memcpy(to, &chunk, size);
    std::memcpy(&chunk, from + count - size, size);
    std::memcpy(to + count - size, &chunk, size);
  };
  if (count > 16) {
    std::memcpy(to, from, static_cast<std::size_t>(count));
  } else if (count >= 8) {
    copy(std::uint64_t{});
  } else if (count >= 4) {
    copy(std::uint32_t{});
  } else if (count >= 2) {
    copy(std::uint16_t{});
  } else if (count == 1) {
    *to = *from;
  }
}

}  // namespace

inline NumEditPattern::Layout NumEditPattern::Analyse(std::string_view pattern) {
  // Each position is read once, by one of three short loops that gather the
  // flags of the positions; the sign is looked for only when the flags say
  // the pattern asks for one.
  const char* const text = pattern.data();
  const Pos size = static_cast<Pos>(pattern.size());
  unsigned char seen = 0;  // flags of any integer position
  Pos commas = 0;
  Pos p = 0;
  // The leading run of 'Z', '-', '+' and ',': no point or NUL among them.
  for (; p < size; ++p) {
    const unsigned char flags = Flags(text[p]);
    if (!(flags & kBlanksLead)) break;
    seen |= flags;
    commas += flags & kComma;
  }
  const Pos blankLead = p;
  // The other integer positions, up to the first point or NUL.
  for (; p < size; ++p) {
    const unsigned char flags = Flags(text[p]);
    if (flags & (kPatternPoint | kPatternEnd)) break;
    seen |= flags;
    commas += flags & kComma;
  }
  const Pos intWidth = p;
  const unsigned char intSeen = seen;

  // The point and the fraction positions: signs and commas count here too.
  Pos blankTail = 0;
  if (p < size && text[p] == '.') {
    for (++p; p < size; ++p) {
      const unsigned char flags = Flags(text[p]);
      if (flags & kPatternEnd) break;
      seen |= flags;
      commas += flags & kComma;
      blankTail = (flags & kBlanksZero) ? blankTail + 1 : 0;
    }
  }
  const Pos width = p;

  char sign = ' ';  // the last position asking for a sign
  if (seen & kSignAsking) {
    Pos q = width - 1;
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

void NumEditPattern::FillFraction(const Layout& layout, char* out) {
  const Pos width = layout.width;
  const Pos intWidth = layout.intWidth;
  if (intWidth == width) return;
  const Pos zerosEnd = width - layout.blankTail;
  out[intWidth] = '.';
  for (Pos r = intWidth + 1; r < zerosEnd; ++r) out[r] = '0';
  for (Pos r = std::max(zerosEnd, intWidth + 1); r < width; ++r) out[r] = ' ';
}

std::string NumEditPattern::Blank(const Layout& layout) {
  std::string blank(static_cast<std::size_t>(layout.width), layout.zeroFill ? '0' : ' ');
  FillFraction(layout, blank.data());
  return blank;
}

inline void NumEditPattern::Place(const Layout& layout, std::string_view pattern,
                                  std::string_view text, char* out) {
  // Stores through `out` may alias `layout`, so it is read once here.
  const Pos width = layout.width;
  const Pos intWidth = layout.intWidth;
  const Pos blankLead = layout.blankLead;
  const Pos blankTail = layout.blankTail;
  const bool zeroFill = layout.zeroFill;
  const char patternSign = layout.sign;
  const Value value = Split(text);

  // Integer digits right-aligned into the integer positions, with the
  // pattern's commas between them; a value that does not fit is all '*'
  // before the point.
  const bool overflow = value.intDigits > layout.maxIntDigits;
  Pos lead = intWidth;  // position of the most significant digit
  if (overflow) {
    std::fill(out, out + intWidth, '*');
  } else if (value.intDigits > 0) {
    if (value.intPacked) {
      // A position at a time, without a branch on the commas, whose places
      // change with the number of digits: each position takes a comma or
      // the next digit. A comma reads kCommaByte, never a byte past the digits.
      static constexpr char kCommaByte = ',';
      const char* from = value.intEnd;
      for (Pos left = value.intDigits; left > 0;) {
        --lead;
        const bool comma = pattern[lead] == ',';
        out[lead] = *(comma ? &kCommaByte : from - 1);
        from -= !comma;
        left -= !comma;
      }
    } else {
      const char* from = value.intEnd;
      for (Pos placed = 0; placed < value.intDigits; ++placed) {
        --lead;
        while (pattern[lead] == ',') out[lead--] = ',';
        do --from;
        while (Classify(*from) != ValueByte::kDigit);
        out[lead] = *from;
      }
    }
    // Leading zeros blank under 'Z', '-', '+' and ',' up to the first other
    // character; a comma between digits stops it.
    for (Pos q = lead; q < blankLead && (out[q] == '0' || out[q] == ' '); ++q) out[q] = ' ';
  }

  // Fraction digits after the point, truncated; the padding is in the blank.
  const Pos fracWidth = width - intWidth - 1;  // positions after the point
  if (fracWidth > 0) {
    const Pos placed = std::min(value.fracDigits, fracWidth);
    char* const frac = out + intWidth + 1;
    if (value.fracPacked) {
      CopySmall(value.fracBegin, placed, frac);
    } else {
      const char* from = value.fracBegin;
      for (Pos r = 0; r < placed; ++r) {
        while (Classify(*from) != ValueByte::kDigit) ++from;
        frac[r] = *from++;
      }
    }
    // When the padding blanked to its left end, trailing zero digits blank
    // too, and the point with them when every position after it did.
    if (blankTail > 0 && placed >= fracWidth - blankTail) {
      Pos r = intWidth + placed;
      for (; r >= width - blankTail && out[r] == '0'; --r) out[r] = ' ';
      if (r == intWidth) out[intWidth] = ' ';
    }
  }

  // The sign floats to the left of the first significant character. Before
  // the most significant digit a result that fits holds only blanks, unless
  // it is zero-filled; one that overflowed holds only '*' before its
  // fraction digits, and its point is not significant. With no integer
  // positions there is no '*' to show: the point stays significant.
  if (patternSign != ' ') {
    const char sign = value.negative ? '-' : patternSign == '-' ? ' ' : patternSign;
    Pos q = overflow && intWidth > 0 ? intWidth + 1 : zeroFill ? 0 : lead;
    while (q < width && !IsSignificant(out[q])) ++q;
    if (q < width) {
      if (q > 0) {
        out[q - 1] = sign;
      } else if (sign != ' ') {
        std::fill(out, out + width, '*');  // no room for the sign
      }
    }
  }
}

std::string NumEditStr(std::string_view value, std::string_view pattern) {
  if (pattern.empty()) pattern = kDefaultPattern;
  const NumEditPattern::Layout layout = NumEditPattern::Analyse(pattern);
  if (layout.width > NumEditPattern::kShortWidth) {
    std::string out = NumEditPattern::Blank(layout);
    NumEditPattern::Place(layout, pattern, value, out.data());
    return out;
  }
  // A short result is edited on the stack and then built once.
  char out[NumEditPattern::kShortWidth];
  std::memset(out, layout.zeroFill ? '0' : ' ', sizeof out);
  NumEditPattern::FillFraction(layout, out);
  NumEditPattern::Place(layout, pattern, value, out);
  return std::string(out, static_cast<std::size_t>(layout.width));
}

NumEditPattern::NumEditPattern(std::string_view pattern)
    : layout_(Analyse(pattern.empty() ? kDefaultPattern : pattern)),
      pattern_(pattern.empty() ? kDefaultPattern
                               : pattern.substr(0, static_cast<std::size_t>(layout_.width))),
      blank_(Blank(layout_)) {}

std::string NumEditPattern::Edit(std::string_view value) const {
  std::string out(blank_);
  Place(layout_, pattern_, value, out.data());
  return out;
}

void NumEditPattern::EditTo(std::string_view value, std::string& out) const {
  const std::size_t start = out.size();
  out += blank_;
  Place(layout_, pattern_, value, out.data() + start);
}

std::size_t NumEditPattern::Width() const { return blank_.size(); }

}  // namespace RV_COM6B
