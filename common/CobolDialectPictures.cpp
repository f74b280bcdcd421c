// SPDX-License-Identifier: MIT
// The pictures GnuCOBOL 3.1 refuses though the language takes them, one
// rule a row, each in cobc's own words; found by compiling many pictures
// with cobc (tests/cobol/acceptance.py holds the two against each other).
#include "CobolDialectPictures.h"

#include <algorithm>
#include <array>

namespace RV_COM6B::Cobol::detail {

namespace {

using Symbols = std::span<const PictureSymbol>;
using Step = DialectPictureRule::Step;

bool IsSign(char kind) { return kind == '+' || kind == '-' || kind == 'C' || kind == 'D'; }
bool IsInsertion(char kind) { return kind == 'B' || kind == '0' || kind == '/' || kind == ','; }

// Whether cobc reads `y` as written right after `x`, in one run: out of
// one repeat count, or with no count between them ("99", "9(2)"; not
// "9(1)9").
bool Together(const PictureSymbol& x, const PictureSymbol& y) {
  return y.column == x.column || y.column == x.column + 1;
}

// What the rules ask of a picture the language takes.
struct Shape {
  std::size_t n = 0;
  std::size_t point = 0;     // the decimal point's index ('.' or 'V'), or n
  char floating = 0;         // '+', '-', '$' of a floating string, or 0
  std::size_t currency = 0;  // the first currency symbol's index, or n
  std::size_t currencies = 0;
};

Shape ShapeOf(Symbols s) {
  Shape shape;
  shape.n = s.size();
  shape.point = shape.n;
  shape.currency = shape.n;
  std::size_t pluses = 0, minuses = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const char k = s[i].kind;
    if ((k == '.' || k == 'V') && shape.point == shape.n) shape.point = i;
    if (k == '+') ++pluses;
    if (k == '-') ++minuses;
    if (k == '$') {
      if (shape.currency == shape.n) shape.currency = i;
      ++shape.currencies;
    }
  }
  if (pluses >= 2) {
    shape.floating = '+';
  } else if (minuses >= 2) {
    shape.floating = '-';
  } else if (shape.currencies >= 2) {
    shape.floating = '$';
  }
  return shape;
}

// What cobc names a symbol that another cannot follow, and where that name
// stands in its order of names (the order of the columns of the language's
// chart of which symbols may precede which): cobc names the first of the
// symbols left of the one at fault that the one at fault cannot follow.
struct Seen {
  int rank;
  std::string name;
};

Seen SeenAs(Symbols s, std::size_t i, const Shape& shape) {
  const PictureSymbol& y = s[i];
  const bool beforePoint = i < shape.point;
  const std::string side = beforePoint ? "before" : "after";
  switch (y.kind) {
    case 'B':
    case '0':
    case '/': return {0, "B, 0 or /"};
    case ',': return {1, std::string(1, y.text)};
    case '.': return {2, std::string(1, y.text)};
    case 'C':
    case 'D': return {5, "CR or DB"};
    case 'Z':
    case '*': return {beforePoint ? 8 : 9, "a Z or * which is " + side + " the decimal point"};
    case '9': return {14, "9"};
    case 'V': return {17, "V"};
    case 'P': return {beforePoint ? 18 : 19, "a P which is " + side + " the decimal point"};
    default: break;
  }
  // '+', '-' and '$': fixed, or in a floating string (once two of them
  // stand left of the decimal point).
  const bool currency = y.kind == '$';
  const auto before = std::count_if(s.begin(), s.begin() + static_cast<std::ptrdiff_t>(shape.point),
                                    [&](const auto& z) { return z.kind == y.kind; });
  if (y.kind == shape.floating && before >= 2) {
    return {(currency ? 12 : 10) + (beforePoint ? 0 : 1),
            currency ? "a floating currency symbol string which is " + side + " the decimal point"
                     : "a floating +/- string which is " + side + " the decimal point"};
  }
  const bool leading =
      beforePoint &&
      std::none_of(s.begin(), s.begin() + static_cast<std::ptrdiff_t>(i),
                   [](const auto& z) { return z.kind == '9' || z.kind == 'Z' || z.kind == '*'; });
  if (currency) {
    return leading ? Seen{6, "a leading currency symbol"} : Seen{7, "a trailing currency symbol"};
  }
  return leading ? Seen{3, "a leading +/- sign"} : Seen{4, "a trailing +/- sign"};
}

// "a leading currency symbol" or "a leading +/- sign" (`what`) at `at`
// cannot follow the first of what stands left of it; a leading currency
// symbol may follow a leading sign, and of its own kind there is one (in
// that order of names).
std::string CannotFollow(Symbols s, std::size_t at, const Shape& shape, std::string_view what) {
  const bool currency = what.find("currency") != std::string_view::npos;
  std::optional<Seen> first;
  for (std::size_t i = 0; i < at; ++i) {
    Seen seen = SeenAs(s, i, shape);
    if (currency && seen.rank == 3) continue;
    if (!first || seen.rank < first->rank) first = std::move(seen);
  }
  // One of its own kind is a second of them.
  if (first && first->rank == (currency ? 6 : 3)) {
    return std::string(what) + " may only occur once in a PICTURE string";
  }
  return std::string(what) + " cannot follow " + (first ? first->name : "nothing");
}

PictureProblem Refuse(const PictureSymbol& at, std::string_view reason) {
  return {at.column,
          std::string(reason) + " (GnuCOBOL 3.1 refuses it, though the language takes it)"};
}

// A P string only at the very start or end of the picture; a V may stand
// beyond it ("VPP99", "V(1)PP99", "99PPV"; not "99PPV(1)"), no other
// symbol: not "$PP99", "99PPCR"; and written with a repeat count only on
// its last P.
std::optional<PictureProblem> PAtAnEnd(const ReadPicture& picture) {
  const Symbols s = picture.symbols;
  const auto from = std::find_if(s.begin(), s.end(), [](const auto& y) { return y.kind == 'P'; });
  if (from == s.end()) return std::nullopt;
  const auto to = std::find_if(from, s.end(), [](const auto& y) { return y.kind != 'P'; });
  const std::size_t before = static_cast<std::size_t>(from - s.begin());
  const std::size_t after = static_cast<std::size_t>(s.end() - to);
  // A V after it written alone, without a repeat count.
  const bool fits = before == 0 || (before == 1 && s.front().kind == 'V') || after == 0 ||
                    (after == 1 && s.back().kind == 'V' && s.back().column == picture.text.size());
  // A repeat count only on the last P written: "PP(2)9", not "P(2)P9".
  const auto counted = std::find_if(from, to, [&](const auto& y) {
    return y.column < picture.text.size() && picture.text[y.column] == '(';
  });
  const bool lastCounted = counted == to || std::all_of(counted, to, [&](const auto& y) {
                             return y.column == counted->column;
                           });
  if (fits && lastCounted) return std::nullopt;
  return Refuse(*from, "P must be at start or end of PICTURE string");
}

// A P that starts the picture puts what follows right of the decimal
// point: zero suppression cannot follow it ("PPZZ"; "VPPZZ" may).
std::optional<PictureProblem> SuppressionAfterLeadingP(const ReadPicture& picture) {
  const Symbols s = picture.symbols;
  if (s.empty() || s[0].kind != 'P') return std::nullopt;
  const auto z = std::find_if(s.begin(), s.end(),
                              [](const auto& y) { return y.kind == 'Z' || y.kind == '*'; });
  if (z == s.end()) return std::nullopt;
  return Refuse(*z,
                "a Z or * which is before the decimal point cannot follow a P which is after the "
                "decimal point");
}

// A currency symbol at the right end (before a trailing sign if any) after
// nothing but one run of one symbol is taken for a leading one: "999$",
// "Z(3)$CR", "+++$"; "9B9$", "+Z$" and "9(1)99$" are taken.
std::optional<PictureProblem> CurrencyAfterOneSymbol(const ReadPicture& picture) {
  const Symbols s = picture.symbols;
  const Shape shape = ShapeOf(s);
  if (shape.currencies != 1 || shape.currency == 0) return std::nullopt;
  const std::size_t c = shape.currency;
  if (c + 1 != shape.n && !(c + 2 == shape.n && IsSign(s.back().kind))) return std::nullopt;
  const char k = s[0].kind;
  for (std::size_t i = 1; i < c; ++i) {
    if (s[i].kind != k || !Together(s[i - 1], s[i])) return std::nullopt;
  }
  if (k == '9') return Refuse(s[c], "a leading currency symbol cannot follow 9");
  if (k == 'Z' || k == '*') {
    return Refuse(s[c],
                  "a leading currency symbol cannot follow a Z or * which is before the decimal "
                  "point");
  }
  if (k == '+' || k == '-') {
    return Refuse(s[c],
                  "a leading currency symbol cannot follow a floating +/- string which is before "
                  "the decimal point");
  }
  return std::nullopt;
}

// No currency symbol right of a floating sign string: "++9.99$".
std::optional<PictureProblem> CurrencyAfterFloatingSign(const ReadPicture& picture) {
  const Symbols s = picture.symbols;
  const Shape shape = ShapeOf(s);
  if ((shape.floating != '+' && shape.floating != '-') || shape.currencies != 1) {
    return std::nullopt;
  }
  const auto sign =
      std::find_if(s.begin(), s.end(), [&](const auto& y) { return y.kind == shape.floating; });
  if (static_cast<std::size_t>(sign - s.begin()) > shape.currency) return std::nullopt;
  // With it, a sign symbol past the decimal point is taken for a leading
  // one ("--.--$"), where two stand left of the point (with one, see
  // OneFloatingSymbolBeforePoint).
  const auto end = s.begin() + static_cast<std::ptrdiff_t>(shape.currency);
  const auto point = s.begin() + static_cast<std::ptrdiff_t>(std::min(shape.point, shape.n));
  if (shape.point < shape.currency && std::count_if(s.begin(), point, [&](const auto& y) {
                                        return y.kind == shape.floating;
                                      }) >= 2) {
    const auto at = std::find_if(s.begin() + static_cast<std::ptrdiff_t>(shape.point), end,
                                 [&](const auto& y) { return y.kind == shape.floating; });
    if (at != end) {
      return Refuse(*at, CannotFollow(s, static_cast<std::size_t>(at - s.begin()), shape,
                                      "a leading +/- sign"));
    }
  }
  return Refuse(s[shape.currency],
                "a trailing currency symbol cannot follow a floating +/- string which is before "
                "the decimal point");
}

// A floating currency string past the decimal point, then a trailing sign:
// its symbols past the point are taken for trailing currency symbols
// ("$$$.$$CR"; "$$$.$$" and "$$$.99CR" are taken).
std::optional<PictureProblem> FloatingCurrencyPastPointWithSign(const ReadPicture& picture) {
  const Symbols s = picture.symbols;
  const Shape shape = ShapeOf(s);
  if (shape.floating != '$' || shape.point == shape.n || !IsSign(s.back().kind)) {
    return std::nullopt;
  }
  const auto past = std::find_if(s.begin() + static_cast<std::ptrdiff_t>(shape.point), s.end(),
                                 [](const auto& y) { return y.kind == '$'; });
  if (past == s.end()) return std::nullopt;
  // Unless its symbols past the point stand together right before the
  // sign, the first of them is taken for a leading currency symbol.
  bool together = true;
  for (auto y = past; y + 1 != s.end(); ++y) {
    together = together && y->kind == '$' && (y == past || Together(*(y - 1), *y));
  }
  if (!together) {
    return Refuse(*past, CannotFollow(s, static_cast<std::size_t>(past - s.begin()), shape,
                                      "a leading currency symbol"));
  }
  return Refuse(*past,
                "a trailing currency symbol cannot follow a floating currency symbol string "
                "which is before the decimal point");
}

// A floating string needs two of its symbols left of the decimal point:
// with one, that one is taken for a fixed symbol ("$.$$", "+V++").
std::optional<PictureProblem> OneFloatingSymbolBeforePoint(const ReadPicture& picture) {
  const Symbols s = picture.symbols;
  const Shape shape = ShapeOf(s);
  if (shape.floating == 0 || shape.point == shape.n) return std::nullopt;
  const auto point = s.begin() + static_cast<std::ptrdiff_t>(shape.point);
  const auto is = [&](const auto& y) { return y.kind == shape.floating; };
  if (std::count_if(s.begin(), point, is) != 1) return std::nullopt;
  const std::string what =
      shape.floating == '$' ? "a leading currency symbol" : "a leading +/- sign";
  // The one left of the point is a leading symbol, which may follow
  // nothing (a currency symbol a leading sign).
  const auto lone = std::find_if(s.begin(), point, is);
  const std::size_t at = static_cast<std::size_t>(lone - s.begin());
  const bool afterSign = shape.floating == '$' && at == 1 && (s[0].kind == '+' || s[0].kind == '-');
  if (at > 0 && !afterSign) return Refuse(*lone, CannotFollow(s, at, shape, what));
  const auto after = std::count_if(point, s.end(), is);
  const auto first = std::find_if(point, s.end(), is);
  if (first == s.end()) return std::nullopt;
  // One symbol past the point is taken for a leading one unless it is the
  // last symbol; a currency symbol, unless only a trailing sign follows it,
  // or one simple insertion symbol, repeated or not ("$.$BB", not "$.$B/").
  const auto next = first + 1;
  const bool last = next == s.end() ||
                    (shape.floating == '$' &&
                     ((next + 1 == s.end() && IsSign(next->kind)) ||
                      (IsInsertion(next->kind) && std::all_of(next, s.end(), [&](const auto& y) {
                         return y.text == next->text;
                       }))));
  if (after == 1 && !last) {
    return Refuse(*first,
                  CannotFollow(s, static_cast<std::size_t>(first - s.begin()), shape, what));
  }
  if (shape.floating == '$') {
    return Refuse(*first, after == 1 ? "a trailing currency symbol cannot follow a leading "
                                       "currency symbol"
                                     : "a floating currency symbol string which is after the "
                                       "decimal point cannot follow a leading currency symbol");
  }
  return Refuse(*first, after == 1 ? "a trailing +/- sign cannot follow a leading +/- sign"
                                   : "a floating +/- string which is after the decimal point "
                                     "cannot follow a leading +/- sign");
}

// A picture whose only digit positions are a floating currency string needs
// two of its symbols together, or a P: "$,$", "$B$B$" and "$(1)$" are
// refused, "$$B$", "$(2)" and "$,$P" taken.
std::optional<PictureProblem> CurrencySymbolsApart(const ReadPicture& picture) {
  const Symbols s = picture.symbols;
  const Shape shape = ShapeOf(s);
  if (shape.floating != '$') return std::nullopt;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const char k = s[i].kind;
    if (k == '9' || k == 'Z' || k == '*' || k == 'P') return std::nullopt;
    if (k == '$' && i + 1 < s.size() && s[i + 1].kind == '$' && Together(s[i], s[i + 1])) {
      return std::nullopt;
    }
  }
  return Refuse(s[shape.currency],
                "PICTURE string must contain at least one of the set A, N, X, Z, 1, 9 and *; or "
                "at least two of the set +, - and the currency symbol");
}

