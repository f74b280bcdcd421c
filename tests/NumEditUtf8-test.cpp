// SPDX-License-Identifier: MIT
// Tests of the routine's UTF-8 entry.

#include "NumEditUtf8.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "Cp932.h"

using RV_COM6B::NumEditPatternUtf8;
using RV_COM6B::NumEditStrUtf8;
using RV_COM6B::Utf8Edit;
using namespace std::string_literals;

namespace {

const std::string kYen = "\u00A5";
const std::string kFffd = "\uFFFD";

struct Row {
  int line;
  std::string value;
  std::string pattern;
  std::string expected;  // the result, or the error when `error` is set
  bool error = false;
};

// Each row one-shot and through a compiled pattern; a bad pattern fails to
// compile with the message the one-shot edit gives.
void CheckRows(const std::vector<Row>& rows) {
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << "row at line " << row.line << ": «" << row.value
                                    << "» under «" << row.pattern << "»");
    const Utf8Edit edit = NumEditStrUtf8(row.value, row.pattern);
    EXPECT_EQ(row.error ? edit.error : edit.text, row.expected);
    EXPECT_EQ(edit.ok(), !row.error);
    if (row.error) {
      EXPECT_EQ(edit.text, "");
    }

    std::string error;
    const std::optional<NumEditPatternUtf8> pattern =
        NumEditPatternUtf8::Compile(row.pattern, error);
    if (!pattern) {
      EXPECT_EQ(error, NumEditStrUtf8("0", row.pattern).error);
      EXPECT_EQ(error.rfind("PATTERN: ", 0), 0u) << error;
      continue;
    }
    EXPECT_EQ(error, "");
    const Utf8Edit compiled = pattern->Edit(row.value);
    EXPECT_EQ(compiled.text, edit.text);
    EXPECT_EQ(compiled.error, edit.error);
    if (row.error) continue;
    // Every result is as wide as the pattern on a code page 932 screen.
    EXPECT_EQ(Cp932::DisplayColumns(edit.text), pattern->Width());
    EXPECT_EQ(pattern->Raw().Width(), pattern->Width());
  }
}

TEST(NumEditStrUtf8, ResultsAsNumeditShowsThem) {
  CheckRows({
      {__LINE__, "1234567", "Z,ZZZ,ZZ9", "1,234,567"},
      {__LINE__, "", "", "         0"},  // the default pattern
      {__LINE__, "-12", "---9", " -12"},
      // '¥' and '\' both mean byte 0x5C, in the value and in the pattern, and
      // the result's 0x5C shows as '¥'.
      {__LINE__, "1234", kYen + kYen + kYen + kYen + ",\\\\9", "  " + kYen + "1,234"},
      {__LINE__, "1234", "\\\\\\\\,\\\\9", "  " + kYen + "1,234"},
      {__LINE__, kYen + "1,234", "ZZZZ9", " 1234"},  // a currency sign in the value drops
      {__LINE__, "\\12", "ZZ9", " 12"},
      // Other characters are positions that show the value's bytes: a
      // double-byte character split by the edit is one U+FFFD a byte.
      {__LINE__, "1.\u3042", "ZZ9.9", "  1." + kFffd},
      {__LINE__, "1\u3042", "ZZZZ9", "  1\u3042"},
      {__LINE__, "\u3042", "9", "*"},           // two digits do not fit one position
      {__LINE__, "12", "\u3042", "12"},         // a double-byte pattern character is two positions
      {__LINE__, "\uFF71", "ZZ9", "  \uFF71"},  // half-width katakana: one byte
      {__LINE__,
       "1\0"s
       "9",
       "ZZ9", "  1"},  // NUL ends a text, as in the routine
  });
}

TEST(NumEditStrUtf8, BadTextIsNamedWithTheCharacterAndItsPlace) {
  CheckRows({
      {__LINE__, "1\u20AC", "ZZ9",
       "VALUE: U+20AC \u00AB\u20AC\u00BB at character 2 has no code page 932 form", true},
      {__LINE__, "12", kYen + "\u3042\u20AC9",
       "PATTERN: U+20AC \u00AB\u20AC\u00BB at character 3 has no code page 932 form", true},
      {__LINE__, "1\u2028", "ZZ9", "VALUE: U+2028 at character 2 has no code page 932 form", true},
      {__LINE__, "1\xFF", "ZZ9", "VALUE: invalid UTF-8 at byte offset 1", true},
      {__LINE__, "1", "Z\xC3", "PATTERN: invalid UTF-8 at byte offset 1", true},
      // The value is looked at first.
      {__LINE__, "\xE2\x82", "\xFF", "VALUE: invalid UTF-8 at byte offset 0", true},
  });
}

// The edit status comes through as the routine gives it, for a converted
// value too; a text that cannot be converted has no status.
TEST(NumEditStrUtf8, EditStatus) {
  using RV_COM6B::EditStatus;
  struct StatusRow {
    int line;
    std::string value;
    std::string pattern;
    EditStatus expected;
  };
  const std::vector<StatusRow> rows = {
      {__LINE__, kYen + "12.5", "ZZ9.99", {}},
      {__LINE__, kYen + "1234", "ZZ9", {.overflow = true}},
      {__LINE__, "-.5", ".99-", {.noSignRoom = true}},
      {__LINE__, "1.25", kYen + "9.9", {.truncated = true}},
      {__LINE__, "1\u20AC", "ZZ9", {}},
      {__LINE__, "-" + kYen + "12", "ZZ9", {.signLost = true}},
  };
  for (const StatusRow& row : rows) {
    SCOPED_TRACE(testing::Message() << "row at line " << row.line);
    EXPECT_EQ(NumEditStrUtf8(row.value, row.pattern).status, row.expected);
    std::string error;
    EXPECT_EQ(NumEditPatternUtf8::Compile(row.pattern, error)->Edit(row.value).status,
              row.expected);
  }
}

TEST(IsPlainNumberUtf8, CurrencySignEitherWay) {
  struct PlainRow {
    int line;
    std::string value;
    bool plain;
  };
  const std::vector<PlainRow> rows = {
      {__LINE__, "-1,234.5", true},
      {__LINE__, kYen + "1,234", true},
      {__LINE__, "\\1,234", true},
      {__LINE__, kYen + kYen + "1", false},  // one currency sign at most
      {__LINE__, "\uFF11", false},           // a full-width digit is no ASCII digit
      {__LINE__, "1\u20AC", false},          // no code page 932 form
      {__LINE__, "1\xFF", false},            // not UTF-8
  };
  for (const PlainRow& row : rows) {
    SCOPED_TRACE(testing::Message() << "row at line " << row.line);
    EXPECT_EQ(RV_COM6B::IsPlainNumberUtf8(row.value), row.plain);
  }
}

}  // namespace
