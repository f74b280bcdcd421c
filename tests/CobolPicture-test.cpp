// SPDX-License-Identifier: MIT
// COBOL's numeric editing: the rules of each kind of picture symbol, the
// refusals a compiler gives, and the entries around the compiled picture.
#include "CobolPicture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>

#include "CobolOps.h"
#include "Cp932.h"

namespace {

using RV_COM6B::EditStatus;
using RV_COM6B::Utf8Edit;
using namespace RV_COM6B::Cobol;

// One value and picture with the expected text and flags. Rows fill the members by position, so a
// row that expects only truncation must still spell out overflow first: "1.999" under "9.99" ends
// in false, true.
struct Case {
  std::string_view value;
  std::string_view picture;
  std::string_view want;
  bool overflow = false;
  bool truncated = false;
  Options options = {};
};

const Options kComma{.decimalComma = true};
const Options kBlank{.blankWhenZero = true};
// CURRENCY SIGN IS: one character, its own symbol; a string of four columns
// for the symbol 'U' (the 2002 form); a double-byte string (円) for 'Y'.
const Options kFranc{.currencySign = "F"};
const Options kEuro{.currencySign = "EUR ", .pictureSymbol = 'U'};
const Options kEn{.currencySign = "\x89\x7E", .pictureSymbol = 'Y'};
const Options kEuroComma{.decimalComma = true, .currencySign = "EUR ", .pictureSymbol = 'U'};

// Each row is the language's text for a MOVE of the value into the picture.
const Case kCases[] = {
    // Digits, simple insertion, fixed signs and currency.
    {"1234.5", "9,999.99", "1,234.50"},
    {"-12", "99", "12"},
    {"311299", "99/99/99", "31/12/99"},
    {"12", "9B0/9", "1 0/2"},
    {"-12.5", "99.9CR", "12.5CR"},
    {"12.5", "99.9DB", "12.5  "},
    {"-3", "+99", "-03"},
    {"3", "+99", "+03"},
    {"3", "99-", "03 "},
    {"-3", "99-", "03-"},
    {"5", "$999", "$005"},
    {"5", "\\999", "\\005"},
    {"-10", "-$ZZZZ9.99", "-$   10.00"},
    {"10", "-$ZZZZ9.99", " $   10.00"},
    // Zero suppression and replacement.
    {"1234.5", "ZZZ,ZZ9.99", "  1,234.50"},
    {"0.5", "ZZZ,ZZ9.99", "      0.50"},
    {"1234.5", "***,**9.99", "**1,234.50"},
    {"0.05", "ZZ.ZZ", "  .05"},
    {"1.5", "ZZ.ZZ", " 1.50"},
    {"5", "0ZZ9", "0  5"},
    {"5", "Z0Z9", "   5"},
    {"5", "*/**9", "****5"},
    {"105", "Z0Z9", "1005"},
    // Floating insertion: the string holds one digit fewer than its symbols.
    {"123", "$$,$$9", "  $123"},
    {"1234", "$$,$$9", "$1,234"},
    {"5", "$$$,999", "   $005"},
    {"-5", "+++9", "  -5"},
    {"5", "+++9", "  +5"},
    {"5", "---9", "   5"},
    {"-5", "++", "-5"},
    {"0.05", "$$$.$$", "  $.05"},
    {"-5", "$++9", "$ -5"},
    {"-5", "+$$$9", "-  $5"},
    {"5", "$$$9-", "  $5 "},
    // Simple insertion left of a floating string is not part of it, and shows
    // (only insertion within or right after the string takes its fill);
    // after a leading currency symbol or sign too.
    {"1234.56", "$BB--,---.--", "$   1,234.56"},
    {"5", "B$$$9", "   $5"},
    {"5", "B+++9", "   +5"},
    {"-5", "0---9", "0  -5"},
    {"5", ",$$$9", ",  $5"},
    {"-12.5", "-,$$$$.999999", "-, $12.500000"},
    // ... but a value of zero under a picture of floating symbols blanks the
    // entire item.
    {"0", "0$$$", "    "},
    // The decimal point ends suppression and floating insertion whether it is
    // written or implied by V (or by a leading P): "suppression terminates at
    // the first nonzero digit or at the decimal point, whichever comes first".
    {"0.01", "-,----V--", "      01"},
    {"0.05", "ZZVZZ", "  05"},
    {"0.01", "**V**", "**01"},
    {"0.05", "$$$V$$", "  $05"},
    {"0.05", "ZZV99", "  05"},
    {"0.0002", "PPZZ", "02"},
    // Every digit position right of the point suppressing, and the value not
    // zero: the same as if they were left of it, so nothing is suppressed.
    {"0.05", ".ZZ", ".05"},
    {"0.005", ".ZZZ", ".005"},
    {"0.05", "VZZ", "05"},
    {"-0.05", "V**CR", "05CR"},
    {"0.05", "$.ZZ", "$.05"},
    {"-0.05", "VZ//Z", "0//5"},
    // The currency symbol at the right end, before a trailing sign if any.
    {"12.5", "99.99$", "12.50$"},
    {"5", "9$", "5$"},
    {"5", "9$+", "5$+"},
    {"-5", "9$+", "5$-"},
    {"5", "9$-", "5$ "},
    {"-5", "9$-", "5$-"},
    {"-5", "9$CR", "5$CR"},
    {"-5", "9$DB", "5$DB"},
    {"1234.5", "9,9/99.99$", "1,2/34.50$"},
    {"5", "ZZ$", " 5$"},
    {"-5", "++9$", " -5$"},
    // A value of zero.
    {"0", "ZZ.ZZ", "     "},
    {"0", "$ZZZ.ZZCR", "         "},
    {"0", "$$$.$$", "      "},
    {"0", "ZZZ.99", "   .00"},
    {"0", "$***.**", "****.**"},
    {"0", "***.**CR", "***.****"},
    {"0", "**,**9", "*****0"},
    {"0", "VZZ", "  "},
    {"0", "**.**$", "**.***"},
    {"0", "$.ZZ", "    "},
    {"-0.001", "ZZ9.99-", "  0.00 ", false, true},
    {"0", "ZZ9.99", "      ", false, false, kBlank},
    {"5", "ZZ9.99", "  5.00", false, false, kBlank},
    // High-order digits lost, fraction digits truncated, never rounded.
    {"12345", "ZZ9", "345", true},
    {"12345", "$$$9", "$345", true},
    {"1.999", "9.99", "1.99", false, true},
    {"1.990", "9.99", "1.99"},
    {"-1,234,567.1", "Z,ZZZ,ZZ9.9-", "1,234,567.1-"},
    {"  \\-7", "ZZ9-", "  7-"},
    {"7-", "ZZ9-", "  7-"},
    // P scaling.
    {"12345", "ZZ9PP", "123", false, true},
    {"12300", "ZZ9PP", "123"},
    {"0.0012", "VPP99", "12"},
    {"0.1234", "PP99", "34", true},
    // DECIMAL-POINT IS COMMA.
    {"1234.5", "Z.ZZ9,99", "1.234,50", false, false, kComma},
    {"0.5", "$$$,$$", "  $,50", false, false, kComma},
    // Repeat counts and lower case.
    {"1234.5", "Z(3),ZZ9.9(2)", "  1,234.50"},
    {"-5", "zz9cr", "  5CR"},
    {"5", "9(1)", "5"},
    // CURRENCY SIGN IS: the program's symbol, case-sensitive, shows its
    // string, as wide as the string. Fixed at either end; floating, the first
    // symbol as wide as the string and each other one column, the string
    // ending next to the first digit shown.
    {"5", "FFF9.99", "  F5.00", false, false, kFranc},
    {"-5", "F9.99CR", "F5.00CR", false, false, kFranc},
    {"5", "9.99F", "5.00F", false, false, kFranc},
    {"5", "U9.99", "EUR 5.00", false, false, kEuro},
    {"-5", "-U9.99", "-EUR 5.00", false, false, kEuro},
    {"5", "99U", "05EUR ", false, false, kEuro},
    {"5", "UUU9", "  EUR 5", false, false, kEuro},
    {"123", "UUU9", "EUR 123", false, false, kEuro},
    {"1234", "UUU9", "EUR 234", true, false, kEuro},
    {"12", "UU,UU9", "   EUR 12", false, false, kEuro},
    {"1234", "UU,UU9", "EUR 1,234", false, false, kEuro},
    {"0.05", "UUU.UU", "  EUR .05", false, false, kEuro},
    {"-5", "U+++9", "EUR   -5", false, false, kEuro},
    {"5", "UUU9-", "  EUR 5 ", false, false, kEuro},
    {"0", "UUUU", "       ", false, false, kEuro},
    {"0", "U**.**", "******.**", false, false, kEuro},
    {"1234.5", "UU.UU9,99", "EUR 1.234,50", false, false, kEuroComma},
    {"1234", "YY,YY9",
     "\x89\x7E"
     "1,234",
     false, false, kEn},
    {"5", "YY,YY9",
     "    \x89\x7E"
     "5",
     false, false, kEn},
    {"5", "9Y", "5\x89\x7E", false, false, kEn},
};

TEST(CobolPicture, EditsByTheLanguagesRules) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.value) + " under " + std::string(c.picture));
    const Picture picture(c.picture, c.options);
    EditStatus status{true, true, true};
    EXPECT_EQ(picture.Edit(c.value, status), c.want);
    EXPECT_EQ(status, (EditStatus{.overflow = c.overflow, .truncated = c.truncated}));
    EXPECT_EQ(picture.Width(), c.want.size());
    // The one-shot entry, the char* entry and the UTF-8 entry agree.
    const Cp932Edit once = Edit(c.value, c.picture, c.options);
    EXPECT_TRUE(once.ok()) << once.error;
    EXPECT_EQ(once.text, c.want);
    std::string out(picture.Width(), '#');
    ASSERT_TRUE(picture.EditTo(c.value, out.data()));
    EXPECT_EQ(out, c.want);
    const std::string want = Cp932::ToUtf8(c.want);
    const Utf8Edit utf8 = EditUtf8(c.value, c.picture, c.options);
    EXPECT_EQ(utf8.text, want);
    EXPECT_EQ(utf8.status, status);
  }
}

