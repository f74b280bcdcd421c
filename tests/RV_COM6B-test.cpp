// SPDX-License-Identifier: MIT
// Tests of the numeric edit routine.

#include "RV_COM6B.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "NumEditReference.h"

using RV_COM6B::EditStatus;
using RV_COM6B::NumEditPattern;
using RV_COM6B::NumEditStr;
using RV_COM6B::StatusWord;
using namespace std::string_literals;

namespace {

struct Row {
  int line;
  std::string value;
  std::string pattern;
  std::string expected;
};

// Each row through every entry point, and through the reference the
// generated cases are checked against.
void CheckRows(const std::vector<Row>& rows) {
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << "row at line " << row.line << ": «" << row.value
                                    << "» under «" << row.pattern << "»");
    EXPECT_EQ(NumEditStr(row.value, row.pattern), row.expected);
    const NumEditPattern pattern(row.pattern);
    EXPECT_EQ(pattern.Edit(row.value), row.expected);
    std::string appended = "[";
    pattern.EditTo(row.value, appended);
    EXPECT_EQ(appended, "[" + row.expected);
    std::string buffer(pattern.Width() + 1, '#');  // written over, the last byte left
    pattern.EditTo(row.value, buffer.data());
    EXPECT_EQ(buffer, row.expected + "#");
    EXPECT_EQ(NumEditReference::NumEditStr(row.value, row.pattern), row.expected) << "reference";
  }
}

TEST(NumEditStr, ValueAndPatternDefaults) {
  CheckRows({
      {__LINE__, "", "", "         0"},          // empty value is 0, default pattern
      {__LINE__, "-1234567", "", "  -1234567"},  // default pattern floats the minus
      {__LINE__, "000", "ZZ9", "  0"},           // zeros strip to nothing, then 0
      {__LINE__, "  ", "999", "000"},            // spaces strip to nothing, then 0
      {__LINE__, " 0 0 7", "999", "007"},        // any mixture of leading 0 and space
      {__LINE__, "-0012", "ZZZ9", "  12"},       // zeros after a sign stay digits ...
      {__LINE__, "-0012", "ZZ9", "***"},         // ... and take integer room
  });
}

TEST(NumEditStr, ZeroFillAndSuppression) {
  CheckRows({
      {__LINE__, "12", "999", "012"},          // all-9 pattern: zero fill
      {__LINE__, "12.5", "999.99", "012.50"},  // zero fill, fraction padded
      {__LINE__, "-123", "999", "123"},        // no sign position: minus dropped
      {__LINE__, "12", "ZZZZ9", "   12"},
      {__LINE__, "0", "ZZ9", "  0"},         // a 9 keeps the zero
      {__LINE__, "0", "ZZZ", "   "},         // all Z: all blank
      {__LINE__, "1234", "99 99", " 1234"},  // a space clears the all-digits flag
      {__LINE__, "12", "***9", "  12"},      // '*' is a plain digit position
  });
}

TEST(NumEditStr, Commas) {
  CheckRows({
      {__LINE__, "1234567", "Z,ZZZ,ZZ9", "1,234,567"},
      {__LINE__, "1234", "Z,ZZZ,ZZ9", "    1,234"},        // comma left of the digits blank
      {__LINE__, "-0,001,234", "Z,ZZZ,ZZ9", " ,001,234"},  // a copied comma stops blanking
      {__LINE__, "12", "9,999", "   12"},                  // comma clears the zero fill
      {__LINE__, "12345", "9,999", "*****"},               // commas take integer room
      {__LINE__, "12.3456", "99.99,99", "**.34560"},       // a fraction comma too
      {__LINE__, "1\\2,3", "ZZZ9", " 123"},                // '\' and ',' of the value dropped
  });
}

