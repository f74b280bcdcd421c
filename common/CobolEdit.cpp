// SPDX-License-Identifier: MIT
// COBOL's MOVE of a number into a compiled numeric-edited picture, and the
// one-shot and UTF-8 entries around it.
#include <cstring>

#include "CobolOps.h"
#include "CobolPicture.h"
#include "Cp932.h"
#include "EscapeControls.h"
#include "PlainText.h"
#include "RoutineText.h"

namespace RV_COM6B::Cobol {

namespace {

// A plain number's parts: its integer digits (with the grouping commas, if
// any), its fraction digits, and its sign.
struct Number {
  std::string_view intText;
  std::string_view frac;
  bool negative = false;
};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Reads a plain number, by IsPlainNumber's grammar, in the same pass that
// finds its parts; false for anything else.
bool Read(std::string_view value, Number& number) {
  const char* p = value.data();
  const std::size_t size = value.size();
  std::size_t i = 0;
  const auto takeSign = [&] {
    if (i < size && (p[i] == '-' || p[i] == '+')) {
      number.negative = p[i++] == '-';
      return true;
    }
    return false;
  };
  while (i < size && p[i] == ' ') ++i;
  bool signed_ = takeSign();
  if (i < size && p[i] == '\\') {
    ++i;
    if (!signed_) signed_ = takeSign();
  }
  const std::size_t intStart = i;
  while (i < size && IsDigit(p[i])) ++i;
  const std::size_t group = i - intStart;
  std::size_t digits = group;
  if (group > 0 && i < size && p[i] == ',') {
    if (group > 3) return false;
    while (i < size && p[i] == ',') {
      const std::size_t start = ++i;
      while (i < size && i - start < 4 && IsDigit(p[i])) ++i;
      if (i - start != 3) return false;
      digits += 3;
    }
  }
  number.intText = value.substr(intStart, i - intStart);
  if (i < size && p[i] == '.') {
    const std::size_t start = ++i;
    while (i < size && IsDigit(p[i])) ++i;
    if (i == start) return false;
    number.frac = value.substr(start, i - start);
    digits += i - start;
  }
  if (digits == 0) return false;
  if (!signed_) takeSign();
  return i == size;
}

// The value quoted for a message, controls escaped, cut to a few dozen bytes.
std::string QuoteValue(std::string_view utf8) {
  constexpr std::size_t kMax = 40;
  std::string shown = EscapeControls(utf8);
  if (shown.size() > kMax) {
    std::size_t cut = kMax;
    while (cut > 0 && (static_cast<unsigned char>(shown[cut]) & 0xC0) == 0x80) --cut;
    shown.resize(cut);
    shown += "\xE2\x80\xA6";  // …
  }
  return "\xC2\xAB" + shown + "\xC2\xBB";  // «…»
}

std::string NotANumberUtf8(std::string_view utf8) {
  return "VALUE: " + QuoteValue(utf8) +
         " is not a number: COBOL moves numbers (digits, an optional sign, currency sign, "
         "grouping commas and point)";
}

}  // namespace

std::string NotANumberMessage(std::string_view value) {
  return NotANumberUtf8(Cp932::ToUtf8(value));
}

bool Picture::EditTo(std::string_view value, char* out, EditStatus& status) const {
  Number number;
  if (!Read(value, number)) return false;

  // The digits the picture keeps, by place from its highest (a cell's
  // `exp` indexes them), and what is lost at either end.
  const auto span = static_cast<std::size_t>(maxExp_ - minExp_ + 1);
  char small[kSmallSpan];
  std::string large;
  char* kept = small;
  if (span > kSmallSpan) {
    large.resize(span);
    kept = large.data();
  }
  std::memset(kept, '0', span);
  EditStatus result;
  bool nonZero = false;
  const auto place = [&](char c, int exp) {
    if (exp > maxExp_) {
      result.overflow |= c != '0';
    } else if (exp < minExp_) {
      result.truncated |= c != '0';
    } else {
      kept[maxExp_ - exp] = c;
      nonZero |= c != '0';
    }
  };
  int exp = 0;
  for (std::size_t k = number.intText.size(); k-- > 0;) {
    const char c = number.intText[k];
    if (c != ',') place(c, exp++);
  }
  exp = -1;
  for (const char c : number.frac) place(c, exp--);
  status = result;

  const std::size_t width = cells_.size();
  if (!nonZero) {
    if (zeroIsBlank_) {
      std::memset(out, ' ', width);
      return true;
    }
    if (zeroIsStars_) {
      for (std::size_t i = 0; i < width; ++i) {
        out[i] = cells_[i].op == kPoint ? cells_[i].ch : '*';
      }
      return true;
    }
  }
  // A value that keeps no digit but zeros is zero, and zero has no sign.
  const bool negative = number.negative && nonZero;
  char floatChar = floatSymbol_;
  if (floatChar == '+') {
    floatChar = negative ? '-' : '+';
  } else if (floatChar == '-') {
    floatChar = negative ? '-' : ' ';
  }

  enum { kLead, kSuppressing, kShown } state = suppressed_ ? kLead : kShown;
  std::size_t floatAt = 0;
  const char fill = fill_;
  const detail::Cell* cells = cells_.data();
  for (std::size_t i = 0; i < width; ++i) {
    const detail::Cell cell = cells[i];
    switch (cell.op) {
      case kDigit:
        if (state != kShown) {
          if (state == kSuppressing && floatSymbol_) out[floatAt] = floatChar;
          state = kShown;
        }
        out[i] = kept[cell.exp];
        break;
      case kSuppress: {
        const char d = kept[cell.exp];
        if (state != kShown && d == '0') {
          state = kSuppressing;
          out[i] = fill;
        } else {
          state = kShown;
          out[i] = d;
        }
        break;
      }
      case kFloatFirst:
        state = kSuppressing;
        floatAt = i;
        out[i] = ' ';
        break;
      case kFloatDigit: {
        const char d = kept[cell.exp];
        if (state == kShown) {
          out[i] = d;
        } else if (d == '0') {
          floatAt = i;
          out[i] = ' ';
        } else {
          out[floatAt] = floatChar;
          state = kShown;
          out[i] = d;
        }
        break;
      }
      case kInsert:
        if (state == kSuppressing) {
          if (floatSymbol_) floatAt = i;
          out[i] = fill;
        } else {
          out[i] = cell.ch;
        }
        break;
      case kPoint:
        if (state == kSuppressing && floatSymbol_) out[floatAt] = floatChar;
        state = kShown;
        out[i] = cell.ch;
        break;
      case kPlus: out[i] = negative ? '-' : '+'; break;
      case kNeg: out[i] = negative ? cell.ch : ' '; break;
      default: out[i] = cell.ch; break;
    }
  }
  return true;
}

bool Picture::EditTo(std::string_view value, char* out) const {
  EditStatus status;
  return EditTo(value, out, status);
}

bool Picture::EditTo(std::string_view value, std::string& out, EditStatus& status) const {
  const std::size_t before = out.size();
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

Outcome Edit(std::string_view value, std::string_view picture, Options options) {
  Outcome outcome;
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
  for (std::size_t i = 0; i + 1 < column && i < bytes.size(); ++i, ++character) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    if ((b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC)) ++i;
  }
  return character;
}

std::optional<PictureUtf8> PictureUtf8::Compile(std::string_view picture, Options options,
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

Outcome PictureUtf8::Edit(std::string_view value) const {
  Outcome edit;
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

Outcome EditUtf8(std::string_view value, std::string_view picture, Options options) {
  std::string error;
  const std::optional<PictureUtf8> compiled = PictureUtf8::Compile(picture, options, error);
  if (!compiled) {
    Outcome edit;
    edit.error = std::move(error);
    return edit;
  }
  return compiled->Edit(value);
}

}  // namespace RV_COM6B::Cobol
