// SPDX-License-Identifier: MIT
// Compiles a numeric-edited PICTURE into the cells of CobolPicture.h,
// refusing, as a compiler does, a picture the language's rules refuse.
#include "CobolPicture.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "CobolDialect.h"
#include "CobolDialectPictures.h"
#include "CobolOps.h"
#include "Cp932Bytes.h"

namespace RV_COM6B::Cobol {

std::string PictureProblem::Message() const {
  if (column == 0) return rule;
  return "PICTURE: column " + std::to_string(column) + ": " + rule;
}

void PictureProblem::NameCurrencyOption(std::string_view option) {
  if (!currencyHint || option.empty() || rule.empty() || rule.back() != ')') return;
  rule.insert(rule.size() - 1, ": " + std::string(option));
  currencyHint = false;
}

// The base class is initialised before the member, so the message is built before the problem is
// moved from.
PictureError::PictureError(PictureProblem problem)
    : std::invalid_argument(problem.Message()), problem_(std::move(problem)) {}

namespace {

// Beyond this many positions a picture is refused: every exponent of a
// digit position then fits a Cell.
constexpr std::size_t kMaxPositions = 32767;

// One symbol of the picture after repeat counts are spelled out.
using Sym = detail::PictureSymbol;

std::string Quote(char c) {
  const auto byte = static_cast<unsigned char>(c);
  if (byte == 0x5C) return "'\\'";
  if (byte > 0x20 && byte < 0x7F) return std::string("'") + c + "'";
  return "byte 0x" + Cp932::detail::Hex(byte, 2);
}

// A CR or DB symbol keeps only its first letter in text, so both are named in full here.
std::string Name(const Sym& s) {
  if (s.kind == 'C') return "CR";
  if (s.kind == 'D') return "DB";
  return Quote(s.text);
}

bool IsInsertion(char kind) { return kind == 'B' || kind == '0' || kind == '/' || kind == ','; }

// Why the language refuses `c` as the currency symbol (`what` names the
// option that gives it), or "" when it takes it: a digit, a space, a letter
// that is a picture symbol (in either case, as the picture reads them), the
// other symbols and COBOL's punctuation and quotes (ISO 2002's list for
// CURRENCY SIGN IS, as GnuCOBOL 3.1 holds it), or no printable character.
std::string SymbolProblem(std::string_view what, char c) {
  const auto byte = static_cast<unsigned char>(c);
  const std::string head = std::string(what) + ": " + Quote(c) + " cannot be the currency symbol: ";
  if (c == ' ') return head + "a space";
  if (!((byte > 0x20 && byte < 0x7F) || (byte >= 0xA1 && byte <= 0xDF))) {
    return head + "it is no printable single-byte character";
  }
  if (c >= '0' && c <= '9') return head + "a digit";
  if (std::string_view("ABCDENPRSVXZ").find(c) != std::string_view::npos) {
    return head + "a picture symbol of its own";
  }
  if (std::string_view("abcdenprsvxz").find(c) != std::string_view::npos) {
    return head + "the picture reads it as the symbol " + Quote(static_cast<char>(c - 'a' + 'A'));
  }
  if (std::string_view("*+-,./").find(c) != std::string_view::npos) {
    return head + "a picture symbol of its own";
  }
  if (std::string_view(";()\"'=").find(c) != std::string_view::npos) {
    return head + "COBOL's punctuation or a quotation mark";
  }
  return {};
}

}  // namespace

bool IsCurrencySymbolAllowed(char c) { return SymbolProblem("", c).empty(); }

std::optional<std::string> CheckOptions(const Options& options) {
  const std::string_view sign = options.currencySign;
  if (sign.empty()) {
    if (options.pictureSymbol == 0) return std::nullopt;
    return "PICTURE SYMBOL: given without CURRENCY SIGN IS, the string it stands for";
  }
  if (sign.size() > kMaxCurrencySign) {
    return "CURRENCY SIGN: " + std::to_string(sign.size()) + " bytes, more than " +
           std::to_string(kMaxCurrencySign);
  }
  std::size_t characters = 0;
  for (std::size_t i = 0; i < sign.size(); ++i, ++characters) {
    const auto byte = static_cast<unsigned char>(sign[i]);
    const std::string at = "CURRENCY SIGN: byte 0x" + Cp932::detail::Hex(byte, 2) + " at byte " +
                           std::to_string(i + 1);
    if (byte < 0x20 || byte == 0x7F) return at + " is a control character";
    if (Cp932::detail::IsLeadByte(byte)) {
      if (i + 1 == sign.size() || !Cp932::detail::IsTrailByte(sign[i + 1])) {
        return at + " starts no double-byte character of code page 932";
      }
      ++i;
    } else if (byte == 0x80 || byte == 0xA0 || byte >= 0xFD) {
      return at + " is no character of code page 932";
    }
  }
  if (options.pictureSymbol == 0) {
    if (sign.size() != 1) {
      return "CURRENCY SIGN: " + std::to_string(characters) +
             (characters == 1 ? " character of " : " characters of ") +
             std::to_string(sign.size()) +
             " bytes: without PICTURE SYMBOL the currency sign is one single-byte character, "
             "its own symbol in the picture";
    }
    if (std::string problem = SymbolProblem("CURRENCY SIGN", sign[0]); !problem.empty()) {
      return problem;
    }
    return std::nullopt;
  }
  if (std::string problem = SymbolProblem("PICTURE SYMBOL", options.pictureSymbol);
      !problem.empty()) {
    return problem;
  }
  for (const char c : sign) {
    if ((c >= '0' && c <= '9') || c == '+' || c == '-' || c == ',' || c == '.') {
      return "CURRENCY SIGN: the currency string holds " + Quote(c) +
             ", which would read as part of the number (no digit, '+', '-', ',' or '.')";
    }
  }
  return std::nullopt;
}

struct PictureCompiler {
  std::string_view text;
  Options options;
  std::vector<Sym> syms;
  PictureProblem problem;