TEST(NumEditStr, Fraction) {
  CheckRows({
      {__LINE__, "12.3456", "ZZ9.99", " 12.34"},  // truncated, never rounded
      {__LINE__, "12", "ZZ9.99", " 12.00"},       // padded with 0
      {__LINE__, "12.5", "ZZ9.ZZ", " 12.5 "},     // trailing zero under Z blanked
      {__LINE__, "12", "ZZ9.ZZ", " 12   "},       // all blanked, the point too
      {__LINE__, "12.05", "ZZ9.ZZ", " 12.05"},    // stops at the first non-zero
      {__LINE__, "0", "ZZZ.ZZ", "      "},
      {__LINE__, ".5", "ZZ9.99", "  0.50"},          // leading point gets a 0
      {__LINE__, "-.5", "ZZ9.99", "   .50"},         // after a sign it gets none
      {__LINE__, "1.2.3", "ZZ9.99", "  1.23"},       // a second point is dropped
      {__LINE__, "12.345", "99.99.99", "12.34500"},  // second pattern point: a position
      {__LINE__, "12", "ZZ9.++", "+12   "},          // '+' after the point
      {__LINE__, "12.5", "ZZ9.", " 12."},            // point with no fraction positions
  });
}

TEST(NumEditStr, Overflow) {
  CheckRows({
      {__LINE__, "12345", "ZZ9", "***"},
      {__LINE__, "123.45", "99.99", "**.45"},   // point and fraction still written
      {__LINE__, "1234", "ZZ9.ZZ", "***   "},   // zero fraction then blanked
      {__LINE__, "-123.45", "-9.99", "**-45"},  // sign lands over the point
      {__LINE__, "-12345.5", "--9.99", "***-50"},
      {__LINE__, "12", ".99", ".00"},         // no integer positions
      {__LINE__, "-1234", "-999", "****"},    // no room for the sign
      {__LINE__, "1234", "-999", "1234"},     // a blank sign needs none
      {__LINE__, "-12.5", "99.9-", "*****"},  // zero fill leaves no room
  });
}

TEST(NumEditStr, FloatingSign) {
  CheckRows({
      {__LINE__, "-12", "---9", " -12"},
      {__LINE__, "12", "---9", "  12"},
      {__LINE__, "12", "+++9", " +12"},
      {__LINE__, "-12", "+++9", " -12"},
      {__LINE__, "12.5", "99.9-", "12.5 "},  // trailing '-' is a fraction position
      {__LINE__, "-12.5", "ZZ9.9-", "-12.5 "},
      {__LINE__, "12-", "---9", " -12"},  // a trailing sign counts
      {__LINE__, "-1+", "---9", "   1"},  // the last sign wins
      {__LINE__, "-0", "---9", "  -0"},   // negative zero
      {__LINE__, "-", "---9", "    "},    // only a sign: no digit
      {__LINE__, "12a", "ZZZ9", " 12a"},  // a letter is a digit
      {__LINE__, "1 2", "ZZZ9", " 1 2"},  // so is an inner space
  });
}

// A sign never hides the point of a result that shows no '*' before it.
TEST(NumEditStr, SignLeftOfThePoint) {
  CheckRows({
      {__LINE__, "-.5", "---.99", "  -.50"},
      {__LINE__, ".5", "---.99", "   .50"},
      {__LINE__, "-.5", "--9.99", "  -.50"},
      {__LINE__, ".05", "+++.99", "  +.05"},
      {__LINE__, "-.5", ".--", "***"},          // the point is first: no room
      {__LINE__, "-.0", "---.--", "      "},    // a blanked point is not significant
      {__LINE__, "-123.45", "-9.99", "**-45"},  // an overflow keeps the point unprotected
      // With no integer positions, the zero in front of a leading point
      // overflows, but no '*' is left to show it: the point stays.
      {__LINE__, ".5", ".99-", ".50 "},
      {__LINE__, "0.5", ".99-", ".50 "},
      {__LINE__, "-0.5", ".99-", "****"},  // as -.5: no room for the sign
      {__LINE__, "0.5", ".99+", "****"},
      {__LINE__, "5", ".99-", ".00 "},
  });
}

