// SPDX-License-Identifier: MIT
// Tests of the UTF-8 <-> code page 932 conversion.

#include "Cp932.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace std::string_literals;

namespace {

const std::string kYen = "\xC2\xA5";
const std::string kFffd = "\xEF\xBF\xBD";

TEST(Cp932, ToUtf8) {
  struct Row {
    int line;
    std::string bytes;
    std::string expected;
  };
  const std::vector<Row> rows = {
      {__LINE__, "", ""},
      {__LINE__, "-1,234.50", "-1,234.50"},
      {__LINE__, "\\12", kYen + "12"},         // 0x5C is the yen sign
      {__LINE__, "~", "~"},                    // 0x7E stays a tilde
      {__LINE__, "a\0b"s, "a\0b"s},            // NUL is a character like any other
      {__LINE__, "\xB1\xDF", "\uFF71\uFF9F"},  // half-width katakana, one byte each
      {__LINE__, "\x82\xA0", "\u3042"},        // a double-byte character
      {__LINE__, "\x95\x5C", "\u8868"},        // trail byte 0x5C is no yen sign
      {__LINE__, "\x81\x5F", "\uFF3C"},        // the full-width backslash
      {__LINE__, "\x80\xA0\xFD\xFE\xFF", kFffd + kFffd + kFffd + kFffd + kFffd},
      {__LINE__, "12\x82", "12" + kFffd},   // a lead byte split off its trail
      {__LINE__, "\x82\x31", kFffd + "1"},  // a lead byte before a non-trail ('1')
      {__LINE__, "\x85\x40", kFffd + "@"},  // an unassigned pair: the trail stands alone
      {__LINE__, "\x85\x5C", kFffd + kYen},
      {__LINE__, "\x85\x82\xA0", kFffd + "\u3042"},  // a bad pair does not eat the next one
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << "row at line " << row.line);
    EXPECT_EQ(Cp932::ToUtf8(row.bytes), row.expected);
    std::string appended = "x";
    Cp932::AppendUtf8(row.bytes, appended);
    EXPECT_EQ(appended, "x" + row.expected);
    EXPECT_EQ(Cp932::SameInUtf8(row.bytes), row.bytes == row.expected);
  }
}

TEST(Cp932, FromUtf8) {
  struct Row {
    int line;
    std::string utf8;
    std::string expected;  // bytes, or the error text when error is true
    bool error = false;
  };
  const std::vector<Row> rows = {
      {__LINE__, "", ""},
      {__LINE__, "-1,234.50", "-1,234.50"},
      {__LINE__, "\\" + kYen, "\x5C\x5C"},  // both become 0x5C
      {__LINE__, "a\0b"s, "a\0b"s},
      {__LINE__, "\u3042\uFF71", "\x82\xA0\xB1"},
      {__LINE__, "\uFF5E\u301C", "\x81\x60\x81\x60"},  // two forms of the wave dash, one code
      {__LINE__, "12\xE2\x82\xAC",
       "U+20AC \u00AB\u20AC\u00BB at character 3 has no code page 932 form", true},
      {__LINE__, "\u3042" + kFffd,
       "U+FFFD \u00AB\uFFFD\u00BB at character 2 has no code page 932 form", true},
      {__LINE__, "1\xC2\xA0", "U+00A0 at character 2 has no code page 932 form", true},
      {__LINE__, "a\u2028", "U+2028 at character 2 has no code page 932 form", true},  // not shown
      {__LINE__, "\xF0\x9F\x98\x80",
       "U+1F600 \u00AB\U0001F600\u00BB at character 1 has no code page 932 form", true},
      {__LINE__, "1\x80", "invalid UTF-8 at byte offset 1", true},             // stray continuation
      {__LINE__, "12\xC0\xAF", "invalid UTF-8 at byte offset 2", true},        // overlong '/'
      {__LINE__, "\xE0\x80\xAF", "invalid UTF-8 at byte offset 0", true},      // overlong, 3 bytes
      {__LINE__, "\xED\xA0\x80", "invalid UTF-8 at byte offset 0", true},      // a surrogate
      {__LINE__, "\xF4\x90\x80\x80", "invalid UTF-8 at byte offset 0", true},  // above U+10FFFF
      {__LINE__, "ab\xE3\x81", "invalid UTF-8 at byte offset 2", true},        // cut short
      {__LINE__,
       "\xE3\x81"
       "a",
       "invalid UTF-8 at byte offset 0", true},
      {__LINE__, "\xFF", "invalid UTF-8 at byte offset 0", true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << "row at line " << row.line);
    const Cp932::Encoded encoded = Cp932::FromUtf8(row.utf8, Cp932::Unmappable::Fail);
    EXPECT_EQ(row.error ? encoded.error : encoded.bytes, row.expected);
    EXPECT_EQ(encoded.ok(), !row.error);
    EXPECT_EQ(encoded.problem, !row.error                              ? Cp932::Problem::None
                               : row.expected.rfind("invalid", 0) == 0 ? Cp932::Problem::InvalidUtf8
                                                                       : Cp932::Problem::NoForm);

    // The same in the text's own storage, and appended to what is there.
    std::string text = row.utf8, error;
    const std::size_t length = Cp932::FromUtf8InPlace(text, Cp932::Unmappable::Fail, error);
    if (row.error) {
      EXPECT_EQ(length, std::string::npos);
      EXPECT_EQ(error, row.expected);
    } else {
      EXPECT_EQ(text.substr(0, length), row.expected);
    }
    std::string appended = "x";
    error.clear();
    EXPECT_EQ(Cp932::AppendFromUtf8(row.utf8, Cp932::Unmappable::Fail, appended, error),
              !row.error);
    EXPECT_EQ(appended, row.error ? "x" : "x" + row.expected);  // a failure appends nothing
    if (row.error) {
      EXPECT_EQ(error, row.expected);
    }
  }
}

