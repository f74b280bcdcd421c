// SPDX-License-Identifier: MIT
// LintPattern: what in a pattern does not mean what it seems.
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Cp932Bytes.h"
#include "EditLayout.h"
#include "RV_COM6B.h"

namespace RV_COM6B {

namespace {

using Cp932::detail::IsLeadByte;
using Cp932::detail::IsTrailByte;
using detail::Layout;

bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLower(char c) { return c >= 'a' && c <= 'z'; }

// Two digits are asked for and a byte never needs more, so 0x05 gives "0x05" and 0x5C gives
// "0x5C".
std::string Hex(unsigned char c) { return "0x" + Cp932::detail::Hex(c, 2); }

// "'B' is a plain digit position" or "'BB' are 2 plain digit positions".
std::string Positions(std::string_view run, std::string_view kind) {
  // Callers pass a run of at least one byte. The count is in bytes, so "(5)" reads as "'(5)' are 3
  // plain digit positions".
  std::string text = "'";
  text.append(run);
  text += run.size() == 1 ? "' is a " : "' are " + std::to_string(run.size()) + " ";
  text.append(kind);
  text += run.size() == 1 ? " position" : " positions";
  return text;
}

// What a COBOL editing symbol of one character is not, here; nullptr for a
// character that is not one of them.
const char* CobolSymbol(char c) {
  // The texts are written to follow "here, " in the message LintPattern builds. CR and DB are not
  // found here because they take two characters; LintPattern tests for them first.
  switch (c) {
    case 'B': return "not COBOL's blank insertion";
    case '0': return "as '9' is, not COBOL's insertion zero";
    case '/': return "not COBOL's insertion character";
    case '*': return "not COBOL's check protection: leading zeros do not show as '*'";
    case '$': return "not a currency sign: the currency sign is byte 0x5C, the yen sign or '\\'";
    case 'S':
      return "not COBOL's operational sign: only a '-', '+' or currency sign in the pattern shows "
             "a value's sign";
    case 'V': return "not COBOL's implied point: the point is '.'";
    case 'P': return "not COBOL's scaling position";
    default: return nullptr;
  }
}

}  // namespace

// Findings that need the whole layout come first, then one left-to-right walk in which a branch
// may claim several bytes by moving `next`, so that a run or pair gets one warning. The order of
// the branches matters: double-byte characters and pairs are taken before the single symbols they
// contain.
std::vector<PatternWarning> LintPattern(std::string_view pattern) {
  std::vector<PatternWarning> warnings;  // added in column order
  // `index` counts bytes from 0, while the warning holds the position counted from 1.
  const auto warn = [&](std::size_t index, std::string text) {
    warnings.push_back(PatternWarning{index + 1, std::move(text)});
  };
  // With no NUL, find gives npos and substr keeps the whole pattern.
  const std::string_view text = pattern.substr(0, pattern.find('\0'));
  const Layout layout = detail::Analyse(text);
  const std::size_t intWidth = static_cast<std::size_t>(layout.intWidth);

  // Findings about the whole pattern, at its first column.
  if (!text.empty() && intWidth == 0) {
    // `text` holds no NUL, so a zero integer width here means that it starts with the point.
    warn(0, "no integer positions: integer digits are lost without '*' (12.5 shows as .50)");
  } else if (intWidth > 0 && layout.maxIntDigits <= 0) {
    // Commas after the point count too: "9.," has one integer position and one comma, which leaves
    // 1 - 1 = 0 digits.
    warn(0,
         "no value with an integer digit fits: the commas leave no room in the integer "
         "positions, so every such value shows '*', 0 and .5 included (a leading point gets "
         "a 0 in front)");
  }

  bool digitSeen = false;  // a 'Z' or digit before `i`: a digit position in COBOL too
  for (std::size_t i = 0; i < text.size();) {
    const char c = text[i];
    const auto byte = static_cast<unsigned char>(c);
    std::size_t next = i + 1;
    // Tested first because a trail byte can equal an ASCII symbol such as 'B', 'P' or 0x5C. Taking
    // both bytes together keeps the second from being judged as that symbol.
    if (IsLeadByte(byte)) {
      if (next < text.size() && IsTrailByte(static_cast<unsigned char>(text[next]))) {
        const auto trail = static_cast<unsigned char>(text[next]);
        std::string what = "double-byte character (" + Hex(byte) + " " + Hex(trail) +
                           "): its 2 bytes are 2 digit positions here";
        if (trail == 0x5C) what += "; its second byte 0x5C is a floating currency sign";
        warn(i, std::move(what));
        next = i + 2;
      } else {
        // `next` stays at i + 1, so the byte that follows is still judged by itself.
        warn(i, "byte " + Hex(byte) +
                    " starts no whole double-byte character: it is a plain digit position here");
      }
    } else if ((c == 'C' && next < text.size() && text[next] == 'R') ||
               (c == 'D' && next < text.size() && text[next] == 'B')) {
      // Taken before CobolSymbol, which would otherwise report the 'B' of "DB" as blank insertion.
      warn(i, Positions(text.substr(i, 2), "plain digit") + " here, not COBOL's " +
                  (c == 'C' ? "credit" : "debit") +
                  " sign: only a '-', '+' or currency sign in the pattern shows a value's sign");
      next = i + 2;
    } else if (IsLower(c)) {
      while (next < text.size() && IsLower(text[next])) ++next;
      warn(i, "lower-case " + Positions(text.substr(i, next - i), "plain digit") +
                  " here: only upper-case 'Z' blanks zeros");
    } else if (c == '(' && next < text.size() && IsAsciiDigit(text[next])) {
      std::size_t close = next;
      while (close < text.size() && IsAsciiDigit(text[close])) ++close;
      // In "9(12)" the walk is at index 1 and `close` stops at 4, so "(12)" is reported as 4
      // positions and the advice is 12 times. Without the closing parenthesis nothing is reported
      // and the digits are walked one by one.
      if (close < text.size() && text[close] == ')') {
        next = close + 1;
        warn(i, Positions(text.substr(i, next - i), "plain digit") +
                    " here, not COBOL's repeat count: write the symbol out " +
                    std::string(text.substr(i + 1, close - i - 1)) + " times");
      }
    } else if (const char* what = CobolSymbol(c)) {
      while (next < text.size() && text[next] == c) ++next;
      // '0' is called a "digit" position, not a "plain digit" one, because its text goes on to
      // liken it to '9'.
      warn(i, Positions(text.substr(i, next - i), c == '0' ? "digit" : "plain digit") + " here, " +
                  what);
    } else if (c == ',' && i > intWidth) {
      // `intWidth` is the index of the first point, or the text's length when there is none, so
      // this branch needs a point before the comma. "99.9," has room for 2 - 1 = 1 integer digit.
      warn(i,
           "',' after the point is a fraction digit position here, and it takes the room of one "
           "integer digit");
    } else if ((c == '-' || c == '+') && next == text.size() && i > 0 && text[i - 1] != '-' &&
               text[i - 1] != '+') {
      std::string what = std::string("'") + c +
                         "' after the last digit position is a digit position here, not COBOL's "
                         "trailing sign: it holds a digit, and the sign floats to the left of the "
                         "number";
      // As the last sign of the pattern it is the one that floats, in place
      // of the currency sign.
      if (text.find('\\') < i) {
        // Analyse takes the last sign it finds from the right, so in "\ZZ9-" the '-' wins. Without
        // a currency sign find gives npos, which is never below `i`.
        what += c == '-' ? " in place of the currency sign, which never shows: a space for a "
                           "value of 0 or more, '-' for a negative one"
                         : " in place of the currency sign, which never shows: '+' for a value "
                           "of 0 or more, '-' for a negative one";
      }
      warn(i, std::move(what));
    } else if ((c == '-' || c == '+') && next < text.size() && text[next] == '\\') {
      // Only the '-' or '+' is consumed. The currency sign is looked at next, and the single-sign
      // test below passes over it because of the sign before it.
      warn(i, std::string("'") + c +
                  "' before the currency sign is not COBOL's fixed sign in its own column: "
                  "here the two make one floating string, so " +
                  (c == '+' ? "a value of 0 or more shows no '+', and " : "") +
                  "a negative value shows '-' in place of the currency sign");
    } else if (c == '\\' && digitSeen) {
      while (next < text.size() && text[next] == '\\') ++next;
      warn(i, Positions(text.substr(i, next - i), "digit") +
                  " here: a currency sign after a digit position is not COBOL's (which puts it "
                  "only at either end); it holds a digit, and the currency sign floats to the "
                  "left of the number");
    } else if (c == '\\' && next < text.size() && (text[next] == 'Z' || text[next] == '9') &&
               (i == 0 || (text[i - 1] != '\\' && text[i - 1] != '-' && text[i - 1] != '+'))) {
      // Needs exactly one currency sign: "\ZZ9" is reported, while "\\9" is a floating string and
      // is not.
      warn(i,
           "a single currency sign before 'Z' or '9' is not COBOL's fixed currency sign in "
           "the first column: here it floats to the left of the number's first digit");
    }
    // Updated after the branches, so that they see only the digits before `i`, and over every byte
    // consumed, so that the digits of a skipped "(5)" count as well.
    for (std::size_t k = i; k < next; ++k) {
      digitSeen = digitSeen || text[k] == 'Z' || IsAsciiDigit(text[k]);
    }
    i = next;
  }

  // A NUL ends the pattern in force; one that ends the pattern changes nothing.
  if (text.size() < pattern.size()) {
    // The text is shorter only when a NUL was found, so this cannot wrap. "9", NUL, "AB" gives 4 -
    // 1 - 1 = 2 ignored bytes, reported at column 2.
    const std::size_t after = pattern.size() - text.size() - 1;
    std::string what = "a NUL byte ends the pattern here";
    if (after == 1) what += ": the byte after it is ignored";
    if (after > 1) what += ": the " + std::to_string(after) + " bytes after it are ignored";
    if (text.empty()) what += "; every result is empty (only an empty pattern means the default)";
    if (after > 0 || text.empty()) warn(text.size(), std::move(what));
  }
  return warnings;
}

}  // namespace RV_COM6B