// Where the routine deliberately differs from a COBOL numeric-edited
// picture: one row for each class of difference that tools/cobol-compare
// counts, COBOL's result in the comment. These are the routine's rules, not
// faults; a row that starts to fail means docs/cobol.md, "Differences from
// COBOL editing" needs the same change.
TEST(NumEditStr, DiffersFromCobolEditing) {
  CheckRows({
      // 1. Overflow: COBOL keeps the low digits ("234.50"); we fill with '*'
      //    and still write the point and the fraction.
      {__LINE__, "1234.5", "ZZ9.99", "***.50"},
      // 2. A floating '-' string of n symbols holds n digits of a value that
      //    is not negative; COBOL's holds n - 1 (" 2,345").
      {__LINE__, "12345", "--,--9", "12,345"},
      // 3. '9' positions left of the value's digits stay blank unless the
      //    integer part is all '9' without commas; COBOL writes '0' ("  007").
      {__LINE__, "7", "ZZ999", "    7"},
      // 4. A negative value under a floating currency shows '-' where the
      //    currency would stand; COBOL keeps the currency (" $45.50").
      {__LINE__, "-45.5", "\\\\\\9.99", " -45.50"},
      // 5. Trailing fraction zeros under 'Z' are blanked; COBOL prints them
      //    ("380.50").
      {__LINE__, "380.5", "ZZZ.ZZ", "380.5 "},
      // 6. A negative value that edits to zero keeps its '-'; COBOL shows a
      //    zero with no sign ("  0.0").
      {__LINE__, "-0.04", "--9.9", " -0.0"},
      // 7. A zero integer part under a currency string with no '9' is shown;
      //    COBOL suppresses it ("   $.75").
      {__LINE__, "0.75", "\\\\\\\\.99", "  \\0.75"},
  });
}

TEST(NumEditStr, Currency) {
  CheckRows({
      {__LINE__, "12", "\\\\\\9", " \\12"},
      {__LINE__, "-12", "\\\\\\9", " -12"},  // a minus wins over the currency sign
      {__LINE__, "1234", "\\\\\\\\,\\\\9", "  \\1,234"},
      {__LINE__, "-1234", "\\\\\\\\,\\\\9", "  -1,234"},
      {__LINE__, "123456", "\\\\\\,\\\\9", "*******"},  // no room for the sign
      {__LINE__, "-0012", "\\\\\\\\9", "-0012"},        // '\' positions never blank
  });
}

TEST(NumEditStr, BytesAreCharacters) {
  CheckRows({
      // A double-byte character placed as two digits, unchanged.
      {__LINE__, "1\x82\xA0", "ZZZZ9", "  1\x82\xA0"},
      // Its trail byte 0x5C acts as a currency sign in the pattern.
      {__LINE__, "12", "ZZ\x95\x5C", " \\12"},
      // ... and is dropped from the value.
      {__LINE__, "1\x95\x5C", "ZZZ9", "  1\x95"},
      // Bytes from 0x80 up are significant for the floating sign.
      {__LINE__, "\xB1", "---9", "   \xB1"},
      {__LINE__, "-\xB1", "---9", "  -\xB1"},
  });
}

// A NUL ends a text, as the original buffers did.
TEST(NumEditStr, NulEndsText) {
  CheckRows({
      {__LINE__,
       "12\0"
       "34"s,
       "ZZZ9", "  12"},
      {__LINE__, "12",
       "ZZ9\0"
       "999"s,
       " 12"},
      {__LINE__,
       "\0"
       "5"s,
       "ZZ9", "   "},  // no digit at all
      {__LINE__, "5",
       "\0"
       "99"s,
       ""},  // a pattern in force of no characters
  });
}

TEST(NumEditStr, LongerThanThirtyCharacters) {
  const std::string digits40 = "1234567890123456789012345678901234567890";
  const std::string z44 = std::string(43, 'Z') + "9";
  CheckRows({
      {__LINE__, digits40, z44, "    " + digits40},
      {__LINE__, "-" + digits40, std::string(44, '-') + "9", "    -" + digits40},
      {__LINE__, digits40 + "1", std::string(40, '9'), std::string(40, '*')},
      {__LINE__, "1." + digits40, "9." + std::string(35, '9'), "1." + digits40.substr(0, 35)},
      {__LINE__, std::string(100, '0') + "7", "ZZ9", "  7"},
      {__LINE__, "7", std::string(100, 'Z') + "9", std::string(100, ' ') + "7"},
  });
}

