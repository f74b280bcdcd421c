// SPDX-License-Identifier: MIT
// COBOL's MOVE of a number into a compiled numeric-edited picture, and the
// one-shot and UTF-8 entries around it.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "CobolDialect.h"
#include "CobolOps.h"
#include "CobolPicture.h"
#include "ColdPath.h"
#include "Cp932.h"
#include "Cp932Bytes.h"
#include "EscapeControls.h"
#include "PlainNumber.h"
#include "RoutineText.h"

namespace RV_COM6B::Cobol {

namespace {

// The value quoted for a message, controls escaped, cut to a few dozen bytes.
std::string QuoteValue(std::string_view utf8) {
  constexpr std::size_t kMax = 40;
  std::string shown = EscapeControls(utf8);
  if (shown.size() > kMax) {
    // Steps back over UTF-8 continuation bytes, so that the cut falls before a whole character.
    // The index is in range because shown is longer than kMax.
    std::size_t cut = kMax;
    while (cut > 0 && (static_cast<unsigned char>(shown[cut]) & 0xC0) == 0x80) --cut;
    shown.resize(cut);
    shown += "\xE2\x80\xA6";  // …
  }
  return "\xC2\xAB" + shown + "\xC2\xBB";  // «…»
}

RV_COLD std::string NotANumberUtf8(std::string_view utf8) {
  return "VALUE: " + QuoteValue(utf8) +
         " is not a number: COBOL moves numbers (digits, an optional sign, currency sign, "
         "grouping commas and point)";
}

}  // namespace

RV_COLD std::string NotANumberMessage(std::string_view value) {
  return NotANumberUtf8(Cp932::ToUtf8(value));
}

namespace {

// memcpy and memset for the few bytes of most pictures, inline: the two
// (possibly overlapping) words that cover them, else the library's call.
inline void CopyShort(char* to, const char* from, std::size_t n) {
  if (n >= 8 && n <= 16) {
    std::uint64_t head, tail;
    std::memcpy(&head, from, 8);
    std::memcpy(&tail, from + n - 8, 8);
    std::memcpy(to, &head, 8);
    std::memcpy(to + n - 8, &tail, 8);
  } else if (n >= 4 && n < 8) {
    std::uint32_t head, tail;
    std::memcpy(&head, from, 4);
    std::memcpy(&tail, from + n - 4, 4);
    std::memcpy(to, &head, 4);
    std::memcpy(to + n - 4, &tail, 4);
  } else if (n > 0 && n < 4) {  // bytes 0, n / 2 and n - 1 cover them
    to[0] = from[0];
    to[n / 2] = from[n / 2];
    to[n - 1] = from[n - 1];
  } else if (n > 0) {
    std::memcpy(to, from, n);
  }
}

inline void FillShort(char* to, char c, std::size_t n) {
  if (n >= 8 && n <= 16) {
    const std::uint64_t word = 0x0101010101010101ull * static_cast<unsigned char>(c);
    std::memcpy(to, &word, 8);
    std::memcpy(to + n - 8, &word, 8);
  } else if (n >= 4 && n < 8) {
    const std::uint32_t word = 0x01010101u * static_cast<unsigned char>(c);
    std::memcpy(to, &word, 4);
    std::memcpy(to + n - 4, &word, 4);
  } else if (n > 0 && n < 4) {
    to[0] = c;
    to[n / 2] = c;
    to[n - 1] = c;
  } else if (n > 0) {
    std::memset(to, c, n);
  }
}

// Whether any of `digits` is other than '0'.
inline bool AnyNonZero(std::string_view digits) {
  return digits.find_first_not_of('0') != std::string_view::npos;
}

}  // namespace

// The edit itself, inline in both EditTo and EditDigits.
// kDialect: the picture has a dialect's edit (dialect_), which the
// language's edit is then compiled without.
// Writes the text of a value of zero over the Width() bytes at `out` where
// the picture gives zero a text of its own (BLANK WHEN ZERO, or all
// suppression: all spaces, or all '*' but the decimal point); false when it
// does not, writing nothing.
[[gnu::always_inline]] inline bool Picture::ShowZero(char* out) const {
  if (zeroIsBlank_) {
    FillShort(out, ' ', Width());
    return true;
  }
  if (!zeroIsStars_) return false;
  for (std::size_t i = 0; i < Width(); ++i) {
    out[i] = cells_[i].op == kPoint ? cells_[i].ch : '*';
  }
  return true;
}

template <bool kDialect>
[[gnu::always_inline]] inline void Picture::EditParts(std::string_view integer,
                                                      std::string_view fraction, bool negativeValue,
                                                      char* out, EditStatus& status) const {
  const std::size_t width = image_.size();
  // Digits the picture keeps go to their columns of the all-zero image; the
  // first of them other than '0' ends zero suppression. The integer digits
  // run from 10^(n-1) down to 10^0, grouping commas among them only when
  // the fourth from the right is one; the fraction digits from 10^-1 down.
  CopyShort(out, image_.data(), width);
  const std::uint16_t* columns = placeColumn_.data();
  EditStatus result;
  std::size_t first = placeColumn_.size();  // place of the first kept digit other than '0'
  const std::size_t n = integer.size();
  if (n < 4 || integer[n - 4] != ',') {
    // Kept: 10^lo to 10^hi; lost: above hi (high-order), below lo (P).
    const long lo = std::max(0, minExp_), hi = std::min<long>(static_cast<long>(n) - 1, maxExp_);
    if (static_cast<long>(n) - 1 > maxExp_) {
      const auto lost = static_cast<std::size_t>(static_cast<long>(n) - 1 - maxExp_);
      result.overflow = AnyNonZero(integer.substr(0, lost));
    }
    if (lo > 0) {
      const std::size_t from = n - std::min(n, static_cast<std::size_t>(lo));
      result.truncated = AnyNonZero(integer.substr(from));
    }
    for (long e = lo; e <= hi; ++e) {
      const char c = integer[n - 1 - static_cast<std::size_t>(e)];
      if (c != '0') {
        const auto place = static_cast<std::size_t>(maxExp_ - e);
        out[columns[place]] = c;
        first = place;  // places rise to the left: the last seen is the highest
      }
    }
  } else {
    int exp = 0;
    for (std::size_t k = n; k-- > 0;) {
      const char c = integer[k];
      if (c == ',') continue;
      if (exp > maxExp_) {
        result.overflow |= c != '0';
      } else if (exp < minExp_) {
        result.truncated |= c != '0';
      } else if (c != '0') {
        const auto place = static_cast<std::size_t>(maxExp_ - exp);
        out[columns[place]] = c;
        first = place;
      }
      ++exp;
    }
  }
  // The fraction digit k is 10^-(k+1): kept from k = -1 - maxExp_ (when P
  // leads) to k = -minExp_ - 1.
  if (!fraction.empty()) {
    const std::size_t m = fraction.size();
    const std::size_t keepFrom =
        std::min<std::size_t>(m, static_cast<std::size_t>(std::max(0, -1 - maxExp_)));
    const std::size_t keepTo =
        std::min<std::size_t>(m, static_cast<std::size_t>(std::max(0, -minExp_)));
    if (keepFrom > 0) result.overflow |= AnyNonZero(fraction.substr(0, keepFrom));
    if (keepTo < m) result.truncated |= AnyNonZero(fraction.substr(keepTo));
    for (std::size_t k = keepFrom; k < keepTo; ++k) {
      const char c = fraction[k];
      if (c != '0') {
        const auto place = static_cast<std::size_t>(maxExp_ + 1) + k;
        out[columns[place]] = c;
        if (place < first) first = place;
      }
    }
  }
  status = result;
  if constexpr (kDialect) {
    EditDialect(integer, fraction, negativeValue, out, first);
    return;
  }

  const bool nonZero = first < placeColumn_.size();
  if (!nonZero && ShowZero(out)) return;
  // A value that keeps no digit but zeros is zero, and zero has no sign.
  const bool negative = negativeValue && nonZero;
  if (negative) {
    for (const detail::Cell& cell : signCells_) out[cell.exp] = cell.ch;
  }
  if (suppressFrom_ >= 0) {
    const std::size_t from = static_cast<std::size_t>(suppressFrom_);
    const std::size_t stop = stopColumn_[first];
    if (stop > from) {
      FillShort(out + from, fill_, stop - from);
      if (floatSymbol_ == '$') {
        // The currency string ends right of the last column suppressed; the
        // first symbol's columns, as wide as the string, leave it room.
        CopyShort(out + stop - currency_.size(), currency_.data(), currency_.size());
      } else if (floatSymbol_) {
        out[stop - 1] = floatSymbol_ == '-' && !negative ? ' ' : negative ? '-' : '+';
      }
    }
  }
}

namespace {

// The value's digit at 10^exp: '0' where it has none. A grouped integer
// part has a comma left of every third digit.
char DigitAt(std::string_view integer, std::string_view fraction, int exp) {
  if (exp < 0) {
    const auto k = static_cast<std::size_t>(-exp - 1);
    return k < fraction.size() ? fraction[k] : '0';
  }
  const std::size_t n = integer.size();
  auto k = static_cast<std::size_t>(exp);
  if (n >= 4 && integer[n - 4] == ',') k += k / 3;
  return k < n ? integer[n - 1 - k] : '0';
}

}  // namespace

// leading_p_with_sign's edit: digits from 10^digitsFrom down, one a column.
[[gnu::noinline]] void Picture::EditDigitColumns(std::string_view integer,
                                                 std::string_view fraction, bool negativeValue,
                                                 char* out) const {
  const detail::DialectEdit& d = *dialect_;
  const std::size_t width = image_.size();
  if (d.pointFloat > 0) {
    // The point first, then the floating string: the fraction's places.
    const int shift = d.pointFloat == 1 ? 1 : 0;
    bool any = false;
    for (auto i = static_cast<std::size_t>(1 - shift); i < width; ++i) {
      out[i] = DigitAt(integer, fraction, -static_cast<int>(i) - shift);
      any |= out[i] != '0';
    }
    if (!any) {
      FillShort(out, ' ', width);
      return;
    }
    const char sign = floatSymbol_ == '$'   ? currency_[0]
                      : negativeValue       ? '-'
                      : floatSymbol_ == '+' ? '+'
                                            : ' ';
    out[0] = shift == 0 && out[1] != '0' ? image_[0] : sign;
    return;
  }
  // Digits from 10^digitsFrom down, one a column, but the integer's.
  bool nonZero = false;
  for (int exp = -1; exp >= -d.valuePlaces; --exp) {
    nonZero |= DigitAt(integer, fraction, exp) != '0';
  }
  if (zeroIsBlank_ && !nonZero) {
    FillShort(out, ' ', width);
    return;
  }
  if (d.leadFill != 0) {
    bool any = false;
    for (int exp = -1; exp >= -d.fillPlaces; --exp) any |= DigitAt(integer, fraction, exp) != '0';
    if (!any) {
      FillShort(out, d.leadFill, width);
      return;
    }
  }
  // The picture's columns follow the P's, the sign's as the value has it.
  const bool negative = negativeValue && nonZero;
  const auto shift = static_cast<std::size_t>(d.digitsFrom) + 1;
  bool significant = false;
  for (std::size_t i = 0; i < width; ++i) {
    const int place = d.columnPlace[i];
    if (place > 0) {
      out[i] = DigitAt(integer, fraction, -place);
      significant |= out[i] != '0';
    } else if (place == 0) {
      out[i] = '0';
    } else {
      const std::size_t from = i - shift;
      out[i] = image_[from];
      if (place == -1 && d.leadFill != 0 && !significant && out[i] != '/') out[i] = '0';
      for (const detail::Cell& cell : signCells_) {
        if (negative && static_cast<std::size_t>(cell.exp) == from) out[i] = cell.ch;
      }
    }
  }
  // A NUL, but the fill where digits are suppressed.
  for (const std::uint16_t column : d.nulColumns) out[column] = d.leadFill != 0 ? d.leadFill : ' ';
  if (!significant && d.fillColumn >= 0) out[d.fillColumn] = d.leadFill;
}

// The edit under a dialect, once the kept digits are in `out`: `first` is
// the place of the first of them other than '0' (or none). The rules are
// CobolDialect.h's.
[[gnu::always_inline]] inline void Picture::EditDialect(std::string_view integer,
                                                        std::string_view fraction,
                                                        bool negativeValue, char* out,
                                                        std::size_t first) const {
  const detail::DialectEdit& d = *dialect_;
  const std::size_t width = image_.size();
  if (d.digitColumns > 0 || d.pointFloat > 0) [[unlikely]] {
    EditDigitColumns(integer, fraction, negativeValue, out);
    return;
  }
  // The digits the fixed symbols hold: a leading one other than '0' ends
  // suppression at its symbol.
  // Most values have no digit there: none past the kept places.
  int heldStop = -1;
  bool held = false;
  // One test for both, without a branch between them.
  const int past =
      static_cast<int>(integer.size() > d.highFrom) | static_cast<int>(fraction.size() > d.lowFrom);
  if (past != 0) [[unlikely]] {
    for (const detail::HeldPlace& place : d.high) {
      if (DigitAt(integer, fraction, place.exp) != '0') {
        held = true;
        if (heldStop < 0) heldStop = place.column;
      }
    }
    for (const detail::HeldPlace& place : d.low) {
      held |= DigitAt(integer, fraction, place.exp) != '0';
    }
  }
  const bool nonZero = first < placeColumn_.size() || (d.rules.zeroAfterTruncation && held);
  if (!nonZero && ShowZero(out)) [[unlikely]] {
    return;
  }
  const bool negative = negativeValue && nonZero;
  const std::size_t stop = heldStop >= 0 ? static_cast<std::size_t>(heldStop) : d.stopColumn[first];
  CopyShort(out, d.suppressImage.data(), stop);
  if (negative) {
    for (const detail::Cell& cell : signCells_) out[cell.exp] = cell.ch;
  }
  const auto from = static_cast<std::size_t>(d.floatFrom);
  if (stop >= d.asWrittenFrom) out[d.asWritten] = d.asWrittenChar;
  if (stop < d.blankBelow) {
    FillShort(out + d.blankFrom, ' ', static_cast<std::size_t>(d.blankTo - d.blankFrom));
  }
  if (floatSymbol_) {
    const char sign = floatSymbol_ == '-' && !negative ? ' ' : negative ? '-' : '+';
    if (heldStop >= 0 && heldStop == d.floatHeld) {
      // The first symbol's own digit: at the left end the symbol shows.
      if (heldStop > 0) {
        out[heldStop] = DigitAt(integer, fraction, d.high.front().exp);
      } else if (floatSymbol_ == '$') {
        CopyShort(out, currency_.data(), currency_.size());
      } else {
        out[0] = sign;
      }
    } else if (stop > from) {
      const std::size_t at = d.land[stop];
      if (floatSymbol_ == '$') {
        CopyShort(out + at + 1 - currency_.size(), currency_.data(), currency_.size());
      } else {
        out[at] = sign;
      }
    } else if (stop == from && d.fixedBeforeFloat >= 0 && from > 0) {
      // The fixed symbol shows again left of the first digit.
      const std::size_t at = d.land[from];
      if (!d.fixedIsCurrency) {
        const char fixed = image_[static_cast<std::size_t>(d.fixedBeforeFloat)];
        out[at] = negative ? '-' : fixed;
      } else {
        CopyShort(out + at + 1 - currency_.size(), currency_.data(), currency_.size());
      }
    }
  }
  if (!d.lastSteps) [[likely]]
    return;
  if (d.shownCurrency >= 0) out[d.shownCurrency] = currency_.back();
  if (!d.fractionPad.empty() && stop >= d.pointColumn) {
    const std::size_t limit =
        std::min(d.fractionStop, first < placeColumn_.size() ? placeColumn_[first] : width);
    for (const std::uint16_t column : d.fractionPad) {
      if (column < limit) out[column] = '0';
    }
  }
}

bool Picture::EditTo(std::string_view value, char* out, EditStatus& status) const {
  RV_COM6B::detail::PlainNumberParts number;
  if (!RV_COM6B::detail::ReadPlainNumber(value, number)) return false;
  // The value is read before `out` is written: one that overlaps it is
  // edited from a copy.
  const auto at = [](const char* p) { return reinterpret_cast<std::uintptr_t>(p); };
  if (at(value.data()) < at(out + Width()) && at(out) < at(value.data() + value.size())) {
    const std::string copy(value);
    return EditTo(copy, out, status);
  }
  if (dialect_) {
    EditParts<true>(number.integer, number.fraction, number.negative, out, status);
  } else {
    EditParts<false>(number.integer, number.fraction, number.negative, out, status);
  }
  return true;
}

void Picture::EditDigits(std::string_view integer, std::string_view fraction, bool negative,
                         char* out, EditStatus& status) const {
  if (dialect_) {
    EditParts<true>(integer, fraction, negative, out, status);
  } else {
    EditParts<false>(integer, fraction, negative, out, status);
  }
}

bool Picture::EditTo(std::string_view value, char* out) const {
  EditStatus status;
  return EditTo(value, out, status);
}

bool Picture::EditTo(std::string_view value, std::string& out, EditStatus& status) const {
  const std::size_t before = out.size();
  // Appends, so earlier text in `out` stays, and a failure below cuts it back to its old length.
  // Growing may move the buffer, so `value` must not point into `out`.
  out.resize(before + Width());
  if (EditTo(value, out.data() + before, status)) return true;
  out.resize(before);
  return false;
}

bool Picture::EditTo(std::string_view value, std::string& out) const {
  EditStatus status;
  return EditTo(value, out, status);
}

std::string Picture::Edit(std::string_view value, EditStatus& status) const {
  std::string out;
  if (!EditTo(value, out, status)) throw ValueError(NotANumberMessage(value));
  return out;
}

std::string Picture::Edit(std::string_view value) const {
  EditStatus status;
  return Edit(value, status);
}

Cp932Edit Edit(std::string_view value, std::string_view picture, const Options& options) {
  Cp932Edit outcome;
  PictureProblem problem;
  const std::optional<Picture> compiled = Picture::Compile(picture, options, problem);
  if (!compiled) {
    outcome.error = problem.Message();
  } else if (!compiled->EditTo(value, outcome.text, outcome.status)) {
    outcome.error = NotANumberMessage(value);
  }
  return outcome;
}

namespace {

// The result as the user sees it in UTF-8.
void Show(std::string& text) {
  if (!Cp932::detail::SameInUtf8(text)) text = Cp932::ToUtf8(text);
}

}  // namespace

std::size_t detail::CharacterAt(std::string_view bytes, std::size_t column) {
  std::size_t character = 1;
  for (std::size_t i = 0; i + 1 < column && i < bytes.size(); ++character) {
    i += Cp932::detail::IsLeadByte(bytes[i]) ? 2 : 1;
  }
  return character;
}

std::optional<PictureUtf8> PictureUtf8::Compile(std::string_view picture, const Options& options,
                                                std::string& error) {
  std::string storage;
  std::string_view bytes;
  Cp932::Problem conversion;
  if (!RV_COM6B::detail::ToRoutine("PICTURE", picture, storage, bytes, error, conversion)) {
    return std::nullopt;
  }
  PictureProblem problem;
  std::optional<Picture> raw = Picture::Compile(bytes, options, problem);
  if (!raw) {
    problem.column = detail::CharacterAt(bytes, problem.column);
    error = problem.Message();
    return std::nullopt;
  }
  return PictureUtf8(std::move(*raw));
}

Utf8Edit PictureUtf8::Edit(std::string_view value) const {
  Utf8Edit edit;
  std::string storage;
  std::string_view bytes = value;
  if (!Cp932::detail::SameInCp932(value)) {
    Cp932::Problem problem;
    if (!RV_COM6B::detail::ToRoutine("VALUE", value, storage, bytes, edit.error, problem))
      return edit;
  }
  if (!raw_.EditTo(bytes, edit.text, edit.status)) {
    edit.error = NotANumberUtf8(value);
    return edit;
  }
  Show(edit.text);
  return edit;
}

Utf8Edit EditUtf8(std::string_view value, std::string_view picture, const Options& options) {
  std::string error;
  const std::optional<PictureUtf8> compiled = PictureUtf8::Compile(picture, options, error);
  if (!compiled) {
    Utf8Edit edit;
    edit.error = std::move(error);
    return edit;
  }
  return compiled->Edit(value);
}

}  // namespace RV_COM6B::Cobol