// A picture that must be refused. The column counts from 1 and points at the symbol that breaks
// the rule; for a bad repeat count that is its '(', so "9(0)" gives 2. An empty picture gives 1.
struct Refusal {
  std::string_view picture;
  std::size_t column;
  std::string_view rule;  // a part of the rule's text
  Options options = {};
};

const Refusal kRefusals[] = {
    {"", 1, "empty"},
    {"Z9Z", 3, "'Z' after '9'"},
    {"99.9.9", 5, "a second decimal point"},
    {"99V9.9", 5, "'V' and a decimal point"},
    {"+++-9", 4, "a second sign"},
    {"-99+", 4, "a second sign"},
    {"99CR-", 5, "a second sign"},
    {"9CR9", 2, "CR must be the rightmost"},
    {"9+9", 2, "leftmost or rightmost"},
    {"9$99", 2, "currency symbol must lead"},
    // A fixed currency symbol stands at an end: first or after a leading
    // sign; last or before a trailing sign; never after insertion.
    {"B$9", 2, "or end it, before a trailing sign"},
    {"9.9$B", 4, "or end it, before a trailing sign"},
    // Left of a floating string only simple insertion, after a leading sign
    // or currency symbol; and one of its symbols left of the point.
    {"9$$", 2, "floating currency string must start"},
    {"Z++9", 2, "floating '+' string must start"},
    {"B-$$9", 2, "leftmost or rightmost"},
    {".$$", 2, "a symbol left of the decimal point"},
    {".++", 2, "a symbol left of the decimal point"},
    {"V--9", 2, "a symbol left of the decimal point"},
    {"$$++9", 3, "a second floating insertion string"},
    {"$9\\9", 3, "a second currency symbol"},
    {"$$Z9", 3, "floating insertion string"},
    {"Z*9", 2, "'Z' and '*'"},
    {"++9+", 4, "after the end of its floating"},
    {"$$.$9", 5, "every digit position must then be"},
    {"ZZ.Z9", 4, "right of the decimal point"},
    {"99.", 3, "cannot end with '.'"},
    {"9,", 2, "cannot end with ','"},
    {"9P9", 2, "'P' between digit positions"},
    {"P9P", 3, "one string"},
    {"PP.99", 3, "point must come before a leading 'P'"},
    {"**,***PPP", 7, "trailing 'P' after the decimal point", kComma},
    {"BB", 1, "no digit position"},
    {"$", 1, "no digit position"},
    {"9X", 2, "'X' is not a symbol"},
    {"9C", 2, "CR and DB"},
    {"9(0)", 2, "at least 1"},
    {"9(", 2, "needs a number"},
    {"9(3", 2, "needs its ')'"},
    {"9()", 2, "needs a number"},
    {"(3)", 1, "must follow a picture symbol"},
    {"9(2)(2)", 5, "must follow a picture symbol"},
    {"9CR(2)", 4, "cannot be repeated"},
    {"9(99999)", 2, "more than 32767"},
    {"9\x81\x40", 2, "byte 0x81"},
    {"**9", 1, "BLANK WHEN ZERO", kBlank},
    {"9,99.", 5, "cannot end with '.'", kComma},
    // A character that is no symbol: where it could be a program's currency
    // symbol, the rule says what the currency symbol is.
    {"FFF9", 1,
     "'F' is not a symbol of a numeric-edited picture (the currency symbol is '$' or '\\'; "
     "CURRENCY SIGN IS names another)"},
    {"ff9", 1,
     "'f' is not a symbol of a numeric-edited picture (the currency symbol is 'F', of "
     "CURRENCY SIGN IS)",
     kFranc},
    {"$$9", 1, "(the currency symbol is 'F', of CURRENCY SIGN IS)", kFranc},
    {"9\\", 2, "(the currency symbol is 'U', of CURRENCY SIGN IS)", kEuro},
    {"F9U", 1, "'F' is not a symbol", {.currencySign = "U"}},
    {"U9(32765)", 1, "more than 32767 columns with its currency string", kEuro},
};