// Any bytes, any length: the result is as wide as the pattern in force.
TEST(NumEditStr, WidthProperty) {
  std::mt19937 rng(20261215);
  const std::string alphabet = "0123456789Z+-\\,. *a\x82\xA0\x5C";
  auto text = [&](std::size_t maxLen, bool anyByte) {
    std::string s(rng() % (maxLen + 1), '\0');
    for (char& c : s) {
      c = anyByte ? static_cast<char>(rng() % 256) : alphabet[rng() % alphabet.size()];
    }
    return s;
  };
  for (int i = 0; i < 20000; ++i) {
    const bool anyByte = i % 2 == 1;
    const std::string value = text(45, anyByte);
    const std::string pattern = text(45, anyByte);
    const std::string_view inForce = pattern.empty()
                                         ? RV_COM6B::kDefaultPattern
                                         : std::string_view(pattern).substr(0, pattern.find('\0'));
    const std::string result = NumEditStr(value, pattern);
    ASSERT_EQ(result.size(), inForce.size())
        << "value «" << value << "» pattern «" << pattern << "»";
  }
}

// Random texts, biased towards the characters that mean something, with NUL,
// bytes from 0x80 up, empty texts and texts longer than 30 bytes.
class TextMaker {
 public:
  explicit TextMaker(unsigned seed) : rng_(seed) {}

  std::string Make() {
    static const std::string kMeaningful = "0000123456789ZZZ99--++\\,,..  *a\x82\xA0"s + '\0';
    const std::size_t maxLength = rng_() % 8 == 0 ? 45 : 12;
    std::string text(rng_() % (maxLength + 1), '\0');
    const bool anyByte = rng_() % 4 == 0;
    for (char& c : text) {
      c = anyByte ? static_cast<char>(rng_()) : kMeaningful[rng_() % kMeaningful.size()];
    }
    return text;
  }

 private:
  std::mt19937 rng_;
};

// Every entry point agrees with the step-by-step reference, byte for byte.
// Each compiled pattern edits several values, so no state leaks between them.
TEST(NumEditStr, AgreesWithTheReference) {
  TextMaker maker(20261215);
  std::string buffer;
  for (int round = 0; round < 50000; ++round) {
    const std::string pattern = maker.Make();
    const NumEditPattern compiled(pattern);
    for (int i = 0; i < 6; ++i) {
      const std::string value = maker.Make();
      const std::string expected = NumEditReference::NumEditStr(value, pattern);
      const auto trace = [&] { return "«" + value + "» under «" + pattern + "»"; };
      ASSERT_EQ(NumEditStr(value, pattern), expected) << trace();
      ASSERT_EQ(compiled.Edit(value), expected) << trace();
      buffer = "> ";  // a reused buffer that already holds something
      compiled.EditTo(value, buffer);
      ASSERT_EQ(buffer, "> " + expected) << trace();

      // The status, as the reference finds it step by step; asking for it
      // changes no result.
      NumEditReference::Status reference;
      NumEditReference::NumEditStr(value, pattern, reference);
      const EditStatus want{.overflow = reference.overflow,
                            .noSignRoom = reference.noSignRoom,
                            .truncated = reference.truncated};
      EditStatus status{true, true, true};
      ASSERT_EQ(NumEditStr(value, pattern, status), expected) << trace();
      ASSERT_EQ(status, want) << trace() << " NumEditStr " << StatusWord(status);
      status = {true, true, true};
      ASSERT_EQ(compiled.Edit(value, status), expected) << trace();
      ASSERT_EQ(status, want) << trace() << " Edit " << StatusWord(status);
      status = {true, true, true};
      buffer = "> ";
      compiled.EditTo(value, buffer, status);
      ASSERT_EQ(buffer, "> " + expected) << trace();
      ASSERT_EQ(status, want) << trace() << " EditTo " << StatusWord(status);
    }
  }
}