  // Always returns false, so that a check can record its rule and leave in one statement.
  bool Fail(std::size_t column, std::string rule) {
    problem = {column, std::move(rule)};
    return false;
  }

  // The character that is not a symbol, with what the currency symbol is
  // where it could be one.
  bool NotASymbol(std::size_t column, char c) {
    std::string rule = Quote(c) + " is not a symbol of a numeric-edited picture";
    const bool couldBe = IsCurrencySymbolAllowed(c);
    if (couldBe && named()) {
      rule += " (the currency symbol is " + Quote(symbol()) + ", of CURRENCY SIGN IS)";
    } else if (couldBe) {
      rule += " (the currency symbol is '$' or '\\'; CURRENCY SIGN IS names another)";
    }
    Fail(column, std::move(rule));
    problem.currencyHint = couldBe && !named();
    return false;
  }

  // Whether the program names its own currency (CURRENCY SIGN IS), and its
  // symbol in the picture.
  bool named() const { return !options.currencySign.empty(); }
  char symbol() const {
    return options.pictureSymbol != 0 ? options.pictureSymbol : options.currencySign[0];
  }

  // Reads the symbols, spelling out repeat counts.
  bool Read() {
    if (text.empty()) return Fail(1, "the picture is empty");
    const char own = named() ? symbol() : '\0';
    char currency = 0;
    bool afterCount = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
      const char c = text[i];
      const std::size_t column = i + 1;
      const char upper = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
      if (c == '(') {
        if (syms.empty() || afterCount) {
          return Fail(column, "a repeat count must follow a picture symbol");
        }
        const Sym last = syms.back();
        const bool credit = last.kind == 'C' || last.kind == 'D';
        if (credit && !detail::LeniencyOf(options.dialect).creditDebitCountOfOne) {
          return Fail(column, Name(last) + " cannot be repeated");
        }
        std::size_t j = i + 1;
        std::size_t count = 0;
        while (j < text.size() && text[j] >= '0' && text[j] <= '9') {
          count = std::min<std::size_t>(count * 10 + static_cast<std::size_t>(text[j] - '0'),
                                        kMaxPositions + 1);
          ++j;
        }
        if (j == i + 1) return Fail(column, "a repeat count needs a number in its parentheses");
        if (j == text.size() || text[j] != ')') return Fail(column, "a repeat count needs its ')'");
        if (count == 0) return Fail(column, "a repeat count must be at least 1");
        if (credit && count != 1) return Fail(column, Name(last) + " cannot be repeated");
        if (syms.size() + count - 1 > kMaxPositions) {
          return Fail(column,
                      "the picture has more than " + std::to_string(kMaxPositions) + " positions");
        }
        syms.insert(syms.end(), count - 1, last);
        i = j;
        afterCount = true;
        continue;
      }
      afterCount = false;
      if (c == ')') return Fail(column, "')' without its '('");
      char kind = 0;
      // A program's own currency symbol is case-sensitive, and is no other
      // symbol: -1, which no byte is.
      constexpr int kOwnCurrency = -1;
      switch (own != 0 && c == own ? kOwnCurrency
                                   : static_cast<int>(static_cast<unsigned char>(upper))) {
        case kOwnCurrency: kind = '$'; break;
        case '9':
        case 'Z':
        case '*':
        case '+':
        case '-':
        case 'B':
        case '0':
        case '/':
        case 'V':
        case 'P': kind = upper; break;
        case 'C':
        case 'D': {
          const char want = upper == 'C' ? 'R' : 'B';
          const char next = i + 1 < text.size() ? text[i + 1] : '\0';
          if (next != want && next != want - 'A' + 'a') {
            return Fail(column, Quote(c) +
                                    " is not a symbol; the credit and debit symbols are "
                                    "CR and DB");
          }
          kind = upper;
          ++i;
          break;
        }
        case ',': kind = options.decimalComma ? '.' : ','; break;
        case '.': kind = options.decimalComma ? ',' : '.'; break;
        case '$':
        case '\\':
          if (own != 0) return NotASymbol(column, c);
          if (currency != 0 && currency != c) {
            return Fail(column,
                        "a second currency symbol: " + Quote(c) + " after " + Quote(currency));
          }
          currency = c;
          kind = '$';
          break;
        default: return NotASymbol(column, c);
      }
      if (syms.size() + 1 > kMaxPositions) {
        return Fail(column,
                    "the picture has more than " + std::to_string(kMaxPositions) + " positions");
      }
      syms.push_back({kind, c, column});
    }
    return true;
  }

