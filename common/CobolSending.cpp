// SPDX-License-Identifier: MIT
// COBOL's sending items: the description read by the language's rules for a
// numeric item, its stored bytes decoded, a number moved into it.
#include "CobolSending.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "ColdPath.h"
#include "Cp932Bytes.h"
#include "PlainNumber.h"

namespace RV_COM6B::Cobol {

RV_COLD std::string SendingProblem::Message() const {
  return "SENDING: column " + std::to_string(column) + ": " + rule;
}

SendingError::SendingError(SendingProblem problem)
    : std::invalid_argument(problem.Message()), problem_(std::move(problem)) {}

namespace {

// A word of the description and its 1-based column.
struct Word {
  std::string_view text;
  std::size_t column;
};

bool Is(std::string_view word, std::string_view upper) {
  return word.size() == upper.size() &&
         std::equal(word.begin(), word.end(), upper.begin(), [](char a, char b) {
           return (a >= 'a' && a <= 'z' ? static_cast<char>(a - 'a' + 'A') : a) == b;
         });
}

RV_COLD std::string Quote(char c) {
  const auto byte = static_cast<unsigned char>(c);
  if (byte > 0x20 && byte < 0x7F) return std::string("'") + c + "'";
  return "byte 0x" + Cp932::detail::Hex(byte, 2);
}

// A word of the description between quotes, for a message.
RV_COLD std::string Quoted(std::string_view word) {
  std::string text(1, '\'');
  text += word;
  text += '\'';
  return text;
}

// The USAGE words of a numeric item that this library reads.
struct UsageWord {
  std::string_view word;
  Usage usage;
};
constexpr UsageWord kUsages[] = {
    {"DISPLAY", Usage::kDisplay},        {"PACKED-DECIMAL", Usage::kPacked},
    {"COMP-3", Usage::kPacked},          {"COMPUTATIONAL-3", Usage::kPacked},
    {"BINARY", Usage::kBinary},          {"COMP", Usage::kBinary},
    {"COMPUTATIONAL", Usage::kBinary},   {"COMP-4", Usage::kBinary},
    {"COMPUTATIONAL-4", Usage::kBinary}, {"COMP-5", Usage::kNative},
    {"COMPUTATIONAL-5", Usage::kNative},
};

RV_COLD std::optional<Usage> UsageOf(std::string_view word) {
  for (const UsageWord& u : kUsages) {
    if (Is(word, u.word)) return u.usage;
  }
  return std::nullopt;
}

std::string_view UsageName(Usage usage) {
  switch (usage) {
    case Usage::kDisplay: return "DISPLAY";
    case Usage::kPacked: return "PACKED-DECIMAL";
    case Usage::kBinary: return "BINARY";
    case Usage::kNative: return "COMP-5";
  }
  return "";
}

}  // namespace

struct SendingParser {
  std::string_view text;
  SendingProblem problem;

  bool Fail(std::size_t column, std::string rule) {
    problem = {column, std::move(rule)};
    return false;
  }

  // The numeric PICTURE `word`: 9, S, V, P and repeat counts.
  RV_COLD bool Picture(const Word& word, SendingItem& item) {
    struct Sym {
      char kind;
      std::size_t column;
    };
    std::vector<Sym> syms;
    const std::string_view p = word.text;
    for (std::size_t i = 0; i < p.size(); ++i) {
      const std::size_t column = word.column + i;
      const char c = p[i];
      const char upper = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
      if (c == '(') {
        if (syms.empty() || (i > 0 && p[i - 1] == ')')) {
          return Fail(column, "a repeat count must follow a picture symbol");
        }
        std::size_t j = i + 1;
        std::size_t count = 0;
        while (j < p.size() && p[j] >= '0' && p[j] <= '9') {
          count = std::min<std::size_t>(count * 10 + static_cast<std::size_t>(p[j] - '0'), 1000);
          ++j;
        }
        if (j == i + 1) return Fail(column, "a repeat count needs a number in its parentheses");
        if (j == p.size() || p[j] != ')') return Fail(column, "a repeat count needs its ')'");
        if (count == 0) return Fail(column, "a repeat count must be at least 1");
        const Sym last = syms.back();
        if ((last.kind == 'S' || last.kind == 'V') && count > 1) {
          return Fail(column, Quote(last.kind) + " may appear only once in a PICTURE");
        }
        if (syms.size() + count - 1 > 1000) {
          return Fail(column, "more than " + std::to_string(kMaxSendingDigits) +
                                  " digit positions ('9' and 'P')");
        }
        syms.insert(syms.end(), count - 1, last);
        i = j;
        continue;
      }
      if (c == ')') return Fail(column, "')' without its '('");
      if (upper != '9' && upper != 'S' && upper != 'V' && upper != 'P') {
        return Fail(column, Quote(c) +
                                " is not a symbol of a numeric PICTURE: a sending item's "
                                "PICTURE holds only '9', 'S', 'V' and 'P'");
      }
      syms.push_back({upper, column});
    }
    if (syms.empty()) return Fail(word.column, "the PICTURE is empty");

    const std::size_t n = syms.size();
    std::size_t point = n, firstNine = n, lastNine = n;
    int nines = 0, ps = 0;
    for (std::size_t i = 0; i < n; ++i) {
      const Sym& s = syms[i];
      switch (s.kind) {
        case 'S':
          if (i != 0) {
            return Fail(s.column, syms[0].kind == 'S' ? "'S' may appear only once in a PICTURE"
                                                      : "'S' must be the leftmost symbol");
          }
          break;
        case 'V':
          if (point != n) return Fail(s.column, "'V' may appear only once in a PICTURE");
          point = i;
          break;
        case '9':
          if (firstNine == n) firstNine = i;
          lastNine = i;
          ++nines;
          break;
        default: ++ps; break;
      }
    }
    if (nines == 0) return Fail(syms[0].column, "the PICTURE has no '9': no digit is stored");
    if (nines + ps > kMaxSendingDigits) {
      return Fail(syms[n - 1].column, std::to_string(nines + ps) +
                                          " digit positions ('9' and 'P'), more than " +
                                          std::to_string(kMaxSendingDigits));
    }
    // P: one string at one end of the digit positions; the point left of a
    // leading string, right of a trailing one.
    int scale = 0;
    if (ps > 0) {
      std::size_t firstP = n, lastP = 0;
      for (std::size_t i = 0; i < n; ++i) {
        if (syms[i].kind != 'P') continue;
        firstP = std::min(firstP, i);
        lastP = i;
      }
      if (lastP < firstNine) {
        for (std::size_t i = firstP; i <= lastP; ++i) {
          if (syms[i].kind != 'P') {
            return Fail(syms[i].column, "'P' must form one string at one end of the digits");
          }
        }
        if (point != n && point > firstP) {
          return Fail(syms[point].column, "the point 'V' must come before a leading 'P'");
        }
        scale = -(ps + nines);
      } else if (firstP > lastNine) {
        for (std::size_t i = firstP; i <= lastP; ++i) {
          if (syms[i].kind != 'P') {
            return Fail(syms[i].column, "'P' must form one string at one end of the digits");
          }
        }
        if (point != n && point < firstP) {
          return Fail(syms[firstP].column,
                      "a trailing 'P' after the point 'V': 'P' scales the integer digits");
        }
        scale = ps;
      } else {
        std::size_t at = firstP;
        while (at < n && !(syms[at].kind == 'P' && at > firstNine && at < lastNine)) ++at;
        if (at == n) at = lastP;
        return Fail(syms[at].column, "'P' between digit positions, or at both ends of them");
      }
    } else if (point != n) {
      scale =
          -static_cast<int>(std::count_if(syms.begin() + static_cast<std::ptrdiff_t>(point),
                                          syms.end(), [](const Sym& s) { return s.kind == '9'; }));
    }
    item.picture_ = std::string(word.text);
    item.signed_ = syms[0].kind == 'S';
    item.digits_ = static_cast<std::uint8_t>(nines);
    item.scaling_ = static_cast<std::uint8_t>(ps);
    item.scale_ = static_cast<std::int16_t>(scale);
    return true;
  }