// What an edit did, beside its result, through every entry point and the
// reference. `word` is the status in one word; `all` lists every flag set.
TEST(EditStatus, EachStatusThroughEveryEntryPoint) {
  struct StatusRow {
    int line;
    std::string value;
    std::string pattern;
    std::string expected;
    EditStatus status;
  };
  const EditStatus ok{};
  const EditStatus overflow{.overflow = true};
  const EditStatus noSignRoom{.noSignRoom = true};
  const EditStatus truncated{.truncated = true};
  const std::vector<StatusRow> rows = {
      {__LINE__, "1234.5", "ZZ9.99", "***.50", overflow},
      {__LINE__, "-0012", "ZZ9", "***", overflow},        // zeros after a sign take room
      {__LINE__, "0", "9.999,99", "*.000000", overflow},  // commas leave no room at all
      {__LINE__, "12", ".99", ".00", overflow},           // no integer positions: 12 lost
      {__LINE__, "12", "\0"s, "", overflow},              // no positions at all
      {__LINE__, "a.5", ".99", ".50", overflow},          // a letter is a digit, and not 0
      {__LINE__, "0.5", ".99", ".50", ok},                // only a 0 lost
      {__LINE__, "-00.5", ".99", ".50", ok},
      {__LINE__, "-1234", "-999", "****", noSignRoom},
      {__LINE__, "-.5", ".99-", "****", noSignRoom},
      {__LINE__, "0.5", ".99+", "****", noSignRoom},                // a '+' needs room too
      {__LINE__, "123456", "\\\\\\,\\\\9", "*******", noSignRoom},  // and the currency sign
      {__LINE__, "-12.5", "99.9-", "*****", noSignRoom},
      {__LINE__, "1234", "-999", "1234", ok},  // a blank sign needs none
      {__LINE__, "12.3456", "ZZ9.99", " 12.34", truncated},
      {__LINE__, "12.5", "ZZ9", " 12", truncated},    // no point: every fraction digit goes
      {__LINE__, "12.5", "ZZ9.", " 12.", truncated},  // a point with no positions after it
      {__LINE__, "1.5x", "9.9", "1.5", truncated},    // a letter dropped from the fraction
      {__LINE__, "12.3400", "ZZ9.99", " 12.34", ok},  // only zeros dropped
      {__LINE__, "12.0", "ZZ9", " 12", ok},
      {__LINE__, "12.5", "ZZ9.ZZ", " 12.5 ", ok},  // blanked zeros are padding, not loss
      {__LINE__, "", "", "         0", ok},
      // Several at once.
      {__LINE__, "1234.56", "ZZ9.9", "***.5", {.overflow = true, .truncated = true}},
      {__LINE__, "-12.5", ".9-", "***", {.overflow = true, .noSignRoom = true}},
      {__LINE__, "-1.257", ".9-", "***", {.overflow = true, .noSignRoom = true, .truncated = true}},
      {__LINE__, "-1234.56", "-999.9", "******", {.noSignRoom = true, .truncated = true}},
  };
  for (const StatusRow& row : rows) {
    SCOPED_TRACE(testing::Message() << "row at line " << row.line << ": «" << row.value
                                    << "» under «" << row.pattern << "»");
    const auto expectStatus = [&](const EditStatus& status, const char* how) {
      EXPECT_EQ(status.overflow, row.status.overflow) << how;
      EXPECT_EQ(status.noSignRoom, row.status.noSignRoom) << how;
      EXPECT_EQ(status.truncated, row.status.truncated) << how;
    };
    EditStatus status{true, true, true};  // every call sets all of it
    EXPECT_EQ(NumEditStr(row.value, row.pattern, status), row.expected);
    expectStatus(status, "NumEditStr");
    const NumEditPattern pattern(row.pattern);
    status = {true, true, true};
    EXPECT_EQ(pattern.Edit(row.value, status), row.expected);
    expectStatus(status, "Edit");
    status = {true, true, true};
    std::string appended = "[";
    pattern.EditTo(row.value, appended, status);
    EXPECT_EQ(appended, "[" + row.expected);
    expectStatus(status, "EditTo");
    NumEditReference::Status reference{true, true, true};
    EXPECT_EQ(NumEditReference::NumEditStr(row.value, row.pattern, reference), row.expected);
    expectStatus({reference.overflow, reference.noSignRoom, reference.truncated}, "reference");
  }
}