  // What a currency symbol shows: the program's currency string, or the
  // symbol itself.
  std::string_view CurrencyOf(const Sym& s) const {
    return named() ? std::string_view(options.currencySign) : std::string_view(&s.text, 1);
  }

  // Checks the symbols against the language's rules and builds `out`.
  bool Build(Picture& out) {
    const std::size_t n = syms.size();
    const auto count = [&](char kind) {
      return static_cast<std::size_t>(
          std::count_if(syms.begin(), syms.end(), [&](const Sym& s) { return s.kind == kind; }));
    };
    const auto first = [&](char kind) {
      return static_cast<std::size_t>(
          std::find_if(syms.begin(), syms.end(), [&](const Sym& s) { return s.kind == kind; }) -
          syms.begin());
    };

    // The decimal point: one at most, never at the end.
    std::size_t point = n;
    for (std::size_t i = 0; i < n; ++i) {
      if (syms[i].kind != '.' && syms[i].kind != 'V') continue;
      if (point != n) {
        return Fail(syms[i].column, syms[i].kind == syms[point].kind
                                        ? "a second decimal point"
                                        : "'V' and a decimal point in one picture");
      }
      point = i;
    }
    if ((syms[n - 1].kind == '.' || syms[n - 1].kind == ',') &&
        !(detail::LeniencyOf(options.dialect).countedPunctuationEnd && text.back() == ')')) {
      return Fail(syms[n - 1].column, "a picture cannot end with " + Quote(syms[n - 1].text) +
                                          ", which a COBOL program reads as punctuation");
    }

    // The sign: one of '+', '-', CR, DB; '+' or '-' repeated is a floating string.
    std::size_t signs = 0;
    char signKind = 0;
    for (std::size_t i = 0; i < n; ++i) {
      const char k = syms[i].kind;
      if (k != '+' && k != '-' && k != 'C' && k != 'D') continue;
      if (signKind != 0 && (k != signKind || k == 'C' || k == 'D')) {
        return Fail(syms[i].column, "a second sign: " + Name(syms[i]) + " after " +
                                        Name(syms[first(signKind)]) +
                                        " (one picture has one sign, and a floating string one "
                                        "symbol)");
      }
      signKind = k;
      ++signs;
    }
    const std::size_t signAt = signKind ? first(signKind) : n;
    if ((signKind == 'C' || signKind == 'D') && signAt != n - 1) {
      return Fail(syms[signAt].column, Name(syms[signAt]) + " must be the rightmost symbol");
    }
    const std::size_t currencies = count('$');
    const std::size_t currencyAt = first('$');
    const bool fixedLeadSign = signs == 1 && signAt == 0 && (signKind == '+' || signKind == '-');
    const bool trailingSign = signs == 1 && signAt == n - 1;
    if (signs == 1 && (signKind == '+' || signKind == '-') && signAt != 0 && signAt != n - 1) {
      return Fail(syms[signAt].column,
                  "a single " + Name(syms[signAt]) + " must be the leftmost or rightmost symbol");
    }
    // Whether only simple insertion symbols stand in [from, to).
    const auto insertionsOnly = [&](std::size_t from, std::size_t to) {
      return std::all_of(syms.begin() + static_cast<std::ptrdiff_t>(from),
                         syms.begin() + static_cast<std::ptrdiff_t>(std::max(from, to)),
                         [](const Sym& s) { return IsInsertion(s.kind); });
    };
    char floating = 0;
    std::size_t floatStart = n;
    if (signs >= 2) {
      floating = signKind;
      floatStart = signAt;
    } else if (currencies >= 2) {
      floating = '$';
      floatStart = currencyAt;
    }
    // A dialect may take a point first and then only the floating string.
    const bool floatAfterPoint =
        floating && point == 0 && floatStart == 1 &&
        detail::LeniencyOf(options.dialect).floatAfterPoint &&
        (floating != '$' || CurrencyOf(syms[1]).size() == 1) &&
        std::all_of(syms.begin() + 1, syms.end(), [&](const Sym& s) { return s.kind == floating; });
    if (floating && point < floatStart && !floatAfterPoint) {
      return Fail(syms[floatStart].column,
                  "a floating insertion string must have a symbol left of the decimal point");
    }
    if (signs >= 2 && currencies >= 2) {
      const std::size_t later = std::max(signAt, currencyAt);
      return Fail(syms[later].column, "a second floating insertion string: " + Name(syms[later]) +
                                          " after " + Name(syms[std::min(signAt, currencyAt)]) +
                                          " (one picture floats one symbol)");
    }
    if (floating == '$') {
      // Left of a floating currency string: a leading sign, then simple insertion.
      if (!floatAfterPoint && !insertionsOnly(fixedLeadSign ? 1 : 0, floatStart)) {
        return Fail(syms[floatStart].column,
                    "a floating currency string must start the picture, after a leading sign and "
                    "simple insertion symbols if any");
      }
    } else if (currencies == 1) {
      // A fixed currency symbol at either end: first, or after a leading
      // sign; last, or before a trailing sign.
      const bool leading = currencyAt == 0 || (currencyAt == 1 && fixedLeadSign);
      const bool trailing = currencyAt == n - 1 || (currencyAt + 2 == n && trailingSign);
      if (!leading && !trailing) {
        return Fail(syms[currencyAt].column,
                    "the currency symbol must lead the picture, after a leading sign if any, or "
                    "end it, before a trailing sign if any");
      }
    }
    if (signs >= 2) {
      // Left of a floating sign string: a leading currency symbol, then simple insertion.
      const bool leadingCurrency = currencies == 1 && currencyAt == 0;
      if (!floatAfterPoint && !insertionsOnly(leadingCurrency ? 1 : 0, floatStart)) {
        return Fail(syms[floatStart].column, "a floating " + Name(syms[floatStart]) +
                                                 " string must start the picture, after a "
                                                 "currency symbol and simple insertion symbols "
                                                 "if any");
      }
    }

    // The floating string runs from its first symbol to its last, with only
    // grouping symbols, 'B', '0', '/' and the decimal point inside it.
    std::size_t floatEnd = n;
    bool floatPastPoint = false;
    if (floating) {
      std::size_t last = floatStart;
      std::size_t i = floatStart + 1;
      for (; i < n; ++i) {
        const char k = syms[i].kind;
        if (k == floating) {
          last = i;
        } else if (!IsInsertion(k) && k != '.' && k != 'V') {
          break;
        }
      }
      floatEnd = last;
      if (last == floatStart) {
        return Fail(syms[floatStart].column,
                    "a floating string needs two or more " + Name(syms[floatStart]) + " together");
      }
      for (std::size_t j = last + 1; j < n; ++j) {
        if (syms[j].kind == floating) {
          return Fail(syms[j].column,
                      Name(syms[j]) + " after the end of its floating insertion string");
        }
      }
      floatPastPoint = point < floatEnd;
    }

    // Zero suppression: 'Z' or '*', never both, never with a floating
    // string, before every '9'; right of the point only when every digit
    // position is 'Z' (or '*').
    char suppress = 0;
    const std::size_t nines = count('9');
    for (std::size_t i = 0; i < n; ++i) {
      const char k = syms[i].kind;
      if (k == '9' && floatPastPoint) {
        return Fail(syms[i].column,
                    "'9' with a floating insertion string past the decimal point: every digit "
                    "position must then be " +
                        Name(syms[floatStart]));
      }
      if (k != 'Z' && k != '*') continue;
      if (floating) {
        return Fail(syms[i].column,
                    Name(syms[i]) + " and a floating insertion string in one picture");
      }
      if (suppress && k != suppress) {
        return Fail(syms[i].column, "'Z' and '*' in one picture");
      }
      suppress = k;
      if (nines > 0 && first('9') < i) {
        return Fail(syms[i].column,
                    Name(syms[i]) + " after '9': zero suppression must lead the digit positions");
      }
      if (point < i && nines > 0) {
        return Fail(syms[i].column, Name(syms[i]) +
                                        " right of the decimal point: every digit position must "
                                        "then be " +
                                        Name(syms[i]));
      }
    }
    if (suppress == '*' && options.blankWhenZero) {
      return Fail(syms[first('*')].column, "BLANK WHEN ZERO cannot be given with '*'");
    }

    // The digit positions, and P scaling at one end of them. A dialect may
    // make a floating string's first symbol one, after a fixed symbol.
    const detail::DialectRules& rules = detail::RulesOf(options.dialect);
    // A dialect may read a floating currency string's trailing sign as its
    // units digit position (the symbols are as read again once Build ends).
    std::size_t shownCurrency = n;
    bool signIsDigit = false;
    struct Restore {
      std::vector<Sym>& syms;
      std::vector<Sym> saved;
      ~Restore() {
        if (!saved.empty()) syms = std::move(saved);
      }
    } restore{syms, {}};
    // When the string's first symbol stands alone before an insertion
    // symbol, it is a fixed currency symbol, and the rest of the string,
    // the sign included, digit positions.
    std::size_t fixedCurrency = n;
    if (rules.currencyBeforeTrailingSign && floating == '$' && trailingSign &&
        (signKind == '+' || signKind == '-') && n >= 3 && syms[n - 2].kind == '$' &&
        floatStart + 2 < n) {
      restore.saved = syms;
      syms[n - 1].kind = '$';
      signIsDigit = true;
      if (syms[floatStart + 1].kind == '$') {
        shownCurrency = floatStart + 1;
        while (shownCurrency + 2 < n && syms[shownCurrency + 1].kind == '$') ++shownCurrency;
      } else {
        fixedCurrency = floatStart;
        while (syms[++floatStart].kind != '$') {
        }
      }
    }
    const bool floatAllDigits =
        rules.overflowStartsSignificance &&
        ((floating == '$' && fixedLeadSign) ||
         ((floating == '+' || floating == '-') && currencies == 1 && currencyAt == 0) ||
         fixedCurrency < n);
    const auto isDigit = [&](std::size_t i) {
      const char k = syms[i].kind;
      return k == '9' || k == 'Z' || k == '*' ||
             (k == floating && (i != floatStart || floatAllDigits) && i != fixedCurrency);
    };
    std::size_t firstDigit = n, lastDigit = n;
    for (std::size_t i = 0; i < n; ++i) {
      if (!isDigit(i)) continue;
      if (firstDigit == n) firstDigit = i;
      lastDigit = i;
    }
    if (firstDigit == n) {
      return Fail(syms[0].column,
                  "the picture has no digit position: '9', 'Z', '*' or a floating string");
    }
    const std::size_t ps = count('P');
    std::size_t leftP = 0, rightP = 0;
    if (ps > 0) {
      const std::size_t pAt = first('P');
      for (std::size_t i = pAt; i < pAt + ps; ++i) {
        if (i >= n || syms[i].kind != 'P') {
          std::size_t j = i;
          while (syms[j].kind != 'P') ++j;
          return Fail(syms[j].column, "'P' must form one string at one end of the digit positions");
        }
      }
      if (pAt < firstDigit) {
        if (point != n && point > pAt) {
          return Fail(syms[point].column, "the decimal point must come before a leading 'P'");
        }
        leftP = ps;
      } else if (pAt > lastDigit) {
        if (point != n && point > pAt && syms[point].kind == '.') {
          return Fail(syms[point].column, "a decimal point after a trailing 'P'");
        }
        if (point < pAt) {
          return Fail(syms[pAt].column,
                      "a trailing 'P' after the decimal point: P scales the integer digits");
        }
        rightP = ps;
      } else {
        return Fail(syms[pAt].column, "'P' between digit positions");
      }
    }

    // The cells, left to right, with each digit position's power of ten.
    std::size_t intDigits = 0, fracDigits = 0;
    for (std::size_t i = 0; i < n; ++i) {
      if (!isDigit(i)) continue;
      if (i < point && leftP == 0) {
        ++intDigits;
      } else {
        ++fracDigits;
      }
    }
    const char pointChar = options.decimalComma ? ',' : '.';
    const char groupChar = options.decimalComma ? '.' : ',';
    int intLeft = static_cast<int>(intDigits);
    int fracSeen = 0;
    out.cells_.clear();
    out.cells_.reserve(n + 1 + currencies * options.currencySign.size());
    // The decimal point's column, implied or not: a '.' cell's own; for 'V',
    // or a leading 'P' with no point, the column right of it. Suppression and
    // floating insertion stop there.
    std::size_t pointColumn = n + 2;
    std::vector<std::size_t> cellOf(n, 0);  // each symbol's last column
    for (std::size_t i = 0; i < n; ++i) {
      const Sym& s = syms[i];
      cellOf[i] = out.cells_.size();
      if (i == point || (leftP > 0 && point == n && s.kind == 'P' && pointColumn > n)) {
        pointColumn = out.cells_.size();
      }
      detail::Cell cell{kText, 0, 0};
      if (isDigit(i)) {
        int exp;
        if (i < point && leftP == 0) {
          exp = static_cast<int>(rightP) + --intLeft;
        } else {
          exp = -(static_cast<int>(leftP) + ++fracSeen);
        }
        cell.exp = static_cast<std::int16_t>(exp);  // made an index below
        cell.op = s.kind == '9' ? kDigit : (s.kind == floating ? kFloatDigit : kSuppress);
        cell.ch = '0';
        out.cells_.push_back(cell);
        continue;
      }
      switch (s.kind) {
        case 'V':
        case 'P': continue;
        case '.': cell = {kPoint, pointChar, 0}; break;
        case ',':
          // Under DECIMAL-POINT IS COMMA a dialect may show '0' right of the point.
          cell = {
              kInsert,
              rules.groupingPastPointAsZero && options.decimalComma && point < i ? '0' : groupChar,
              0};
          break;
        case 'B': cell = {kInsert, ' ', 0}; break;
        case '0':
        case '/': cell = {kInsert, s.kind, 0}; break;
        case '+': cell = {kPlus, '+', 0}; break;
        case '-': cell = {kNeg, '-', 0}; break;
        case 'C':
          out.cells_.push_back({kNeg, 'C', 0});
          cell = {kNeg, 'R', 0};
          break;
        case 'D':
          out.cells_.push_back({kNeg, 'D', 0});
          cell = {kNeg, 'B', 0};
          break;
        case '$': {
          // The currency string, a column for each of its bytes; as a
          // floating string's first symbol, each a column of that symbol.
          const std::string_view shown = CurrencyOf(s);
          const std::uint8_t op = i == floatStart ? kFloatFirst : kText;
          for (std::size_t k = 0; k + 1 < shown.size(); ++k) {
            out.cells_.push_back({op, op == kText ? shown[k] : ' ', 0});
          }
          cell = {kText, shown.back(), 0};
          break;
        }
        default: break;
      }
      if (i == floatStart) cell = {kFloatFirst, ' ', 0};
      if (rules.currencyBeforeCreditAsZero && s.kind == '$' && i + 2 == n && point != n &&
          (syms[n - 1].kind == 'C' || syms[n - 1].kind == 'D')) {
        cell = {kText, '0', 0};
      }
      out.cells_.push_back(cell);
      cellOf[i] = out.cells_.size() - 1;
    }
    if (rules.widenedByBlankWhenZero && options.blankWhenZero && point + 1 < n &&
        std::all_of(syms.begin(), syms.end(),
                    [](const Sym& s) { return s.kind == '9' || s.kind == 'V'; })) {
      out.cells_.push_back({kText, '0', 0});
    }
    if (out.cells_.size() > kMaxPositions) {
      return Fail(syms[currencyAt].column, "the picture has more than " +
                                               std::to_string(kMaxPositions) +
                                               " columns with its currency string");
    }
    out.options_ = options;
    out.maxExp_ =
        intDigits > 0 ? static_cast<int>(rightP + intDigits) - 1 : -(static_cast<int>(leftP) + 1);
    out.minExp_ = fracDigits > 0 ? -static_cast<int>(leftP + fracDigits) : static_cast<int>(rightP);
    // Each digit cell's place among the kept digits, counted from the highest.
    for (detail::Cell& cell : out.cells_) {
      if (cell.op == kDigit || cell.op == kSuppress || cell.op == kFloatDigit) {
        cell.exp = static_cast<std::int16_t>(out.maxExp_ - cell.exp);
      }
    }
    // What the edit needs, read off the cells.
    const std::size_t width = out.cells_.size();
    const std::size_t span = static_cast<std::size_t>(out.maxExp_ - out.minExp_) + 1;
    out.image_.assign(width, ' ');
    out.placeColumn_.assign(span, 0);
    out.signCells_.clear();
    out.suppressFrom_ = -1;
    // Where suppression stops whatever the value: the first '9' after it
    // starts, or the decimal point (before it starts when every digit
    // position right of the point suppresses: then nothing is suppressed).
    std::size_t fixedStop = std::min(width, pointColumn);
    for (std::size_t i = 0; i < width; ++i) {
      const detail::Cell& cell = out.cells_[i];
      const bool digit = cell.op == kDigit || cell.op == kSuppress || cell.op == kFloatDigit;
      if (digit)
        out.placeColumn_[static_cast<std::size_t>(cell.exp)] = static_cast<std::uint16_t>(i);
      if (out.suppressFrom_ < 0 &&
          (cell.op == kSuppress || cell.op == kFloatFirst || cell.op == kFloatDigit)) {
        out.suppressFrom_ = static_cast<int>(i);
      }
      if (out.suppressFrom_ >= 0 && cell.op == kDigit) fixedStop = std::min(fixedStop, i);
      switch (cell.op) {
        case kDigit:
        case kSuppress:
        case kFloatDigit: out.image_[i] = '0'; break;
        case kFloatFirst: out.image_[i] = ' '; break;
        case kPlus:
          out.image_[i] = '+';
          out.signCells_.push_back({kPlus, '-', static_cast<std::int16_t>(i)});
          break;
        case kNeg:
          out.image_[i] = ' ';
          out.signCells_.push_back({kNeg, cell.ch, static_cast<std::int16_t>(i)});
          break;
        default: out.image_[i] = cell.ch; break;
      }
    }
    out.stopColumn_.assign(span + 1, static_cast<std::uint16_t>(fixedStop));
    for (std::size_t k = 0; k < span; ++k) {
      out.stopColumn_[k] =
          static_cast<std::uint16_t>(std::min<std::size_t>(out.placeColumn_[k], fixedStop));
    }
    out.floatSymbol_ = floating;
    out.currency_ = currencies > 0 ? std::string(CurrencyOf(syms[currencyAt])) : std::string();
    out.fill_ = suppress == '*' ? '*' : ' ';
    out.suppressed_ = suppress != 0 || floating != 0;
    out.zeroIsBlank_ = options.blankWhenZero || (out.suppressed_ && nines == 0 && suppress != '*');
    out.zeroIsStars_ = suppress == '*' && nines == 0;
    out.dialect_ = detail::DialectEditBox();
    if (options.dialect != Dialect::kStandard) {
      auto d = std::make_unique<detail::DialectEdit>();
      d->rules = rules;
      // Leading zeros are suppressed from the first column, up to the first
      // '9' or the point; each column shows then what this image holds.
      std::size_t stopAll = std::min(width, pointColumn);
      std::size_t firstStar = width;
      for (std::size_t i = 0; i < width; ++i) {
        if (out.cells_[i].op == kDigit) stopAll = std::min(stopAll, i);
        if (out.cells_[i].op == kSuppress && out.fill_ == '*') firstStar = std::min(firstStar, i);
      }
      const std::size_t from =
          out.suppressFrom_ < 0 ? width : static_cast<std::size_t>(out.suppressFrom_);
      d->suppressImage = out.image_;
      for (std::size_t i = 0; i < width; ++i) {
        const detail::Cell& cell = out.cells_[i];
        char& shown = d->suppressImage[i];
        if (cell.op == kSuppress || cell.op == kFloatDigit) {
          shown = out.fill_;
        } else if (cell.op == kFloatFirst) {
          shown = ' ';
        } else if (cell.op == kInsert) {
          const bool written = cell.ch == '0' || cell.ch == '/';
          if (written && (rules.insertionInSuppression || i < from)) {
            shown = cell.ch;
          } else if (i >= from) {
            shown = out.fill_;
          } else if (rules.commaBeforeDigits) {
            shown = i > firstStar ? '*' : ' ';
          }
        }
      }
      d->stopColumn.assign(span + 1, static_cast<std::uint16_t>(stopAll));
      for (std::size_t k = 0; k < span; ++k) {
        d->stopColumn[k] =
            static_cast<std::uint16_t>(std::min<std::size_t>(out.placeColumn_[k], stopAll));
      }
      // The fixed symbols that hold digit places: leading ones above the
      // kept places, trailing ones (but CR and DB) below.
      std::vector<std::size_t> lead, trail;
      if (fixedLeadSign) lead.push_back(0);
      if (fixedCurrency < n) {
        lead.push_back(fixedCurrency);
      } else if (currencies == 1 && (currencyAt == 0 || (currencyAt == 1 && fixedLeadSign))) {
        lead.push_back(currencyAt);
      } else if (currencies == 1 && currencyAt > lastDigit) {
        trail.push_back(currencyAt);
      }
      if (trailingSign && (signKind == '+' || signKind == '-') && !signIsDigit) {
        trail.push_back(n - 1);
      }
      if (rules.overflowStartsSignificance && leftP == 0) {
        int exp = out.maxExp_ + static_cast<int>(lead.size());
        for (const std::size_t i : lead) {
          const std::size_t shownCurrency = syms[i].kind == '$' ? CurrencyOf(syms[i]).size() : 1;
          d->high.push_back({static_cast<std::int16_t>(exp--),
                             static_cast<std::uint16_t>(cellOf[i] + 1 - shownCurrency)});
        }
      }
      if (rules.zeroAfterTruncation && rightP == 0) {
        int exp = out.minExp_;
        for (const std::size_t i : trail) {
          d->low.push_back(
              {static_cast<std::int16_t>(--exp), static_cast<std::uint16_t>(cellOf[i])});
        }
      }
      d->floatFrom = out.suppressFrom_;
      d->floatingCurrency = floating == '$';
      if (floating && rules.overflowStartsSignificance && leftP == 0) {
        if (floatAllDigits) {
          d->fixedBeforeFloat = static_cast<int>(cellOf[fixedCurrency < n ? fixedCurrency : 0]);
          d->fixedIsCurrency = floating != '$' || fixedCurrency < n;
        } else {
          // The floating string's first symbol holds the place above.
          const std::size_t column = cellOf[floatStart] + 1 - CurrencyOf(syms[floatStart]).size();
          d->high.push_back(
              {static_cast<std::int16_t>(out.maxExp_ + 1),
               static_cast<std::uint16_t>(floating == '$' ? column : cellOf[floatStart])});
          d->floatHeld = d->high.back().column;
        }
      }
      if (shownCurrency < n) d->shownCurrency = static_cast<int>(cellOf[shownCurrency]);
      if (floatAfterPoint) d->pointFloat = syms[0].kind == 'V' ? 1 : 2;
      if (rules.leadingPWithSign && leftP > 0 && syms[0].kind == 'V') {
        // The picture shifted right by the P's, a '0' for each, cut at the
        // item's width; digit positions take 10^-1 down, one a column.
        std::size_t lastCell = 0;
        bool edited = lastDigit + 1 < n;
        for (std::size_t i = 0; i < width; ++i) {
          const std::uint8_t op = out.cells_[i].op;
          if (op == kDigit || op == kSuppress || op == kFloatFirst || op == kFloatDigit) {
            lastCell = i;
          }
          edited |= op == kSuppress || op == kInsert;
          if (op == kSuppress) d->leadFill = out.fill_;
        }
        if (edited) {
          d->digitsFrom = static_cast<int>(leftP) - 1;
          d->digitColumns = static_cast<int>(width);
          d->valuePlaces = static_cast<int>(leftP + fracDigits);
          d->fillPlaces = static_cast<int>(fracDigits);
          d->columnPlace.assign(width, 0);
          int place = 0;
          bool trailingSign = false;
          for (std::size_t i = 0; i < width; ++i) {
            const detail::Cell& cell = out.cells_[i];
            const bool digit = i <= lastCell && cell.op != kInsert;
            if (i > lastCell &&
                (cell.op == kText || cell.op == kPlus || (cell.op == kNeg && cell.ch == '-'))) {
              // A trailing '+', '-' or currency symbol: the zero test takes
              // one place more; in a column of an integer place it shows a
              // NUL (but a currency symbol shown as '0').
              if (cell.op != kText || out.cells_[i - 1].op != kText) ++d->fillPlaces;
              trailingSign |= cell.op != kText || cell.ch != '0';
              if (i < leftP && (cell.op != kText || cell.ch != '0')) {
                d->nulColumns.push_back(static_cast<std::uint16_t>(i));
              }
            }
            if (digit) ++place;
            const std::size_t at = i + leftP;
            if (at < width) {
              d->columnPlace[at] = static_cast<std::int16_t>(digit                ? place
                                                             : cell.op == kInsert ? -1
                                                                                  : -2);
            }
          }
          // With a trailing '+', '-' or currency symbol (but before CR or
          // DB), where the shown digits are zero but not the value, the last column of a digit or a
          // P shows the fill.
          if (trailingSign && d->leadFill != 0) {
            for (std::size_t i = width; i-- > 0;) {
              if (d->columnPlace[i] >= 0) {
                d->fillColumn = static_cast<int>(i);
                break;
              }
            }
          }
        }
      }
      d->land.assign(width + 1, 0);
      for (std::size_t stop = 1; stop <= width; ++stop) {
        std::size_t at = stop - 1;
        while (at > 0 && ((rules.insertionInSuppression && out.cells_[at].op == kInsert &&
                           (out.cells_[at].ch == '0' || out.cells_[at].ch == '/')) ||
                          static_cast<int>(at) == d->shownCurrency)) {
          --at;
        }
        d->land[stop] = static_cast<std::uint16_t>(at);
      }
      if (rules.leadSignBeforeCurrency && fixedLeadSign) {
        std::size_t next = 1;
        while (next < n && IsInsertion(syms[next].kind)) ++next;
        if (next < n && syms[next].kind == '$') {
          d->asWritten = static_cast<int>(cellOf[0]);
          d->asWrittenChar = syms[0].kind;
          if (floating != '$') {
            d->blankTo = static_cast<int>(cellOf[next]) + 1;
            d->blankFrom = d->blankTo - static_cast<int>(CurrencyOf(syms[next]).size());
          }
        }
      }
      // B and grouping symbols right of the point that suppression may
      // reach: where no '9' is left of the point, up to the first '9' right
      // of it.
      if (rules.blankInFractionAsZero && stopAll == std::min(width, pointColumn)) {
        d->fractionStop = width;
        for (std::size_t i = pointColumn; i < width; ++i) {
          const detail::Cell& cell = out.cells_[i];
          if (cell.op == kDigit) {
            d->fractionStop = i;
            break;
          }
          if (cell.op == kInsert && cell.ch != '0' && cell.ch != '/') {
            d->fractionPad.push_back(static_cast<std::uint16_t>(i));
          }
        }
        d->pointColumn = pointColumn;
      }
      // Where the dialect edits the picture as the language does, the
      // language's edit serves: every common picture keeps its speed.
      bool same = d->high.empty() && d->low.empty() && d->asWritten < 0 && d->fractionPad.empty() &&
                  d->shownCurrency < 0 && d->digitColumns == 0 && d->floatHeld < 0 &&
                  d->fixedBeforeFloat < 0 && d->pointFloat == 0 &&
                  (out.suppressFrom_ < 0 || d->stopColumn == out.stopColumn_);
      // Columns from stopAll on are never suppressed.
      for (std::size_t i = 0; same && i < stopAll; ++i) {
        same = d->suppressImage[i] ==
                   (static_cast<int>(i) < out.suppressFrom_ || out.suppressFrom_ < 0 ? out.image_[i]
                                                                                     : out.fill_) &&
               (!floating || d->land[i + 1] == i);
      }
      d->lastSteps = d->shownCurrency >= 0 || !d->fractionPad.empty();
      if (d->asWritten >= 0) {
        d->asWrittenFrom = d->floatingCurrency ? static_cast<std::size_t>(d->floatFrom) : 0;
      }
      if (d->blankFrom >= 0) d->blankBelow = static_cast<std::size_t>(d->blankFrom) + 1;
      if (!d->high.empty()) d->highFrom = static_cast<std::size_t>(std::max(0, out.maxExp_ + 1));
      if (!d->low.empty()) d->lowFrom = static_cast<std::size_t>(std::max(0, -out.minExp_));
      if (!same) out.dialect_ = detail::DialectEditBox(std::move(d));
    }
    return true;
  }
};