TEST(CobolPicture, RefusesWhatTheLanguageRefuses) {
  for (const Refusal& r : kRefusals) {
    SCOPED_TRACE(std::string(r.picture));
    PictureProblem problem;
    EXPECT_FALSE(Picture::Compile(r.picture, r.options, problem));
    EXPECT_EQ(problem.column, r.column) << problem.rule;
    EXPECT_NE(problem.rule.find(r.rule), std::string::npos) << problem.rule;
    EXPECT_EQ(problem.Message(),
              "PICTURE: column " + std::to_string(r.column) + ": " + problem.rule);
    // Only a character that could be a currency symbol names the option.
    EXPECT_EQ(problem.currencyHint, problem.rule.ends_with("names another)"));
    EXPECT_THROW(Picture(r.picture, r.options), PictureError);
    const Cp932Edit once = Edit("1", r.picture, r.options);
    EXPECT_EQ(once.error, problem.Message());
    EXPECT_TRUE(once.text.empty());
  }
}

TEST(CobolPicture, RefusesACurrencySignTheLanguageRefuses) {
  struct Row {
    int line;
    Options options;
    std::string_view rule;  // the start of the refusal
  };
  const std::string tooLong(kMaxCurrencySign + 1, 'x');
  for (const Row& row : {
           // The symbol: no digit, space, picture symbol (in either case, as
           // the picture reads them), punctuation or quotation mark.
           Row{__LINE__,
               {.currencySign = "5"},
               "CURRENCY SIGN: '5' cannot be the currency symbol: a digit"},
           Row{__LINE__,
               {.currencySign = " "},
               "CURRENCY SIGN: byte 0x20 cannot be the currency symbol: a space"},
           Row{__LINE__,
               {.currencySign = "Z"},
               "CURRENCY SIGN: 'Z' cannot be the currency symbol: a picture symbol"},
           Row{__LINE__,
               {.currencySign = "e"},
               "CURRENCY SIGN: 'e' cannot be the currency symbol: the picture reads it as the "
               "symbol 'E'"},
           Row{__LINE__,
               {.currencySign = "/"},
               "CURRENCY SIGN: '/' cannot be the currency symbol: a picture symbol"},
           Row{__LINE__,
               {.currencySign = "'"},
               "CURRENCY SIGN: ''' cannot be the currency symbol: COBOL's punctuation"},
           Row{__LINE__,
               {.currencySign = "\x82\xA0"},
               "CURRENCY SIGN: 1 character of 2 bytes: without PICTURE SYMBOL"},
           Row{__LINE__,
               {.currencySign = "EUR"},
               "CURRENCY SIGN: 3 characters of 3 bytes: without PICTURE SYMBOL"},
           // The 2002 form: the symbol by the same rules, the string without
           // what would read as part of the number.
           Row{__LINE__,
               {.currencySign = "EUR ", .pictureSymbol = 'E'},
               "PICTURE SYMBOL: 'E' cannot be the currency symbol: a picture symbol"},
           Row{__LINE__,
               {.currencySign = "US1", .pictureSymbol = 'U'},
               "CURRENCY SIGN: the currency string holds '1'"},
           Row{__LINE__,
               {.currencySign = "A.B", .pictureSymbol = 'U'},
               "CURRENCY SIGN: the currency string holds '.'"},
           Row{__LINE__, {.pictureSymbol = 'U'}, "PICTURE SYMBOL: given without CURRENCY SIGN IS"},
           Row{__LINE__,
               {.currencySign = "E\tR", .pictureSymbol = 'U'},
               "CURRENCY SIGN: byte 0x09 at byte 2 is a control character"},
           Row{__LINE__,
               {.currencySign = "E\x89", .pictureSymbol = 'U'},
               "CURRENCY SIGN: byte 0x89 at byte 2 starts no double-byte"},
           Row{__LINE__,
               {.currencySign = "\xFF", .pictureSymbol = 'U'},
               "CURRENCY SIGN: byte 0xFF at byte 1 is no character"},
           Row{__LINE__,
               {.currencySign = tooLong, .pictureSymbol = 'U'},
               "CURRENCY SIGN: 256 bytes, more than 255"},
       }) {
    SCOPED_TRACE(row.line);
    const std::optional<std::string> refused = CheckOptions(row.options);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->rfind(row.rule, 0), 0u) << *refused;
    // Every picture is refused with the same line, at no column.
    PictureProblem problem;
    EXPECT_FALSE(Picture::Compile("9", row.options, problem));
    EXPECT_EQ(problem.column, 0u);
    EXPECT_EQ(problem.Message(), *refused);
    EXPECT_EQ(Edit("1", "9", row.options).error, *refused);
  }
  // What the language takes: any other printable character, '$' and '\'
  // (the library's own) and half-width katakana too; a string of any other
  // characters under PICTURE SYMBOL, double-byte ones and spaces included.
  for (const Options& options :
       {Options{.currencySign = "F"}, Options{.currencySign = "$"}, Options{.currencySign = "\\"},
        Options{.currencySign = "\xB1"}, Options{.currencySign = "#"}, kEuro, kEn,
        Options{.currencySign = "US$", .pictureSymbol = '$'}}) {
    EXPECT_FALSE(CheckOptions(options)) << *CheckOptions(options);
  }
}