// A lower-case letter as CURRENCY SIGN IS: cobc reads the picture in upper
// case, where the letter is then no symbol.
std::optional<PictureProblem> LowerCaseCurrencySign(const ReadPicture& picture) {
  const Symbols s = picture.symbols;
  const Options& options = picture.options;
  const std::string_view sign = options.currencySign;
  if (sign.size() != 1 || options.pictureSymbol != 0 || sign[0] < 'a' || sign[0] > 'z') {
    return std::nullopt;
  }
  const auto c = std::find_if(s.begin(), s.end(), [](const auto& y) { return y.kind == '$'; });
  if (c == s.end()) return std::nullopt;
  return Refuse(*c, std::string("invalid PICTURE character '") +
                        static_cast<char>(sign[0] - 'a' + 'A') + "'");
}

// Without CURRENCY SIGN IS the currency symbol is '$' alone: the byte 0x5C
// ('\', shown as the yen sign), which the language's rules here take as a
// currency symbol too, is no character of a picture.
std::optional<PictureProblem> BackslashNotCurrency(const ReadPicture& picture) {
  if (!picture.options.currencySign.empty()) return std::nullopt;
  const Symbols s = picture.symbols;
  const auto c = std::find_if(s.begin(), s.end(),
                              [](const auto& y) { return y.kind == '$' && y.text == '\\'; });
  if (c == s.end()) return std::nullopt;
  return Refuse(*c, "invalid PICTURE character '\\'");
}