TEST(EditStatus, OneWordByPrecedence) {
  EXPECT_EQ(StatusWord({}), "ok");
  EXPECT_TRUE(EditStatus{}.Ok());
  EXPECT_EQ(StatusWord({.truncated = true}), "truncated");
  EXPECT_EQ(StatusWord({.noSignRoom = true}), "no-sign-room");
  EXPECT_EQ(StatusWord({.noSignRoom = true, .truncated = true}), "no-sign-room");
  EXPECT_EQ(StatusWord({.overflow = true}), "overflow");
  EXPECT_EQ(StatusWord({.overflow = true, .noSignRoom = true, .truncated = true}), "overflow");
  EXPECT_FALSE((EditStatus{.truncated = true}.Ok()));
  EXPECT_FALSE((EditStatus{.noSignRoom = true}.Ok()));
  EXPECT_FALSE((EditStatus{.overflow = true}.Ok()));
}

TEST(IsPlainNumber, AcceptsWhatTheRoutineReadsAsWritten) {
  for (const std::string& value : std::vector<std::string>{
           "0",          "7",        "1234567",        "-12",    "+12",   "12-",    "12+", "1.5",
           ".5",         "-.5",      "+.05",           ".5-",
           "007",        // leading zeros
           "   -12.50",  // leading spaces
           "1,234",      "12,345",   "123,456,789.25", "-1,234", "0,001", "\\1234",
           "\\1,234.50",  // currency sign 0x5C
           "-\\1,234",   "\\-1,234",
           "\\1,234-",  // a sign either side of it, or at the end
       }) {
    EXPECT_TRUE(RV_COM6B::IsPlainNumber(value)) << "«" << value << "»";
  }
}

TEST(IsPlainNumber, RefusesWhatTheRoutineReadsOtherwise) {
  for (const std::string& value : std::vector<std::string>{
           ""s,
           " "s,
           "-"s,
           "."s,
           "-."s,
           "\\"s,  // no digit
           "5."s,
           "-5."s,  // a point needs digits after it
           "1.2.3"s,
           "1..2"s,  // two points
           "+5-"s,
           "-5-"s,
           "--5"s,
           "-\\-5"s,  // two signs
           "5 "s,
           "-5 "s,
           "1 234"s,
           "- 5"s,  // a space after the start is a digit
           "1,23"s,
           "1,2345"s,
           "1234,567"s,
           ",123"s,
           "1,,234"s,
           "1,234,"s,  // grouping
           "1.234,5"s,
           "1.5,"s,  // a comma after the point
           "1e+16"s,
           "abc"s,
           "12a"s,
           "0x1F"s,              // letters
           "\x82\x4F\x82\x50"s,  // double-byte digits
           "5\\"s,
           "1\\234"s,
           "\\\\5"s,  // currency sign not in front
           "12\0"s,
           "\0"s
           "12"s,    // NUL
           "\t12"s,  // only spaces lead
       }) {
    EXPECT_FALSE(RV_COM6B::IsPlainNumber(value)) << "«" << value << "»";
  }
}