TEST(CobolPicture, NamesTheCurrencyOptionOfTheInterface) {
  PictureProblem problem;
  ASSERT_FALSE(Picture::Compile("FF9", {}, problem));
  problem.NameCurrencyOption("numedit --currency-sign");
  EXPECT_EQ(problem.Message(),
            "PICTURE: column 1: 'F' is not a symbol of a numeric-edited picture (the currency "
            "symbol is '$' or '\\'; CURRENCY SIGN IS names another: numedit --currency-sign)");
  // Once only, and never for a character that cannot be a currency symbol.
  problem.NameCurrencyOption("again");
  EXPECT_EQ(problem.rule.find("again"), std::string::npos);
  ASSERT_FALSE(Picture::Compile("9X", {}, problem));
  problem.NameCurrencyOption("numedit --currency-sign");
  EXPECT_EQ(problem.rule, "'X' is not a symbol of a numeric-edited picture");
}

TEST(CobolPicture, RefusesAValueThatIsNotANumber) {
  const Picture picture("ZZ9.99");
  const std::string_view values[] = {
      "", "abc", "1.", "1 2", "--1", "1,23", std::string_view("1\0", 2)};
  for (const std::string_view value : values) {
    SCOPED_TRACE(std::string(value));
    std::string out = "kept";
    EditStatus status{true, false, true};
    EXPECT_FALSE(picture.EditTo(value, out, status));
    EXPECT_EQ(out, "kept");
    EXPECT_EQ(status, (EditStatus{true, false, true}));
    EXPECT_THROW(picture.Edit(value), ValueError);
    const Cp932Edit once = Edit(value, "ZZ9.99");
    EXPECT_EQ(once.error.rfind("VALUE: \xC2\xAB", 0), 0u) << once.error;
    EXPECT_NE(once.error.find("is not a number"), std::string::npos);
    EXPECT_EQ(once.error.find('\n'), std::string::npos);
    EXPECT_EQ(once.error.find('\0'), std::string::npos);
  }
  // A long value is quoted in part, and the message stays one short line.
  const Cp932Edit once = Edit(std::string(5000, 'x'), "9");
  EXPECT_LT(once.error.size(), 200u);
}