// Long ASCII runs are passed on several bytes at a time: a special byte at any
// place in them, the first, the last and one across a word, is still seen.
TEST(Cp932, SpecialBytesAnywhereInLongText) {
  for (std::size_t at = 0; at < 20; ++at) {
    SCOPED_TRACE(testing::Message() << "at " << at);
    const std::string before(at, '1'), after(19 - at, '2');
    EXPECT_EQ(Cp932::ToUtf8(before + "\\" + after), before + kYen + after);
    EXPECT_TRUE(Cp932::SameInUtf8(before + after));
    EXPECT_FALSE(Cp932::SameInUtf8(before + "\\" + after));
    EXPECT_FALSE(Cp932::SameInUtf8(before + "\xB1" + after));
    EXPECT_EQ(Cp932::ToUtf8(before + "\x82\xA0" + after), before + "\u3042" + after);
    EXPECT_EQ(Cp932::ToUtf8(before + "\x80" + after), before + kFffd + after);
    EXPECT_EQ(Cp932::FromUtf8(before + kYen + after, Cp932::Unmappable::Fail).bytes,
              before + "\\" + after);
    EXPECT_EQ(Cp932::FromUtf8(before + "\u3042" + after, Cp932::Unmappable::Fail).bytes,
              before + "\x82\xA0" + after);
    EXPECT_EQ(Cp932::FromUtf8(before + "\x80" + after, Cp932::Unmappable::Fail).error,
              "invalid UTF-8 at byte offset " + std::to_string(at));
  }
}

// Texts of every short length, with a special byte at each place or none.
TEST(Cp932, SameInEitherFormAtEveryLength) {
  for (std::size_t length = 0; length <= 17; ++length) {
    const std::string plain(length, 'a');
    SCOPED_TRACE(testing::Message() << "length " << length);
    EXPECT_TRUE(Cp932::SameInUtf8(plain));
    EXPECT_TRUE(Cp932::SameInCp932(plain));
    EXPECT_TRUE(Cp932::SameInCp932(std::string(length, '\\')));  // '\' is ASCII in UTF-8
    for (std::size_t at = 0; at < length; ++at) {
      SCOPED_TRACE(testing::Message() << "at " << at);
      std::string text = plain;
      text[at] = '\\';
      EXPECT_FALSE(Cp932::SameInUtf8(text));
      text[at] = '\x80';
      EXPECT_FALSE(Cp932::SameInUtf8(text));
      EXPECT_FALSE(Cp932::SameInCp932(text));
    }
  }
}

TEST(Cp932, QuestionMarksOnlyUnmappableCharacters) {
  const auto question = [](const std::string& utf8) {
    return Cp932::FromUtf8(utf8, Cp932::Unmappable::Question);
  };
  EXPECT_EQ(question("1\xE2\x82\xAC"
                     "2" +
                     kFffd + "\u3042")
                .bytes,
            "1?2?\x82\xA0");
  EXPECT_EQ(question("1\xE2\x82\xAC\xC0\xAF").error, "invalid UTF-8 at byte offset 4");
}

// Every character of code page 932 survives the trip to UTF-8 and back, and
// keeps as many columns as it has bytes.
TEST(Cp932, EveryCharacterRoundTrips) {
  int characters = 0;
  for (int lead = 0; lead < 256; ++lead) {
    for (int trail = -1; trail < 256; ++trail) {
      std::string bytes(1, static_cast<char>(lead));
      if (trail >= 0) bytes += static_cast<char>(trail);
      const std::string text = Cp932::ToUtf8(bytes);
      if (text.find(kFffd) != std::string::npos) continue;
      ++characters;
      SCOPED_TRACE(testing::Message() << std::hex << "bytes " << lead << " " << trail);
      const Cp932::Encoded encoded = Cp932::FromUtf8(text, Cp932::Unmappable::Fail);
      ASSERT_TRUE(encoded.ok()) << encoded.error;
      ASSERT_EQ(Cp932::ToUtf8(encoded.bytes), text);
      ASSERT_EQ(Cp932::DisplayColumns(text), bytes.size());
    }
  }
  // Single bytes, each followed by any byte, plus the assigned pairs.
  EXPECT_GT(characters, 9000);
}

TEST(Cp932, DisplayColumns) {
  struct Row {
    int line;
    std::string utf8;
    std::size_t columns;
  };
  const std::vector<Row> rows = {
      {__LINE__, "", 0},
      {__LINE__, "  -1,234", 8},
      {__LINE__, kYen + "12", 3},
      {__LINE__, kFffd + kFffd + "1", 3},
      {__LINE__, "\uFF71\u3042\u8868", 5},
      {__LINE__, "\xE3\x81", 2},  // invalid bytes count one each
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << "row at line " << row.line);
    EXPECT_EQ(Cp932::DisplayColumns(row.utf8), row.columns);
  }
}

}  // namespace