// Each warning's column and words that say what the routine does there.
TEST(LintPattern, Warnings) {
  struct Expected {
    std::size_t column;
    std::string says;
  };
  struct LintRow {
    int line;
    std::string pattern;
    std::vector<Expected> warnings;
  };
  const std::vector<LintRow> rows = {
      {__LINE__, "", {}},  // the default pattern
      {__LINE__, "ZZZ,ZZ9.99", {}},
      {__LINE__, "---,--9.99", {}},
      {__LINE__, "\\\\\\,\\\\9", {}},
      {__LINE__, "--9.99", {}},
      {__LINE__, "ZZ9.ZZ", {}},
      {__LINE__, "99/99/99", {{3, "'/' is a plain digit position here"}, {6, "'/'"}}},
      {__LINE__, "ZZ9.99CR", {{7, "'CR' are 2 plain digit positions here, not COBOL's credit"}}},
      {__LINE__, "ZZ9.99DB", {{7, "'DB' are 2 plain digit positions here, not COBOL's debit"}}},
      {__LINE__, "CRDB", {{1, "'CR'"}, {3, "'DB'"}}},
      {__LINE__, "999B999", {{4, "'B' is a plain digit position here, not COBOL's blank"}}},
      {__LINE__, "9990", {{4, "'0' is a digit position here, as '9' is"}}},
      {__LINE__, "9900099", {{3, "'000' are 3 digit positions here"}}},
      {__LINE__, "****9.99", {{1, "'****' are 4 plain digit positions here, not COBOL's check"}}},
      {__LINE__,
       "$$$9.99",
       {{1,
         "'$$$' are 3 plain digit positions here, not a currency sign: the currency sign is byte "
         "0x5C"}}},
      {__LINE__,
       "S999V99",
       {{1, "'S' is a plain digit position here, not COBOL's operational"},
        {5, "'V' is a plain digit position here, not COBOL's implied point"}}},
      {__LINE__, "PP99", {{1, "'PP' are 2 plain digit positions here, not COBOL's scaling"}}},
      {__LINE__, "9(5)", {{2, "'(5)' are 3 plain digit positions here, not COBOL's repeat count"}}},
      {__LINE__, "ZZZ,ZZ9-", {{8, "'-' after the last digit position is a digit position here"}}},
      {__LINE__, "ZZ9.99+", {{7, "'+' after the last digit position"}}},
      {__LINE__, "---9", {}},  // a leading floating sign
      {__LINE__, "-", {}},
      {__LINE__,
       "9.999,99",
       {{1, "no value with an integer digit fits"}, {6, "',' after the point is a fraction"}}},
      {__LINE__, ",.99", {{1, "no value with an integer digit fits"}}},
      {__LINE__, ".99", {{1, "no integer positions: integer digits are lost without '*'"}}},
      {__LINE__,
       "ZZ\x82\xA0",
       {{3, "double-byte character (0x82 0xA0): its 2 bytes are 2 digit positions"}}},
      {__LINE__, "ZZ\x95\x5C", {{3, "its second byte 0x5C is a floating currency sign"}}},
      {__LINE__, "9\x82", {{2, "byte 0x82 starts no whole double-byte character"}}},
      {__LINE__, "\x82R99", {{1, "double-byte character (0x82 0x52)"}}},  // 'R' is its trail
      {__LINE__, "zz9", {{1, "lower-case 'zz' are 2 plain digit positions here: only upper-case"}}},
      {__LINE__, "99.99cr", {{6, "lower-case 'cr'"}}},
      {__LINE__, "x", {{1, "lower-case 'x' is a plain digit position here"}}},
      {__LINE__,
       "ZZ9\0"s
       "99",
       {{4, "a NUL byte ends the pattern here: the 2 bytes after it"}}},
      {__LINE__, "\0"s, {{1, "every result is empty (only an empty pattern means the default)"}}},
      {__LINE__,
       "9\0"s
       "9",
       {{2, "a NUL byte ends the pattern here: the byte after it is"}}},
      {__LINE__, "ZZ9\0"s, {}},  // a NUL at the end changes nothing
      // Several, in column order.
      {__LINE__,
       "$$,$$9.99CR-",
       {{1, "'$$'"}, {4, "'$$'"}, {10, "'CR'"}, {12, "'-' after the last digit position"}}},
  };
  for (const LintRow& row : rows) {
    SCOPED_TRACE(testing::Message() << "row at line " << row.line << ": «" << row.pattern << "»");
    const std::vector<RV_COM6B::PatternWarning> warnings = RV_COM6B::LintPattern(row.pattern);
    ASSERT_EQ(warnings.size(), row.warnings.size()) << [&] {
      std::string all;
      for (const auto& warning : warnings) {
        all += std::to_string(warning.column) + ": " + warning.text + "\n";
      }
      return all;
    }();
    for (std::size_t i = 0; i < warnings.size(); ++i) {
      EXPECT_EQ(warnings[i].column, row.warnings[i].column) << warnings[i].text;
      EXPECT_NE(warnings[i].text.find(row.warnings[i].says), std::string::npos) << warnings[i].text;
      EXPECT_EQ(warnings[i].text.find('\n'), std::string::npos);
      for (const char c : warnings[i].text) {
        EXPECT_TRUE(c >= ' ' && c <= '~') << "not printable ASCII: " << warnings[i].text;
      }
    }
  }
}