TEST(CobolPicture, AppendsAndKeepsWhatWasThere) {
  const Picture picture("$$,$$9.99-");
  std::string out = "ab";
  ASSERT_TRUE(picture.EditTo("-1234.5", out));
  EXPECT_EQ(out, "ab$1,234.50-");
  // The picture has five integer positions, four '$' and one '9', but the first '$' only ever
  // holds the currency symbol. That leaves 4 digits, just enough for 1234.
  EXPECT_EQ(picture.IntegerDigits(), 4);
  EXPECT_EQ(picture.FractionDigits(), 2);
}

TEST(CobolPicture, Utf8EntriesConvertAndNameCharacters) {
  // '¥' and '\' are both the currency symbol, shown as '¥'.
  std::string error;
  const auto yen = PictureUtf8::Compile(
      "\xC2\xA5\xC2\xA5,\xC2\xA5\xC2\xA5"
      "9",
      {}, error);
  ASSERT_TRUE(yen) << error;
  EXPECT_EQ(yen->Width(), 6u);
  EXPECT_EQ(yen->Edit("1234").text,
            "\xC2\xA5"
            "1,234");
  EXPECT_EQ(yen->Edit("\xC2\xA5"
                      "-12")
                .text,
            "   \xC2\xA5"
            "12");
  // A refused picture's column counts characters, not bytes.
  EXPECT_FALSE(
      PictureUtf8::Compile("\xC2\xA5\xC2\xA5"
                           "9\xE3\x81\x82",
                           {}, error));
  EXPECT_EQ(error.rfind("PICTURE: column 4: ", 0), 0u) << error;
  EXPECT_FALSE(PictureUtf8::Compile("9\xFF", {}, error));
  EXPECT_EQ(error.rfind("PICTURE: ", 0), 0u) << error;
  const Utf8Edit bad = yen->Edit(
      "\xE2\x82\xAC"
      "5");
  EXPECT_EQ(bad.error.rfind("VALUE: ", 0), 0u) << bad.error;
  const Utf8Edit word = yen->Edit("\xE3\x81\x82");
  EXPECT_NE(word.error.find("\xC2\xAB\xE3\x81\x82\xC2\xBB is not a number"), std::string::npos)
      << word.error;
}

// Every shown column of a picture's problem (the UTF-8 entries, the C
// interface, numedit) counts characters by CharacterAt. A double-byte
// character is itself a fault in a picture, so no refused picture has one
// before its fault: only here is their counting seen.
TEST(CobolPicture, CharacterAtCountsADoubleByteCharacterOnce) {
  struct Row {
    int line;
    std::string_view bytes;
    std::size_t column, character;
  };
  for (const Row& row : {
           Row{__LINE__, "Z9Z", 3, 3},
           // '\' and half-width katakana are one byte each.
           Row{__LINE__, "\\\xB1Z9", 4, 4},
           // A double-byte character is two bytes, one character.
           Row{__LINE__, "\\\x82\xA0Z9", 5, 4},
           Row{__LINE__, "\x82\xA0\x88\x9FZ", 5, 3},
       }) {
    SCOPED_TRACE(row.line);
    EXPECT_EQ(RV_COM6B::Cobol::detail::CharacterAt(row.bytes, row.column), row.character);
  }
}