// A picture of nothing but 9, V and P makes a numeric item, of 38 digits at
// most, P's places counted: not "9(39)", "9(30)P(9)". A numeric-edited one
// may have more.
std::optional<PictureProblem> NumericOver38Digits(const ReadPicture& picture) {
  const Symbols s = picture.symbols;
  constexpr std::size_t kMost = 38;
  std::size_t digits = 0;
  const PictureSymbol* over = nullptr;
  for (const PictureSymbol& y : s) {
    if (y.kind != '9' && y.kind != 'V' && y.kind != 'P') return std::nullopt;
    if (y.kind != 'V' && ++digits == kMost + 1) over = &y;
  }
  if (over == nullptr) return std::nullopt;
  return Refuse(*over, "numeric field cannot be larger than 38 digits");
}

constexpr std::array<DialectPictureRule, 10> kGnuCobol31Rules{{
    {"lower-case-currency-sign", LowerCaseCurrencySign, Step::kReading},
    {"backslash-not-currency", BackslashNotCurrency, Step::kReading},
    {"p-at-an-end", PAtAnEnd, Step::kReading},
    {"currency-symbols-apart", CurrencySymbolsApart, Step::kCounting},
    {"suppression-after-leading-p", SuppressionAfterLeadingP},
    {"currency-after-one-symbol", CurrencyAfterOneSymbol},
    {"currency-after-floating-sign", CurrencyAfterFloatingSign},
    {"one-floating-symbol-before-point", OneFloatingSymbolBeforePoint},
    {"floating-currency-past-point-with-sign", FloatingCurrencyPastPointWithSign},
    {"numeric-over-38-digits", NumericOver38Digits, Step::kItem},
}};

}  // namespace