  RV_COLD bool Parse(SendingItem& item) {
    std::vector<Word> words;
    for (std::size_t i = 0; i < text.size();) {
      if (text[i] == ' ' || text[i] == '\t') {
        ++i;
        continue;
      }
      std::size_t j = i;
      while (j < text.size() && text[j] != ' ' && text[j] != '\t') ++j;
      words.push_back({text.substr(i, j - i), i + 1});
      i = j;
    }
    // A final period ends the entry, as in a program.
    if (!words.empty() && words.back().text.back() == '.') {
      words.back().text.remove_suffix(1);
      if (words.back().text.empty()) words.pop_back();
    }
    if (words.empty()) return Fail(1, "the description is empty: give the item's PICTURE");
    std::size_t k = 0;
    if (Is(words[0].text, "PIC") || Is(words[0].text, "PICTURE")) {
      ++k;
      if (k < words.size() && Is(words[k].text, "IS")) ++k;
      if (k == words.size()) {
        return Fail(words[k - 1].column + words[k - 1].text.size(),
                    "PICTURE needs its character string");
      }
    }
    if (!Picture(words[k], item)) return false;
    ++k;
    std::optional<Word> usageAt, signAt;
    for (; k < words.size(); ++k) {
      Word word = words[k];
      const auto next = [&](std::string_view what) -> std::optional<Word> {
        if (k + 1 < words.size() && Is(words[k + 1].text, "IS")) ++k;
        if (k + 1 == words.size()) {
          Fail(words[k].column + words[k].text.size(), std::string(what));
          return std::nullopt;
        }
        return words[++k];
      };
      if (Is(word.text, "USAGE")) {
        const Word at = word;
        const std::optional<Word> got = next("USAGE needs its usage, such as PACKED-DECIMAL");
        if (!got) return false;
        word = *got;
        if (!UsageOf(word.text)) {
          return Fail(word.column, Quoted(word.text) +
                                       " is no USAGE of a numeric item read here (DISPLAY, "
                                       "PACKED-DECIMAL or COMP-3, BINARY, COMP or COMP-4, COMP-5)");
        }
        word.column = at.column;
      }
      if (const std::optional<Usage> usage = UsageOf(word.text)) {
        if (usageAt) return Fail(word.column, "a second USAGE clause");
        usageAt = word;
        item.usage_ = *usage;
        continue;
      }
      if (Is(word.text, "SIGN")) {
        const Word at = word;
        const std::optional<Word> got = next("SIGN needs LEADING or TRAILING");
        if (!got) return false;
        word = *got;
        if (!Is(word.text, "LEADING") && !Is(word.text, "TRAILING")) {
          return Fail(word.column, "SIGN IS is followed by LEADING or TRAILING");
        }
        word.column = at.column;
      }
      if (Is(word.text, "LEADING") || Is(word.text, "TRAILING")) {
        if (signAt) return Fail(word.column, "a second SIGN clause");
        signAt = word;
        item.leading_ = Is(words[k].text, "LEADING");
        if (k + 1 < words.size() && Is(words[k + 1].text, "SEPARATE")) {
          item.separate_ = true;
          ++k;
          if (k + 1 < words.size() && Is(words[k + 1].text, "CHARACTER")) ++k;
        }
        continue;
      }
      if (Is(word.text, "SEPARATE")) {
        return Fail(word.column, "SEPARATE follows SIGN LEADING or SIGN TRAILING");
      }
      return Fail(word.column,
                  Quoted(word.text) +
                      " is neither a USAGE (DISPLAY, PACKED-DECIMAL, COMP-3, BINARY, COMP, "
                      "COMP-4, COMP-5) nor a SIGN clause (SIGN LEADING|TRAILING [SEPARATE])");
    }
    if (signAt && !item.signed_) {
      return Fail(signAt->column,
                  "a SIGN clause for an item with no 'S': only a signed item has one");
    }
    if (signAt && item.usage_ != Usage::kDisplay) {
      return Fail(signAt->column, "a SIGN clause for a " + std::string(UsageName(item.usage_)) +
                                      " item: only a DISPLAY item has one");
    }
    const int nines = item.digits_;
    if ((item.usage_ == Usage::kBinary || item.usage_ == Usage::kNative) &&
        nines > kMaxBinaryDigits) {
      return Fail(usageAt->column, std::string(UsageName(item.usage_)) + " holds at most " +
                                       std::to_string(kMaxBinaryDigits) +
                                       " digits ('9'), in eight bytes; the PICTURE has " +
                                       std::to_string(nines));
    }
    // Where a DISPLAY item's digits and sign are, and where the point falls
    // among its digits, once.
    item.first_ = item.separate_ && item.leading_ ? 1 : 0;
    item.over_ = item.signed_ && !item.separate_ ? (item.leading_ ? 0 : nines - 1) : 0;
    item.overShift_ = static_cast<std::uint8_t>(nines <= 8 ? 8 * item.over_ : 0);
    item.keep_ = nines >= 8 ? ~std::uint64_t{0} : (std::uint64_t{1} << (8 * nines)) - 1;
    SendingNumber layout;
    layout.Set(nines, item.scale_, false);
    item.intAt_ = layout.intAt_;
    item.intSize_ = layout.intSize_;
    item.fracSize_ = layout.fracSize_;
    switch (item.usage_) {
      case Usage::kDisplay: item.size_ = static_cast<std::uint8_t>(nines + item.separate_); break;
      case Usage::kPacked: item.size_ = static_cast<std::uint8_t>(nines / 2 + 1); break;
      case Usage::kBinary:
      case Usage::kNative: item.size_ = nines <= 4 ? 2 : nines <= 9 ? 4 : 8; break;
    }
    using Way = SendingItem::Way;
    item.ways_[0] = item.ways_[1] = &SendingItem::EditRead;
    if (item.scaling_ == 0 && item.usage_ == Usage::kDisplay && nines <= 8) {
      if (!item.signed_) {
        item.ways_[0] = &SendingItem::EditWay<false, Way::kDisplayPlain>;
        item.ways_[1] = &SendingItem::EditWay<true, Way::kDisplayPlain>;
      } else if (item.separate_) {
        item.ways_[0] = &SendingItem::EditWay<false, Way::kDisplaySeparate>;
        item.ways_[1] = &SendingItem::EditWay<true, Way::kDisplaySeparate>;
      } else {
        item.ways_[0] = &SendingItem::EditWay<false, Way::kDisplayOver>;
        item.ways_[1] = &SendingItem::EditWay<true, Way::kDisplayOver>;
      }
    } else if (item.scaling_ == 0 && item.usage_ == Usage::kPacked && item.size_ <= 8) {
      // The digit nibbles of the two words that hold a nibble a byte.
      item.ways_[0] = item.ways_[1] = &SendingItem::EditWay<false, Way::kPackedWords>;
      const unsigned count = 2u * item.size_ - 1;
      item.keep_ = count >= 8 ? ~std::uint64_t{0} : (std::uint64_t{1} << (8 * count)) - 1;
      item.keepHigh_ = count <= 8 ? 0 : (std::uint64_t{1} << (8 * (count - 8))) - 1;
    }
    return true;
  }
};

std::optional<SendingItem> SendingItem::Parse(std::string_view description,
                                              SendingProblem& problem) {
  SendingParser parser{description, {}};
  SendingItem item;
  if (!parser.Parse(item)) {
    problem = std::move(parser.problem);
    return std::nullopt;
  }
  return item;
}

SendingItem::SendingItem(std::string_view description) {
  SendingProblem problem;
  std::optional<SendingItem> item = Parse(description, problem);
  if (!item) throw SendingError(std::move(problem));
  *this = std::move(*item);
}

RV_COLD std::string SendingItem::Description() const {
  std::string text = picture_;
  if (usage_ != Usage::kDisplay) (text += ' ') += UsageName(usage_);
  if (leading_) text += " SIGN LEADING";
  if (separate_) text += leading_ ? " SEPARATE" : " SIGN TRAILING SEPARATE";
  return text;
}

namespace {

// The decimal digits of `magnitude` into `digits` (room for 20), most
// significant first; their count.
int DigitsOf(std::uint64_t magnitude, char* digits) {
  char reversed[20];
  int n = 0;
  do {
    reversed[n++] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  for (int i = 0; i < n; ++i) digits[i] = reversed[n - 1 - i];
  return n;
}

std::string ByteText(unsigned char byte, Charset charset) {
  std::string text = "0x" + Cp932::detail::Hex(byte, 2);
  if (charset == Charset::kAscii && byte >= 0x20 && byte < 0x7F) {
    text += " ('";
    text += static_cast<char>(byte);
    text += "')";
  }
  return text;
}

// What a byte that a sign is over stands for: its digit, with kBelowZero
// below zero; kNoOver for none. ASCII: '0'-'9' 0 or more (the unsigned form,
// and the ASCII convention's positive), '{' and 'A'-'I' 0 or more and '}'
// and 'J'-'R' below zero (the EBCDIC convention as translated to ASCII),
// 0x70-0x79 ('p'-'y') below zero (the ASCII convention). EBCDIC: zone F or
// C 0 or more, zone D below zero.
using OverTable = std::array<std::uint8_t, 256>;
constexpr std::uint8_t kNoOver = 0xFF;
constexpr std::uint8_t kBelowZero = 0x10;
constexpr OverTable kAsciiOver = [] {
  OverTable t{};
  for (auto& v : t) v = kNoOver;
  for (std::size_t d = 0; d < 10; ++d) {
    t['0' + d] = static_cast<std::uint8_t>(d);
    t[0x70 + d] = static_cast<std::uint8_t>(kBelowZero | d);
  }
  t['{'] = 0;
  t['}'] = kBelowZero;
  for (std::size_t d = 1; d < 10; ++d) {
    t['A' - 1 + d] = static_cast<std::uint8_t>(d);
    t['J' - 1 + d] = static_cast<std::uint8_t>(kBelowZero | d);
  }
  return t;
}();
constexpr OverTable kEbcdicOver = [] {
  OverTable t{};
  for (auto& v : t) v = kNoOver;
  for (std::size_t d = 0; d < 10; ++d) {
    t[0xF0 + d] = static_cast<std::uint8_t>(d);
    t[0xC0 + d] = static_cast<std::uint8_t>(d);
    t[0xD0 + d] = static_cast<std::uint8_t>(kBelowZero | d);
  }
  return t;
}();

constexpr std::uint64_t kOnes = 0x0101010101010101ull;
constexpr std::uint64_t kHigh = kOnes * 0xF0;

// The `m` (1 to 8) bytes at `p` as a word, byte i at bits 8i up; reads none
// past them.
inline std::uint64_t LoadBytes(const unsigned char* p, int m) {
  const auto little32 = [](const unsigned char* q) {
    std::uint32_t v;
    std::memcpy(&v, q, 4);
    return std::endian::native == std::endian::little ? v : __builtin_bswap32(v);
  };
  if (m == 8) {
    std::uint64_t v;
    std::memcpy(&v, p, 8);
    return std::endian::native == std::endian::little ? v : __builtin_bswap64(v);
  }
  if (m >= 4) {
    return little32(p) | (static_cast<std::uint64_t>(little32(p + m - 4)) << (8 * (m - 4)));
  }
  return p[0] | (static_cast<std::uint64_t>(p[m / 2]) << (8 * (m / 2))) |
         (static_cast<std::uint64_t>(p[m - 1]) << (8 * (m - 1)));
}

// Writes the word's eight bytes at `p`, byte i of it (bits 8i up) at p[i].
inline void StoreBytes(char* p, std::uint64_t w) {
  if (std::endian::native != std::endian::little) w = __builtin_bswap64(w);
  std::memcpy(p, &w, 8);
}

// The two ASCII digits of a packed byte, the high nibble's first in memory;
// a nibble that is no digit gives 0xFF.
constexpr std::array<std::uint16_t, 256> kPackedPairs = [] {
  std::array<std::uint16_t, 256> t{};
  for (unsigned byte = 0; byte < 256; ++byte) {
    const unsigned high = byte >> 4, low = byte & 15u;
    const unsigned first = high <= 9 ? '0' + high : 0xFF, second = low <= 9 ? '0' + low : 0xFF;
    t[byte] = static_cast<std::uint16_t>(
        std::endian::native == std::endian::little ? first | second << 8 : first << 8 | second);
  }
  return t;
}();

// The start of a message about byte `i` (0-based): its place among the
// stored bytes, and, when they came as hexadecimal text, its digits there.
[[gnu::cold]] std::string At(std::size_t i, bool fromHex) {
  std::string where = "STORED: byte " + std::to_string(i + 1);
  if (fromHex) {
    where += " (hexadecimal digits " + std::to_string(2 * i + 1) + " and " +
             std::to_string(2 * i + 2) + ")";
  }
  return where + ": ";
}

}  // namespace

void SendingNumber::Set(int count, int scale, bool negative) {
  negative_ = negative;
  if (scale >= 0) {
    std::memset(digits_ + kAt + count, '0', static_cast<std::size_t>(scale));
    intAt_ = kAt;
    intSize_ = static_cast<std::uint8_t>(count + scale);
    fracSize_ = 0;
  } else if (-scale <= count) {
    intAt_ = kAt;
    intSize_ = static_cast<std::uint8_t>(count + scale);
    fracSize_ = static_cast<std::uint8_t>(-scale);
  } else {
    // Leading P: zeros between the point and the digits.
    const int zeros = -scale - count;
    std::memset(digits_ + kAt - zeros, '0', static_cast<std::size_t>(zeros));
    intAt_ = static_cast<std::uint8_t>(kAt - zeros);
    intSize_ = 0;
    fracSize_ = static_cast<std::uint8_t>(-scale);
  }
}

std::string SendingNumber::Text() const {
  std::string text = negative_ ? "-" : "";
  std::string_view integer = Integer();
  while (!integer.empty() && integer.front() == '0') integer.remove_prefix(1);
  text += integer.empty() ? "0" : integer;
  if (fracSize_ > 0) (text += '.') += Fraction();
  return text;
}

[[gnu::always_inline]] inline bool SendingItem::ReadDisplay(const unsigned char* b, Charset charset,
                                                            char* digits, bool& negative,
                                                            int& zeros) const {
  // Eight bytes at a time: each word read from the stored bytes (never past
  // them), the digit the sign is over put in its place, the zones and
  // digits checked, and the word written as ASCII digits.
  const bool ebcdic = charset == Charset::kEbcdic;
  const int n = digits_;
  const unsigned char* from = b + first_;
  const unsigned zero = ebcdic ? 0xF0 : 0x30;
  negative = false;
  std::uint64_t wrong = 0, patch = 0;
  if (separate_) {
    const unsigned char sign = b[leading_ ? 0 : size_ - 1u];
    const unsigned char minus = ebcdic ? 0x60 : '-';
    wrong = sign != minus && sign != (ebcdic ? 0x4E : '+') ? 1 : 0;
    negative = sign == minus;
  } else if (signed_) {
    const unsigned v = (ebcdic ? kEbcdicOver : kAsciiOver)[from[over_]];
    // No sign leaves a patch that is no digit: the check refuses it.
    wrong = v == kNoOver ? 1 : 0;
    negative = (v >> 4) == 1;
    patch = zero | (v & 0x0Fu);
  }
  const std::uint64_t zone = kOnes * zero;
  // The high nibble is the zone's, and stays so with 6 added for a low
  // nibble of 0 to 9 only (a byte of another zone is wrong whatever a carry
  // does).
  const auto check = [&](std::uint64_t w) {
    return ((w & kHigh) ^ zone) | (((w + kOnes * 6) & kHigh) ^ zone);
  };
  zeros = 0;  // leading zero digits, counted in the first word only
  if (n <= 8) {
    std::uint64_t w = LoadBytes(from, n);
    if (signed_ && !separate_) w = (w & ~(std::uint64_t{0xFF} << overShift_)) | patch << overShift_;
    wrong |= check(w) & keep_;
    const std::uint64_t values = w & (kOnes * 0x0F);
    StoreBytes(digits, values | (kOnes * 0x30));
    zeros = std::countr_zero((values & keep_) | ~keep_) / 8;
  } else {
    for (int at = 0;;) {
      std::uint64_t w = LoadBytes(from + at, 8);
      if (signed_ && !separate_ && over_ >= at && over_ < at + 8) {
        const int shift = 8 * (over_ - at);
        w = (w & ~(std::uint64_t{0xFF} << shift)) | patch << shift;
      }
      wrong |= check(w);
      const std::uint64_t values = w & (kOnes * 0x0F);
      StoreBytes(digits + at, values | (kOnes * 0x30));
      if (at == 0) zeros = values == 0 ? 8 : std::countr_zero(values) / 8;
      if (at + 8 == n) break;
      at = n - at - 8 < 8 ? n - 8 : at + 8;  // the last word may overlap the one before
    }
  }
  return wrong == 0;
}

[[gnu::always_inline]] inline bool SendingItem::ReadPacked(const unsigned char* b, char* digits,
                                                           bool& negative, int& zeros) const {
  // 2 * size - 1 digit nibbles and the sign nibble; an even number of
  // digits leaves the first nibble unused, and 0. Each byte gives two
  // digits from a table, 0xFF for a nibble that is none.
  const int n = digits_;
  const std::size_t last = size_ - 1u;
  char* d = digits - (n % 2 == 0 ? 1 : 0);
  unsigned wrong = 0;
  for (std::size_t i = 0; i < last; ++i) {
    const std::uint16_t pair = kPackedPairs[b[i]];
    wrong |= pair;
    std::memcpy(d + 2 * i, &pair, 2);
  }
  const unsigned high = b[last] >> 4, sign = b[last] & 15u;
  d[2 * last] = static_cast<char>('0' + high);
  negative = sign == 0xB || sign == 0xD;
  const bool bad = (wrong & 0x8080u) != 0 || high > 9 || (n % 2 == 0 && (b[0] >> 4) != 0) ||
                   sign < 0xA || (negative && !signed_);
  // Leading zero digits, counted in the first eight bytes: their nibbles
  // swapped, the first digit's nibble is the lowest.
  const std::uint64_t x = LoadBytes(b, size_ < 8 ? size_ : 8);
  const std::uint64_t swapped = ((x & (kOnes * 0x0F)) << 4) | ((x >> 4) & (kOnes * 0x0F));
  const int zeroNibbles = swapped == 0 ? 16 : std::countr_zero(swapped) / 4;
  zeros = zeroNibbles - (n % 2 == 0 ? 1 : 0);
  return !bad;
}

bool SendingItem::ReadBinary(const unsigned char* b, SendingNumber& number) const {
  std::uint64_t raw = 0;
  const bool little = usage_ == Usage::kNative && std::endian::native == std::endian::little;
  for (std::size_t i = 0; i < size_; ++i) raw = (raw << 8) | b[little ? size_ - 1 - i : i];
  const unsigned bits = 8u * size_;
  std::uint64_t magnitude = raw;
  bool negative = false;
  if (signed_ && (raw >> (bits - 1)) != 0) {
    negative = true;
    magnitude = (bits == 64 ? 0 : (std::uint64_t{1} << bits)) - raw;  // two's complement
  }
  const int count = DigitsOf(magnitude, number.digits_ + SendingNumber::kAt);
  number.Set(count, scale_, negative);
  // BINARY holds the PICTURE's digits, COMP-5 what its bytes hold.
  return usage_ == Usage::kNative || count <= digits_;
}

[[gnu::always_inline]] inline int SendingItem::Place(char* digits, int zeros) const {
  if (scaling_ != 0) [[unlikely]] {
    if (scale_ > 0) {
      std::memset(digits + digits_, '0', scaling_);
    } else {
      std::memset(digits - scaling_, '0', scaling_);
    }
  }
  // Leading zeros of the integer part are left out: the edit then looks at
  // fewer digits.
  return zeros < 0 ? 0 : zeros < intSize_ ? zeros : intSize_;
}

[[gnu::always_inline]] inline bool SendingItem::Read(const unsigned char* b, Charset charset,
                                                     SendingNumber& number) const {
  if (usage_ != Usage::kDisplay && usage_ != Usage::kPacked) return ReadBinary(b, number);
  char* const digits = number.digits_ + SendingNumber::kAt;
  int zeros = 0;
  const bool ok = usage_ == Usage::kDisplay
                      ? ReadDisplay(b, charset, digits, number.negative_, zeros)
                      : ReadPacked(b, digits, number.negative_, zeros);
  const int skip = Place(digits, zeros);
  number.intAt_ = static_cast<std::uint8_t>(intAt_ + skip);
  number.intSize_ = static_cast<std::uint8_t>(intSize_ - skip);
  number.fracSize_ = fracSize_;
  return ok;
}

[[gnu::always_inline]] inline bool SendingItem::ReadBytes(std::string_view bytes, Charset charset,
                                                          SendingNumber& number) const {
  return bytes.size() == size_ &&
         Read(reinterpret_cast<const unsigned char*>(bytes.data()), charset, number);
}

bool SendingItem::DecodeBytes(std::string_view bytes, Charset charset, SendingNumber& number,
                              std::string& error, bool fromHex) const {
  if (ReadBytes(bytes, charset, number)) [[likely]]
    return true;
  error = StoredError(bytes, charset, fromHex);
  return false;
}

RV_COLD std::string SendingItem::StoredError(std::string_view bytes, Charset charset,
                                             bool fromHex) const {
  if (bytes.size() != size_) {
    return "STORED: " + std::to_string(bytes.size()) + (bytes.size() == 1 ? " byte" : " bytes") +
           "; " + Description() + " stores " + std::to_string(size_);
  }
  const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
  const int n = digits_;
  if (usage_ == Usage::kDisplay) {
    const bool ebcdic = charset == Charset::kEbcdic;
    const unsigned char zero = ebcdic ? 0xF0 : 0x30;
    const std::size_t signAt = !signed_ ? size_ : leading_ ? 0 : size_ - 1u;
    for (std::size_t i = 0; i < size_; ++i) {
      const unsigned char c = b[i];
      if (i == signAt && separate_) {
        if (c == (ebcdic ? 0x60 : '-') || c == (ebcdic ? 0x4E : '+')) continue;
        return At(i, fromHex) + ByteText(c, charset) + ": the separate sign is " +
               (ebcdic ? "0x4E ('+') or 0x60 ('-') in EBCDIC" : "'+' or '-'");
      }
      if (i == signAt) {
        if ((ebcdic ? kEbcdicOver : kAsciiOver)[c] != kNoOver) continue;
        return At(i, fromHex) + ByteText(c, charset) + ": the sign is over this digit: " +
               (ebcdic ? "zone F or C (0xF0 to 0xF9, 0xC0 to 0xC9) for a value of 0 or more, "
                         "zone D (0xD0 to 0xD9) below zero"
                       : "'0' to '9', '{' or 'A' to 'I' for a value of 0 or more; '}', 'J' to "
                         "'R' or 0x70 to 0x79 ('p' to 'y') below zero");
      }
      if (static_cast<unsigned char>(c - zero) <= 9) continue;
      return At(i, fromHex) + ByteText(c, charset) + ": a digit of " +
             (ebcdic ? "an EBCDIC DISPLAY item is 0xF0 to 0xF9" : "a DISPLAY item is '0' to '9'") +
             (!signed_    ? "; the item has no 'S', so no sign"
              : separate_ ? ""
              : leading_  ? "; the sign is over the first digit"
                          : "; the sign is over the last digit");
    }
  } else if (usage_ == Usage::kPacked) {
    const int nibbles = 2 * size_ - 1;
    if (nibbles != n && (b[0] >> 4) != 0) {
      return At(0, fromHex) + ByteText(b[0], Charset::kEbcdic) + ": its high nibble " +
             Cp932::detail::Hex(b[0] >> 4, 1) + " is unused by " + std::to_string(n) +
             " digits, and 0";
    }
    for (int k = nibbles - n; k < nibbles; ++k) {
      const std::size_t i = static_cast<std::size_t>(k / 2);
      const unsigned nibble = k % 2 == 0 ? b[i] >> 4 : b[i] & 15u;
      if (nibble > 9) {
        return At(i, fromHex) + ByteText(b[i], Charset::kEbcdic) + ": its " +
               (k % 2 == 0 ? "high" : "low") + " nibble " + Cp932::detail::Hex(nibble, 1) +
               " is no digit (0 to 9)";
      }
    }
    const std::size_t last = size_ - 1u;
    const unsigned sign = b[last] & 15u;
    if (sign < 0xA) {
      return At(last, fromHex) + ByteText(b[last], Charset::kEbcdic) + ": the sign nibble " +
             Cp932::detail::Hex(sign, 1) +
             " is no sign: C or F (A, E) for a value of 0 or more, D (B) below zero";
    }
    if (sign == 0xB || sign == 0xD) {
      return At(last, fromHex) + ByteText(b[last], Charset::kEbcdic) + ": the sign nibble " +
             Cp932::detail::Hex(sign, 1) + " is below zero, and the item has no 'S'";
    }
  } else {
    SendingNumber number;
    Read(b, charset, number);
    return "STORED: bytes 1 to " + std::to_string(size_) + ": " + number.Text() +
           " has more digits than the PICTURE's " + std::to_string(n) +
           " (BINARY holds the PICTURE's digits; COMP-5 its bytes')";
  }
  return "internal error: stored bytes refused with no reason found";
}

bool SendingItem::DecodeHex(std::string_view hex, Charset charset, SendingNumber& number,
                            std::string& error) const {
  if (hex.size() != std::size_t{2} * size_) {
    error = "STORED: " + std::to_string(hex.size()) + " hexadecimal digits; " + Description() +
            " stores " + std::to_string(size_) + (size_ == 1 ? " byte, " : " bytes, ") +
            std::to_string(2u * size_) + " digits";
    return false;
  }
  std::array<char, kMaxSendingDigits + 1> bytes{};
  for (std::size_t i = 0; i < hex.size(); ++i) {
    const char c = hex[i];
    int v = -1;
    if (c >= '0' && c <= '9') v = c - '0';
    if (c >= 'A' && c <= 'F') v = c - 'A' + 10;
    if (c >= 'a' && c <= 'f') v = c - 'a' + 10;
    if (v < 0) {
      error = "STORED: column " + std::to_string(i + 1) + " of the hexadecimal text: " + Quote(c) +
              " is not a hexadecimal digit";
      return false;
    }
    bytes[i / 2] = static_cast<char>(bytes[i / 2] << 4 | v);
  }
  return DecodeBytes(std::string_view(bytes.data(), size_), charset, number, error, true);
}

bool SendingItem::Move(std::string_view value, SendingNumber& number, EditStatus& status) const {
  RV_COM6B::detail::PlainNumberParts parts;
  if (!RV_COM6B::detail::ReadPlainNumber(value, parts)) return false;
  EditStatus result;
  const int n = digits_;
  const int lo = Scale();
  const int hi = lo + n - 1;
  int intDigits = 0;
  bool nonZero = false;
  for (const char c : parts.integer) {
    intDigits += c != ',';
    nonZero |= c != '0' && c != ',';
  }
  for (const char c : parts.fraction) nonZero |= c != '0';
  bool negative = parts.negative && nonZero;
  if (negative && !signed_) {
    result.signLost = true;
    negative = false;
  }
  // Calls `take` with each digit and its power of ten, from the highest the
  // value or the item has down to the lowest of either.
  const auto each = [&](auto take) {
    int e = hi;
    for (; e >= intDigits; --e) take(e, '0');
    e = intDigits - 1;
    for (const char c : parts.integer) {
      if (c != ',') take(e--, c);
    }
    e = -1;
    for (const char c : parts.fraction) take(e--, c);
    for (; e >= lo; --e) take(e, '0');
  };
  char* const digits = number.digits_ + SendingNumber::kAt;
  if (usage_ != Usage::kNative) {
    each([&](int e, char c) {
      if (e > hi) {
        result.overflow |= c != '0';
      } else if (e < lo) {
        result.truncated |= c != '0';
      } else {
        digits[hi - e] = c;
      }
    });
    number.Set(n, scale_, negative);
    status = result;
    return true;
  }
  // COMP-5: the integer at the item's scale, modulo its bytes' capacity, as
  // two's complement when signed.
  std::uint64_t kept = 0;
  bool big = false;
  each([&](int e, char c) {
    if (e < lo) {
      result.truncated |= c != '0';
      return;
    }
    const auto d = static_cast<std::uint64_t>(c - '0');
    big |= kept > (UINT64_MAX - d) / 10;
    kept = kept * 10 + d;  // modulo 2^64
  });
  const unsigned bits = 8u * size_;
  const std::uint64_t mask = bits == 64 ? UINT64_MAX : (std::uint64_t{1} << bits) - 1;
  const std::uint64_t half = std::uint64_t{1} << (bits - 1);
  bool fits = !big && kept <= mask;
  if (signed_) fits = fits && (negative ? kept <= half : kept < half);
  result.overflow |= !fits;
  std::uint64_t stored = (negative ? 0 - kept : kept) & mask;
  bool storedNegative = false;
  if (signed_ && stored >= half) {
    storedNegative = true;
    stored = (0 - stored) & mask;
  }
  number.Set(DigitsOf(stored, digits), scale_, storedNegative);
  status = result;
  return true;
}

bool SendingItem::Value(std::string_view value, ValueForm form, Charset charset,
                        SendingNumber& number, EditStatus& status, std::string& error) const {
  status = EditStatus{};
  switch (form) {
    case ValueForm::kNumber:
      if (Move(value, number, status)) return true;
      error = NotANumberMessage(value);
      return false;
    case ValueForm::kBytes: return Decode(value, charset, number, error);
    case ValueForm::kHex: return DecodeHex(value, charset, number, error);
  }
  return false;
}

namespace {

EditStatus Both(const EditStatus& read, const EditStatus& edited) {
  EditStatus status;
  status.overflow = read.overflow || edited.overflow;
  status.noSignRoom = read.noSignRoom || edited.noSignRoom;
  status.truncated = read.truncated || edited.truncated;
  status.signLost = read.signLost || edited.signLost;
  return status;
}

}  // namespace

bool SendingItem::EditRead(std::string_view value, const SendingItem& item, ValueForm form,
                           Charset charset, const Picture& picture, char* out, EditStatus& status,
                           std::string& error) {
  SendingNumber number;
  if (form == ValueForm::kBytes) {
    // Bytes read say nothing of their own: the edit's status is the status.
    if (!item.ReadBytes(value, charset, number)) {
      error = item.StoredError(value, charset, false);
      return false;
    }
    picture.EditDigits(number.Integer(), number.Fraction(), number.Negative(), out, status);
    return true;
  }
  EditStatus read;
  if (!item.Value(value, form, charset, number, read, error)) return false;
  picture.EditDigits(number.Integer(), number.Fraction(), number.Negative(), out, status);
  if (form == ValueForm::kNumber) status = Both(read, status);
  return true;
}

// The ways below read what ReadDisplay and ReadPacked read, in fewer steps
// for the sizes most records hold, each with what the item and the
// character set leave to do, and hand the digits to the edit; false, having
// done nothing, for bytes that hold no value, which EditRead then reads
// again to name what is wrong.

template <bool kEbcdic, SendingItem::Way kWay>
[[gnu::always_inline]] inline bool SendingItem::EditDisplayWord(const char* bytes,
                                                                const Picture& picture, char* out,
                                                                EditStatus& status) const {
  constexpr std::uint64_t kZero = kEbcdic ? 0xF0 : 0x30;
  const auto* b = reinterpret_cast<const unsigned char*>(bytes);
  const std::uint64_t raw = LoadBytes(b + first_, digits_);
  std::uint64_t w = raw;
  bool negative = false;
  bool wrong = false;
  if constexpr (kWay == Way::kDisplaySeparate) {
    const unsigned char sign = b[leading_ ? 0 : size_ - 1u];
    negative = sign == (kEbcdic ? 0x60 : '-');
    wrong = !negative && sign != (kEbcdic ? 0x4E : '+');
  } else if constexpr (kWay == Way::kDisplayOver) {
    // The signs that keep the digit in the low nibble (ASCII '0'-'9' and
    // 'p'-'y'; EBCDIC zones F, C and D) without the table; the check
    // refuses a low nibble that is no digit.
    const unsigned c = b[over_];
    unsigned digit = c & 0x0Fu;
    if (kEbcdic) {
      wrong = c < 0xC0 || (c >> 4) == 0xE;
      negative = (c >> 4) == 0xD;
    } else if ((c & 0xB0) == 0x30 && digit <= 9) {
      negative = c >= 0x70;
    } else {
      const unsigned v = kAsciiOver[c];
      wrong = v == kNoOver;
      negative = (v >> 4) == 1;
      digit = v & 0x0Fu;
    }
    w = (w & ~(std::uint64_t{0xFF} << overShift_)) | (kZero | digit) << overShift_;
  }
  const std::uint64_t zone = kOnes * kZero;
  wrong |= ((((w & kHigh) ^ zone) | (((w + kOnes * 6) & kHigh) ^ zone)) & keep_) != 0;
  if (wrong) [[unlikely]]
    return false;
  // The digits as ASCII, and how many lead as zeros, counted on the bytes
  // as stored, stopping at the sign's.
  char digits[8];
  StoreBytes(digits, (w & (kOnes * 0x0F)) | (kOnes * 0x30));
  std::uint64_t stop = ~keep_;
  if constexpr (kWay == Way::kDisplayOver) stop |= std::uint64_t{0xFF} << overShift_;
  const int zeros = std::countr_zero((raw & (kOnes * 0x0F)) | stop) / 8;
  const int skip = zeros < intSize_ ? zeros : intSize_;
  picture.EditDigits({digits + skip, static_cast<std::size_t>(intSize_ - skip)},
                     {digits + intSize_, fracSize_}, negative, out, status);
  return true;
}

namespace {

#if !defined(__SSE2__)

// The four bytes of `x` as eight nibbles, a byte each, in the order they
// stand: byte i's high nibble at byte 2i of the word, its low nibble at
// byte 2i + 1.
inline std::uint64_t Nibbles(std::uint32_t x) {
  std::uint64_t t = x;
  t = (t | t << 16) & 0x0000FFFF0000FFFFull;
  t = (t | t << 8) & 0x00FF00FF00FF00FFull;
  return ((t >> 4) & 0x000F000F000F000Full) | (t & 0x000F000F000F000Full) << 8;
}

#endif

}  // namespace

[[gnu::always_inline]] inline bool SendingItem::EditPackedWords(const char* bytes,
                                                                const Picture& picture, char* out,
                                                                EditStatus& status) const {
  // Up to 16 nibbles, a byte each: 2 * size - 1 digits (the first unused,
  // and 0, for an even number of digits), then the sign; keep_ and
  // keepHigh_ mark the digits' in each word.
  const auto* b = reinterpret_cast<const unsigned char*>(bytes);
  const std::uint64_t x = LoadBytes(b, size_);
  const unsigned sign = b[size_ - 1] & 15u;
  const bool even = digits_ % 2 == 0;
  const bool negative = sign == 0xB || sign == 0xD;
  char nibbles[16];
#if defined(__SSE2__)
  const __m128i v = _mm_cvtsi64_si128(static_cast<long long>(x));
  const __m128i fifteen = _mm_set1_epi8(0x0F);
  const __m128i n =
      _mm_unpacklo_epi8(_mm_and_si128(_mm_srli_epi16(v, 4), fifteen), _mm_and_si128(v, fifteen));
  const auto noDigit =
      static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpgt_epi8(n, _mm_set1_epi8(9))));
  const bool badDigit = (noDigit & ((1u << (2 * size_ - 1)) - 1)) != 0;
  _mm_storeu_si128(reinterpret_cast<__m128i*>(nibbles), _mm_or_si128(n, _mm_set1_epi8(0x30)));
#else
  const std::uint64_t low = Nibbles(static_cast<std::uint32_t>(x));
  const std::uint64_t high = Nibbles(static_cast<std::uint32_t>(x >> 32));
  const auto noDigit = [](std::uint64_t w) { return (w + kOnes * 6) & kHigh; };
  const bool badDigit = ((noDigit(low) & keep_) | (noDigit(high) & keepHigh_)) != 0;
  StoreBytes(nibbles, low | (kOnes * 0x30));
  StoreBytes(nibbles + 8, high | (kOnes * 0x30));
#endif
  const bool wrong = badDigit || (even && (b[0] >> 4) != 0) || sign < 0xA || (negative && !signed_);
  if (wrong) [[unlikely]]
    return false;
  const char* digits = nibbles + (even ? 1 : 0);
  // Leading zero digits, counted on the bytes as stored: their nibbles
  // swapped, the first digit's nibble is the lowest (the sign's stops it).
  const std::uint64_t swapped = ((x & (kOnes * 0x0F)) << 4) | ((x >> 4) & (kOnes * 0x0F));
  const int zeros = (swapped == 0 ? 16 : std::countr_zero(swapped) / 4) - (even ? 1 : 0);
  const int skip = zeros < intSize_ ? zeros : intSize_;
  picture.EditDigits({digits + skip, static_cast<std::size_t>(intSize_ - skip)},
                     {digits + intSize_, fracSize_}, negative, out, status);
  return true;
}