// Under the dialect of GnuCOBOL 3.1 a picture its compiler refuses, though
// the language takes it, is refused in cobc's words, at the symbol where
// cobc finds the fault (tests/cobol/acceptance.py holds these against cobc).
TEST(CobolPicture, GnuCobol31RefusesWhatItsCompilerRefuses) {
  struct Row {
    int line;
    std::string_view picture;
    std::size_t column;
    std::string_view reason;
    Options options = {};
  };
  const std::string_view kLeadingCurrencyAfterZ =
      "a leading currency symbol cannot follow a Z or * which is before the decimal point";
  const std::string_view kTrailingCurrencyAfterFloat =
      "a trailing currency symbol cannot follow a floating currency symbol string which is "
      "before the decimal point";
  const std::string_view kMustContain =
      "PICTURE string must contain at least one of the set A, N, X, Z, 1, 9 and *; or at least "
      "two of the set +, - and the currency symbol";
  for (const Row& row : {
           // P only at the very start or end of the picture, a V written
           // alone beyond it.
           Row{__LINE__, "$PP99", 2, "P must be at start or end of PICTURE string"},
           Row{__LINE__, "+VPP99", 3, "P must be at start or end of PICTURE string"},
           Row{__LINE__, "99PPCR", 3, "P must be at start or end of PICTURE string"},
           Row{__LINE__, "99PPV(1)", 3, "P must be at start or end of PICTURE string"},
           Row{__LINE__, "P(2)P9", 1, "P must be at start or end of PICTURE string"},
           // Zero suppression after a P that starts the picture.
           Row{__LINE__, "PPZZ", 3,
               "a Z or * which is before the decimal point cannot follow a P which is after "
               "the decimal point"},
           // A currency symbol at the right end after one symbol repeated
           // is taken for a leading one.
           Row{__LINE__, "999$", 4, "a leading currency symbol cannot follow 9"},
           Row{__LINE__, "zz$CR", 3, kLeadingCurrencyAfterZ},
           Row{__LINE__, "+++$", 4,
               "a leading currency symbol cannot follow a floating +/- string which is before "
               "the decimal point"},
           // No currency symbol after a floating sign string.
           Row{__LINE__, "--B9.99$", 8,
               "a trailing currency symbol cannot follow a floating +/- string which is before "
               "the decimal point"},
           // ... whose symbols past the point are then leading signs.
           Row{__LINE__, "--.--$", 4, "a leading +/- sign cannot follow ."},
           Row{__LINE__, "++V++$", 4,
               "a leading +/- sign cannot follow a floating +/- string which is before the "
               "decimal point"},
           // A floating string with one symbol left of the point; past it
           // one symbol is a trailing one, or a leading one with more after.
           Row{__LINE__, "$.$$", 3,
               "a floating currency symbol string which is after the decimal point cannot "
               "follow a leading currency symbol"},
           Row{__LINE__, "+V++", 3,
               "a floating +/- string which is after the decimal point cannot follow a leading "
               "+/- sign"},
           Row{__LINE__, "+.+", 3, "a trailing +/- sign cannot follow a leading +/- sign"},
           Row{__LINE__, "+.+$", 3, "a leading +/- sign cannot follow ."},
           // A leading symbol is named with the first, in the order of the
           // language's chart of precedence, of the symbols before it.
           Row{__LINE__, "+,+$", 3, "a leading +/- sign cannot follow ,", kComma},
           Row{__LINE__, "+0V+B", 4, "a leading +/- sign cannot follow B, 0 or /"},
           Row{__LINE__, "+V+,B", 3, "a leading +/- sign may only occur once in a PICTURE string"},
           Row{__LINE__, "$+.++", 2, "a leading +/- sign cannot follow a leading currency symbol"},
           // A floating currency string past the point, then a sign.
           Row{__LINE__, "$$$.$$CR", 5, kTrailingCurrencyAfterFloat},
           Row{__LINE__, "$$$.$$B+", 5, "a leading currency symbol cannot follow ."},
           // Only a floating currency string, no two of its symbols together.
           // cobc counts them before it holds the symbols against each other.
           Row{__LINE__, "$,$", 1, kMustContain},
           Row{__LINE__, "$B$B$", 1, kMustContain},
           Row{__LINE__, "$.$BB", 1, kMustContain},
           // A count between two symbols parts them.
           Row{__LINE__, "$(1)$", 1, kMustContain},
           // A numeric item (9, V and P) of more than 38 digits.
           Row{__LINE__, "9(39)", 1, "numeric field cannot be larger than 38 digits"},
           Row{__LINE__, "9(30)P(9)", 6, "numeric field cannot be larger than 38 digits"},
           // A lower-case CURRENCY SIGN IS: cobc reads the picture in upper
           // case; found in reading, before the fault further left.
           Row{__LINE__, "ff9", 1, "invalid PICTURE character 'F'", {.currencySign = "f"}},
           Row{__LINE__, "9f", 2, "invalid PICTURE character 'F'", {.currencySign = "f"}},
           // Without CURRENCY SIGN IS, the byte 0x5C is no currency symbol.
           Row{__LINE__, "\\ZZ9", 1, "invalid PICTURE character '\\'"},
           Row{__LINE__, "9.99\\", 5, "invalid PICTURE character '\\'"},
       }) {
    SCOPED_TRACE(row.line);
    Options options = row.options;
    PictureProblem problem;
    ASSERT_TRUE(Picture::Compile(row.picture, options, problem)) << problem.Message();
    options.dialect = Dialect::kGnuCobol31;
    EXPECT_FALSE(Picture::Compile(row.picture, options, problem));
    EXPECT_EQ(problem.Message(), "PICTURE: column " + std::to_string(row.column) + ": " +
                                     std::string(row.reason) +
                                     " (GnuCOBOL 3.1 refuses it, though the language takes it)");
  }
}

// Each rule's edge: what cobc takes beside what it refuses.
TEST(CobolPicture, GnuCobol31TakesWhatItsCompilerTakes) {
  for (const std::string_view picture : {
           "VPP99",   "V(1)PP99", "99PPV",  "99P(2)V",  "VPPZZ",    "9B9$",   "Z9$",    "+Z$",
           "9.99$CR", "-9$",      "$$$.$$", "$$$.99CR", "$$$.$$B",  "$$.$$",  "$$$+",   "$$B$",
           "$,$9",    "$,$P",     "+,+",    "9(38)",    "V9(38)",   "9(40)B", "Z(60)9", "ZZ9.99",
           "FF9",     "PP(2)9",   "9PP(2)", "9(1)99$",  "Z(1)Z$CR", "$(2)",   "\\ZZ9",
       }) {
    SCOPED_TRACE(std::string(picture));
    PictureProblem problem;
    const std::string_view sign = picture == "FF9" ? "F" : picture == "\\ZZ9" ? "\\" : "";
    EXPECT_TRUE(Picture::Compile(
        picture, {.currencySign = std::string(sign), .dialect = Dialect::kGnuCobol31}, problem))
        << problem.Message();
  }
}