std::optional<Picture> Picture::Compile(std::string_view picture, const Options& options,
                                        PictureProblem& problem) {
  std::optional<std::string> refused = CheckOptions(options);
  if (!refused) refused = detail::DialectOptionsRefusal(options);
  if (refused) {
    problem = {0, std::move(*refused)};
    return std::nullopt;
  }
  PictureCompiler compiler{picture, options, {}, {}};
  Picture compiled;
  if (!compiler.Read() || !compiler.Build(compiled)) {
    problem = std::move(compiler.problem);
    return std::nullopt;
  }
  // A dialect refuses some of what the language takes.
  if (std::optional<PictureProblem> dialect =
          detail::DialectRefusal({picture, compiler.syms, options})) {
    problem = std::move(*dialect);
    return std::nullopt;
  }
  return compiled;
}

Picture::Picture(std::string_view picture, const Options& options) {
  PictureProblem problem;
  std::optional<Picture> compiled = Compile(picture, options, problem);
  if (!compiled) throw PictureError(std::move(problem));
  *this = std::move(*compiled);
}

std::optional<PictureProblem> CheckPicture(std::string_view picture, const Options& options) {
  PictureProblem problem;
  if (Picture::Compile(picture, options, problem)) return std::nullopt;
  return problem;
}

namespace detail {

DialectEditBox::DialectEditBox() noexcept = default;
DialectEditBox::DialectEditBox(std::unique_ptr<const DialectEdit> edit) noexcept
    : edit_(std::move(edit)) {}
DialectEditBox::DialectEditBox(const DialectEditBox& other)
    : edit_(other.edit_ ? std::make_unique<const DialectEdit>(*other.edit_) : nullptr) {}
DialectEditBox::DialectEditBox(DialectEditBox&& other) noexcept = default;
DialectEditBox& DialectEditBox::operator=(const DialectEditBox& other) {
  if (this != &other) *this = DialectEditBox(other);
  return *this;
}
DialectEditBox& DialectEditBox::operator=(DialectEditBox&& other) noexcept = default;
DialectEditBox::~DialectEditBox() = default;

}  // namespace detail

}  // namespace RV_COM6B::Cobol