template <bool kEbcdic, SendingItem::Way kWay>
[[gnu::noinline]] bool SendingItem::EditWay(std::string_view value, const SendingItem& item,
                                            ValueForm form, Charset charset, const Picture& picture,
                                            char* out, EditStatus& status, std::string& error) {
  if (value.size() == item.size_) [[likely]] {
    const bool done = kWay == Way::kPackedWords
                          ? item.EditPackedWords(value.data(), picture, out, status)
                          : item.EditDisplayWord<kEbcdic, kWay>(value.data(), picture, out, status);
    if (done) [[likely]]
      return true;
  }
  return EditRead(value, item, form, charset, picture, out, status, error);
}

bool EditSendingTo(std::string_view value, const SendingItem& item, ValueForm form, Charset charset,
                   const Picture& picture, char* out, EditStatus& status, std::string& error) {
  // Each way with EditSendingTo's arguments: the call is a jump.
  const SendingItem::EditFunction edit = form != ValueForm::kBytes     ? &SendingItem::EditRead
                                         : charset == Charset::kEbcdic ? item.ways_[1]
                                                                       : item.ways_[0];
  return edit(value, item, form, charset, picture, out, status, error);
}

bool EditSendingTo(std::string_view value, const SendingItem& item, ValueForm form, Charset charset,
                   const Picture& picture, std::string& out, EditStatus& status,
                   std::string& error) {
  const std::size_t before = out.size();
  out.resize(before + picture.Width());
  if (EditSendingTo(value, item, form, charset, picture, out.data() + before, status, error)) {
    return true;
  }
  out.resize(before);
  return false;
}

Cp932Edit EditSending(std::string_view value, const SendingItem& item, ValueForm form,
                      Charset charset, const Picture& picture) {
  Cp932Edit outcome;
  if (!EditSendingTo(value, item, form, charset, picture, outcome.text, outcome.status,
                     outcome.error)) {
    outcome.text.clear();
    outcome.status = EditStatus{};
  }
  return outcome;
}

}  // namespace RV_COM6B::Cobol