// cobc takes a picture that ends with a decimal point or a grouping symbol
// written with a repeat count, which a program does not read as its
// punctuation, and CR or DB with a count of one; the dialect takes them and
// edits them as cobc's MOVE does.
TEST(CobolPicture, GnuCobol31TakesWhatOnlyItsCompilerTakes) {
  const Options kGnu{.dialect = Dialect::kGnuCobol31};
  const Options kGnuComma{.decimalComma = true, .dialect = Dialect::kGnuCobol31};
  struct Row {
    int line;
    std::string_view value, picture, want;
    Options options;
  };
  for (const Row& row : {
           Row{__LINE__, "1.5", "99.(1)", "01.", kGnu},
           Row{__LINE__, "123", "9,(1)", "3,", kGnu},
           Row{__LINE__, "1.5", "Z(3).(1)", "  1.", kGnu},
           Row{__LINE__, "-0.25", "Z(3).(1)", "    ", kGnu},
           Row{__LINE__, "1.5", "$$,(1)", "$1,", kGnu},
           Row{__LINE__, "0", "$$,(1)", "   ", kGnu},
           Row{__LINE__, "1234.5", "9.999.(1)", "1.234.", kGnuComma},
           Row{__LINE__, "1.5", "99,(1)", "01,", kGnuComma},
           Row{__LINE__, "-5", "99CR(1)", "05CR", kGnu},
           Row{__LINE__, "5", "99CR(1)", "05  ", kGnu},
           Row{__LINE__, "-0.25", "9.9db(01)", "0.2DB", kGnu},
           // V and then only a floating string: its first symbol holds
           // 10^-1 but shows the sign; zero in its places is all spaces.
           Row{__LINE__, "0.07", "V++", "+7", kGnu},
           Row{__LINE__, "1.5", "V++", "+0", kGnu},
           Row{__LINE__, "-1.5", "V--", "-0", kGnu},
           Row{__LINE__, "0.07", "V--", " 7", kGnu},
           Row{__LINE__, "-0.07", "V$$", "$7", kGnu},
           Row{__LINE__, "0.001", "V++", "  ", kGnu},
           Row{__LINE__, "12.001", "V+(3)", "+01", kGnu},
           Row{__LINE__, "0.07", "V++", "+7", {.blankWhenZero = true, .dialect = kGnu.dialect}},
           // '.' and then only the string: every symbol a digit, the point
           // the sign while 10^-1 is zero.
           Row{__LINE__, "0.5", ".$$", ".50", kGnu},
           Row{__LINE__, "-0.07", ".$$", "$07", kGnu},
           Row{__LINE__, "-1.5", ".+++", ".500", kGnu},
           Row{__LINE__, "-0.07", ".--", "-07", kGnu},
           Row{__LINE__, "0.07", ".--", " 07", kGnu},
           Row{__LINE__, "0.001", ".$$", "   ", kGnu},
           Row{__LINE__, "0.07", ",$$", "$07", kGnuComma},
           Row{__LINE__, "0.5", ",--", ",50", kGnuComma},
       }) {
    SCOPED_TRACE(row.line);
    const Cp932Edit edit = Edit(row.value, row.picture, row.options);
    EXPECT_EQ(edit.error, "");
    EXPECT_EQ(edit.text, row.want);
    Options language = row.options;
    language.dialect = Dialect::kStandard;
    EXPECT_FALSE(Edit(row.value, row.picture, language).ok());
  }
  // Without the count, or with another, the dialect refuses them too.
  EXPECT_NE(Edit("1", "99.", kGnu).error.find("reads as punctuation"), std::string::npos);
  EXPECT_EQ(Edit("1", "99DB(2)", kGnu).error, "PICTURE: column 5: DB cannot be repeated");
  // A floating string right of the point with more beside it stays refused.
  for (const std::string_view picture : {".++B+", ".$$-", "V$$CR", "P.++", "V++0"}) {
    EXPECT_NE(Edit("0.07", picture, kGnu).error.find("floating"), std::string::npos) << picture;
  }
}

// cobc warns that it does not implement PICTURE SYMBOL and shows the
// symbol itself: the dialect refuses the option rather than print that.
TEST(CobolPicture, GnuCobol31RefusesPictureSymbol) {
  Options options = kEuro;
  options.dialect = Dialect::kGnuCobol31;
  PictureProblem problem;
  EXPECT_TRUE(Picture::Compile("UUU9.99", kEuro, problem));
  EXPECT_FALSE(Picture::Compile("UUU9.99", options, problem));
  EXPECT_EQ(problem.column, 0u);
  EXPECT_EQ(problem.Message(),
            "PICTURE SYMBOL: separate currency symbol and currency string is not implemented "
            "(GnuCOBOL 3.1 shows the symbol itself, not the string)");
}

// GnuCOBOL 3.1's departures from the language, each a rule of its dialect
// (CobolDialect.h), by name: the language's text, and what cobc 3.1's MOVE
// prints (a NUL it prints is a space here). Each row needs its rule.
struct DialectRow {
  int line;
  std::string_view rule;
  std::string_view value;
  std::string_view picture;
  std::string_view language;
  std::string_view gnucobol;
  bool blank = false;
  bool comma = false;
};