std::span<const DialectPictureRule> DialectPictureRules(Dialect dialect) {
  if (dialect == Dialect::kGnuCobol31) return kGnuCobol31Rules;
  return {};
}

std::optional<PictureProblem> DialectRefusal(const ReadPicture& picture) {
  std::optional<PictureProblem> first;
  DialectPictureRule::Step step = DialectPictureRule::Step::kOrder;
  for (const DialectPictureRule& rule : DialectPictureRules(picture.options.dialect)) {
    std::optional<PictureProblem> problem = rule.refusal(picture);
    if (problem &&
        (!first || rule.step < step || (rule.step == step && problem->column < first->column))) {
      first = std::move(problem);
      step = rule.step;
    }
  }
  return first;
}

std::optional<std::string> DialectOptionsRefusal(const Options& options) {
  if (options.dialect == Dialect::kGnuCobol31 && options.pictureSymbol != 0) {
    return "PICTURE SYMBOL: separate currency symbol and currency string is not implemented "
           "(GnuCOBOL 3.1 shows the symbol itself, not the string)";
  }
  return std::nullopt;
}

const DialectLeniency& LeniencyOf(Dialect dialect) {
  static constexpr DialectLeniency kStandard{};
  // Seen with cobc: "99.(1)" of 1.5 is "01.", "99CR(1)" of -5 "05CR",
  // "V++" of 0.07 "+7".
  static constexpr DialectLeniency kGnuCobol31{
      .countedPunctuationEnd = true, .creditDebitCountOfOne = true, .floatAfterPoint = true};
  return dialect == Dialect::kGnuCobol31 ? kGnuCobol31 : kStandard;
}

}  // namespace RV_COM6B::Cobol::detail