TEST(NumEditPattern, WidthIsThePatternInForce) {
  EXPECT_EQ(NumEditPattern("").Width(), 10u);  // the default pattern
  EXPECT_EQ(NumEditPattern("ZZ9.99").Width(), 6u);
  EXPECT_EQ(NumEditPattern(std::string("ZZ9") + '\0' + "99").Width(), 3u);  // up to the NUL
  EXPECT_EQ(NumEditPattern(std::string(1, '\0') + "99").Width(), 0u);
  EXPECT_EQ(NumEditPattern(std::string(40, 'Z')).Width(), 40u);
}

TEST(NumEditPattern, CopiesEditAlike) {
  // Longer than a string keeps in itself.
  std::optional<NumEditPattern> original(std::in_place, std::string(40, '-') + "9.99");
  const NumEditPattern copy = *original;
  NumEditPattern assigned("9");
  assigned = *original;
  original.reset();  // the copies own what they use
  EXPECT_EQ(copy.Edit("-1234.5"), std::string(36, ' ') + "-1234.50");
  EXPECT_EQ(assigned.Edit("1234.5"), std::string(37, ' ') + "1234.50");
}

// Counts heap allocations on this thread while a scope is active.
thread_local long gAllocations = -1;

}  // namespace

void* operator new(std::size_t size) {
  if (gAllocations >= 0) ++gAllocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
// Not inlined, so the compiler does not see free() meet a pointer from new.
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }
// The nothrow forms too (std::stable_sort uses them), so that every delete
// above meets memory from malloc.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  if (gAllocations >= 0) ++gAllocations;
  return std::malloc(size ? size : 1);
}
[[gnu::noinline]] void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace {

TEST(NumEditStr, AllocatesAtMostTheResult) {
  const std::string value30 = "-123456789012345678.1234567890";
  const std::string pattern30 = "--,---,---,---,---,--9.99999999";
  ASSERT_EQ(value30.size(), 30u);
  for (const auto& [value, pattern] : std::vector<std::pair<std::string, std::string>>{
           {"", ""}, {"-12.5", "ZZ9.9-"}, {value30, pattern30.substr(0, 30)}, {value30, "ZZZZ9"}}) {
    gAllocations = 0;
    const std::string result = NumEditStr(value, pattern);
    const long count = gAllocations;
    gAllocations = -1;
    EXPECT_LE(count, result.size() > std::string().capacity() ? 1 : 0)
        << "«" << value << "» «" << pattern << "»";
  }
}

TEST(NumEditPattern, EditToAllocatesNothingWithRoom) {
  const NumEditPattern pattern(std::string(25, '-') + "9.99");
  std::string out;
  out.reserve(100);
  out = "> ";
  gAllocations = 0;
  pattern.EditTo("-123456.789", out);
  pattern.EditTo("7", out);
  const long count = gAllocations;
  gAllocations = -1;
  EXPECT_EQ(count, 0);
  EXPECT_EQ(out, "> " + std::string(19, ' ') + "-123456.78" + std::string(25, ' ') + "7.00");
}

}  // namespace