const DialectRow kDialectRows[] = {
    {__LINE__, "lead_sign_before_currency", "10", "-$ZZZZ9.99", " $   10.00", "-$   10.00"},
    // The fixed currency symbol after the sign: a NUL once the digits reach it.
    {__LINE__, "lead_sign_before_currency", "1234", "-$999", " $234", "- 234"},
    {__LINE__, "insertion_in_suppression", "0.4", "Z0Z.99", "   .40", " 0 .40"},
    // The floating symbol goes left of a '0' shown as written.
    {__LINE__, "insertion_in_suppression", "12", "$$0999", "  $012", " $0012"},
    // The sign holds 10^2, an 8: suppression ends there.
    {__LINE__, "overflow_starts_significance", "-18701.2", "-Z9", "- 1", "-01"},
    // A floating string's first symbol holds 10^2: the symbol shows at the
    // left end, the digit after an insertion symbol.
    {__LINE__, "overflow_starts_significance", "304", "$$$", " $4", "$04"},
    {__LINE__, "overflow_starts_significance", "304", ",$$$", ", $4", " 304"},
    // After a fixed sign every symbol of the floating string is a digit.
    {__LINE__, "overflow_starts_significance", "12345", "+$$$9", "+$345", "+2345"},
    // The sign holds the 8 of 10^1 (and the trailing '+' the 5 of 10^-1).
    {__LINE__, "zero_after_truncation", "-280", "-9.9", " 0.0", "-0.0"},
    {__LINE__, "zero_after_truncation", "0.5", "*+", "**", "*+"},
    {__LINE__, "comma_before_digits", "5", ",$$$9", ",  $5", "   $5"},
    {__LINE__, "comma_before_digits", "12", ",***9", ",**12", " **12"},
    {__LINE__, "currency_before_credit_as_zero", "-5", "9.99$CR", "5.00$CR", "5.000CR"},
    {__LINE__, "blank_in_fraction_as_zero", "0.025", "ZZ.ZBZZ", "  .0 25", "  .0025"},
    // No digit left of the point: suppression goes on to the first '9'.
    {__LINE__, "blank_in_fraction_as_zero", "1.5", ".B99", ". 50", ".050"},
    {__LINE__, "currency_before_trailing_sign", "10", "$$$+", "$10+", " $$0"},
    // A first symbol alone before ',' is a fixed currency symbol: it holds
    // the 1 of 10^3, and the comma shows.
    {__LINE__, "currency_before_trailing_sign", "1234", "$,$$+", " $34+", "$,234"},
    {__LINE__, "leading_p_with_sign", "-0.018", "VPP99CR", "80CR", "0001"},
    {__LINE__, "leading_p_with_sign", "0.9", "VPPP9$", "0$", "0 "},
    {__LINE__, "leading_p_with_sign", "1.5", "VP9/", "0/", "05"},
    // Insertion symbols follow the P's '0' columns; where digits are
    // suppressed they show '0' left of the first digit other than zero.
    {__LINE__, "leading_p_with_sign", "1.5", "VP*,***$DB", "********", "05,0000 "},
    {__LINE__, "leading_p_with_sign", "0.004", "VP*,***$DB", "0,400$  ", "0000400 "},
    {__LINE__, "leading_p_with_sign", "0.004", "VP99B99+", "04 00+", "000 40"},
    {__LINE__, "leading_p_with_sign", "0.004", "VP**/**", "04/00", "000/4"},
    {__LINE__, "leading_p_with_sign", "0.01", "VPZZ,ZZ", "10,00", "001,0"},
    // Zero in 10^-1 down to the digit positions' count (one more for each
    // trailing sign or currency symbol) is all fill, '*' or space.
    {__LINE__, "leading_p_with_sign", "0.000001", "VP*,***$DB", "********", "********"},
    {__LINE__, "leading_p_with_sign", "0.00001", "VPZZ,ZZ", "00,01", "     "},
    // Else, where the shown digits are zero, a trailing sign's picture
    // shows the fill in the last column of a digit or a P.
    {__LINE__, "leading_p_with_sign", "0.0004", "VP***+", "004+", "000*"},
    {__LINE__, "leading_p_with_sign", "0.00001", "VPZZZZ+", "0001+", "0000 "},
    {__LINE__, "leading_p_with_sign", "0.5", "VPP*+", "**", "0*"},
    // The column of the P's where a NUL goes shows the fill.
    {__LINE__, "leading_p_with_sign", "0.77", "VPP*$-", "***", "0*7"},
    {__LINE__, "leading_p_with_sign", "0.00001", "VP***$+", "*****", "000*$"},
    {__LINE__, "widened_by_blank_when_zero", "5", "99V99", "0500", "05000", true},
    {__LINE__, "grouping_past_point_as_zero", "1.56", "9,9.9", "1,5.6", "1,506", false, true},
};

TEST(CobolPicture, GnuCobol31EditsAsItsCompilerPrints) {
  for (const DialectRow& row : kDialectRows) {
    SCOPED_TRACE(row.line);
    SCOPED_TRACE(std::string(row.rule));
    const Options language{.decimalComma = row.comma, .blankWhenZero = row.blank};
    Options gnucobol = language;
    gnucobol.dialect = Dialect::kGnuCobol31;
    EXPECT_EQ(Picture(row.picture, language).Edit(row.value), row.language);
    const Picture compiled(row.picture, gnucobol);
    EXPECT_EQ(compiled.Edit(row.value), row.gnucobol);
    // A sending item's digits go through the same rules.
    const bool negative = row.value.front() == '-';
    const std::string_view digits = row.value.substr(negative ? 1 : 0);
    const std::size_t point = std::min(digits.find('.'), digits.size());
    std::string out(compiled.Width(), '?');
    EditStatus status;
    compiled.EditDigits(digits.substr(0, point), digits.substr(std::min(point + 1, digits.size())),
                        negative, out.data(), status);
    EXPECT_EQ(out, row.gnucobol);
  }
}

// The dialect is the compiled picture's: its copies keep it, and the
// language's rules stay the default.
TEST(CobolPicture, GnuCobol31IsTheOptionsDialect) {
  const Picture gnucobol("-$999", {.dialect = Dialect::kGnuCobol31});
  const Picture copy = gnucobol;
  EXPECT_EQ(copy.Edit("1234"), "- 234");
  EXPECT_EQ(Picture("-$999").Edit("1234"), " $234");
  EXPECT_EQ(Edit("1234", "-$999", {.dialect = Dialect::kGnuCobol31}).text, "- 234");
  EXPECT_EQ(
      EditUtf8("1234", "-\\999", {.currencySign = "\\", .dialect = Dialect::kGnuCobol31}).text,
      "- 234");
}

}  // namespace
