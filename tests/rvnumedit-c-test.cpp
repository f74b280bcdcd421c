// SPDX-License-Identifier: MIT
// Tests of the C interface (rvnumedit.h), through the shared library.

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "CobolPicture.h"
#include "CobolSending.h"
#include "Cp932.h"
#include "NumEditUtf8.h"
#include "RV_COM6B.h"
#include "rvnumedit.h"

using namespace std::string_literals;

namespace {

// Makes every heap allocation on this thread fail while set.
thread_local bool gFailAllocations = false;

}  // namespace

void* operator new(std::size_t size) {
  if (!gFailAllocations) {
    if (void* p = std::malloc(size ? size : 1)) return p;
  }
  throw std::bad_alloc();
}
// Not inlined, so the compiler does not see free() meet a pointer from new.
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

const std::string kYen = "\u00A5";
const std::string kFffd = "\uFFFD";

unsigned Flags(const RV_COM6B::EditStatus& status) {
  return (status.overflow ? RVNUMEDIT_OVERFLOW : 0u) |
         (status.noSignRoom ? RVNUMEDIT_NO_SIGN_ROOM : 0u) |
         (status.truncated ? RVNUMEDIT_TRUNCATED : 0u) |
         (status.signLost ? RVNUMEDIT_SIGN_LOST : 0u);
}

// What a C caller gets from one call.
struct Outcome {
  std::string text;
  std::size_t length;
  unsigned status;
  rvnumedit_error error;
};

enum class Entry { kOneShot, kCompiled };

// Edits through the C interface into a buffer with room to spare.
Outcome EditC(Entry entry, bool utf8, const std::string& value, const std::string& pattern) {
  Outcome o{};
  std::vector<char> buffer(3 * (pattern.size() + 10) + 1, '#');
  o.status = 99;
  if (entry == Entry::kOneShot) {
    o.length = (utf8 ? rvnumedit_edit_utf8 : rvnumedit_edit)(
        value.data(), value.size(), pattern.data(), pattern.size(), buffer.data(), buffer.size(),
        &o.status, &o.error);
  } else {
    rvnumedit_error created{};
    rvnumedit_pattern* compiled = (utf8 ? rvnumedit_pattern_create_utf8 : rvnumedit_pattern_create)(
        pattern.data(), pattern.size(), &created);
    if (compiled == nullptr) {
      o.error = created;
      o.length = 0;
      o.status = 0;
      return o;
    }
    EXPECT_EQ(created.code, RVNUMEDIT_OK);
    o.length = rvnumedit_pattern_edit(compiled, value.data(), value.size(), buffer.data(),
                                      buffer.size(), &o.status, &o.error);
    rvnumedit_pattern_free(compiled);
  }
  if (o.error.code == RVNUMEDIT_OK) {
    EXPECT_EQ(buffer[o.length], '\0');  // NUL-terminated when there is room
    o.text.assign(buffer.data(), o.length);
  }
  return o;
}

// Every entry of the C interface gives what the C++ interface gives.
TEST(RvNumEditC, ResultsAndStatusAsTheCppInterface) {
  struct Row {
    int line;
    std::string value;
    std::string pattern;
  };
  const std::vector<Row> rows = {
      {__LINE__, "1234567", "Z,ZZZ,ZZ9"},
      {__LINE__, "", ""},
      {__LINE__, "-1234", "\\\\\\\\,\\\\9"},                         // results with 0x5C
      {__LINE__, "12345", "ZZ9"},                                    // overflow
      {__LINE__, "-.5", ".99-"},                                     // no room for the sign
      {__LINE__, "12.345", "ZZ9.99"},                                // truncated
      {__LINE__, "-12.345", "ZZ9.99"},                               // sign lost, truncated
      {__LINE__, "-123456789012.5", std::string(40, '-') + "9.99"},  // a long result
      {__LINE__, "1.\x82\xA0", "ZZ9.9"},  // a split double-byte character
      {__LINE__,
       "1\0"
       "2"s,
       "Z9\0"
       "99"s},  // NUL ends both texts
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << "row at line " << row.line);
    RV_COM6B::EditStatus status;
    const std::string raw = RV_COM6B::NumEditStr(row.value, row.pattern, status);
    const std::string valueUtf8 = Cp932::ToUtf8(row.value);
    const std::string patternUtf8 = Cp932::ToUtf8(row.pattern);
    const RV_COM6B::Utf8Edit utf8 = RV_COM6B::NumEditStrUtf8(valueUtf8, patternUtf8);
    for (const Entry entry : {Entry::kOneShot, Entry::kCompiled}) {
      SCOPED_TRACE(entry == Entry::kOneShot ? "one-shot" : "compiled");
      const Outcome c = EditC(entry, false, row.value, row.pattern);
      EXPECT_EQ(c.error.code, RVNUMEDIT_OK) << c.error.message;
      EXPECT_STREQ(c.error.message, "");
      EXPECT_EQ(c.text, raw);
      EXPECT_EQ(c.length, raw.size());
      EXPECT_EQ(c.status, Flags(status));
      const Outcome u = EditC(entry, true, valueUtf8, patternUtf8);
      EXPECT_EQ(u.error.code, RVNUMEDIT_OK) << u.error.message;
      EXPECT_EQ(u.text, utf8.text);
      EXPECT_EQ(u.status, Flags(utf8.status));
    }
  }
  // Two results and a status written out, so that the comparison above is
  // not all there is.
  for (const Entry entry : {Entry::kOneShot, Entry::kCompiled}) {
    for (const bool utf8 : {false, true}) {
      const Outcome lost = EditC(entry, utf8, "-12.345", "ZZ9.99");
      EXPECT_EQ(lost.text, " 12.34");
      EXPECT_EQ(lost.status, RVNUMEDIT_SIGN_LOST | RVNUMEDIT_TRUNCATED);
    }
  }
  EXPECT_EQ(EditC(Entry::kCompiled, true, "1234", kYen + kYen + kYen + kYen + ",\\\\9").text,
            "  " + kYen + "1,234");
  EXPECT_EQ(EditC(Entry::kOneShot, true, "1.\u3042", "ZZ9.9").text, "  1." + kFffd);
}

// An edit whose `out` overlaps its value gives what an edit of a copy gives,
// through every edit entry, however the two overlap.
TEST(RvNumEditC, OutOverlappingTheValue) {
  struct Row {
    int line;
    std::string value;
    std::string pattern;
    std::ptrdiff_t outAt;  // where `out` starts, from the value's first byte
  };
  const std::vector<Row> rows = {
      {__LINE__, "1234", "ZZZ9", 0},                     // the same bytes
      {__LINE__, "1234", "ZZ,ZZ9", 0},                   // a result longer than the value
      {__LINE__, "-1234.56", "ZZ9", 0},                  // shorter
      {__LINE__, "1234", "ZZZ9", 2},                     // out starts inside the value
      {__LINE__, "1234", "ZZZ9", -2},                    // the value starts inside out
      {__LINE__, "1234", "ZZZ9", -4},                    // the value starts where out's NUL goes
      {__LINE__, "12.5", "ZZ9.99", -20},                 // apart, for comparison
      {__LINE__, "1,234,567", "\\\\,\\\\\\,\\\\9", -3},  // results with 0x5C, longer in UTF-8
  };
  const auto entries = {std::pair{Entry::kOneShot, false}, std::pair{Entry::kOneShot, true},
                        std::pair{Entry::kCompiled, false}, std::pair{Entry::kCompiled, true}};
  for (const Row& row : rows) {
    for (const auto& [entry, utf8] : entries) {
      SCOPED_TRACE(testing::Message() << "row at line " << row.line
                                      << (entry == Entry::kOneShot ? " one-shot" : " compiled")
                                      << (utf8 ? " utf8" : " raw"));
      const std::string want = EditC(entry, utf8, row.value, row.pattern).text;
      ASSERT_FALSE(want.empty());
      std::vector<char> buffer(128, '#');
      char* const value = buffer.data() + 40;
      std::memcpy(value, row.value.data(), row.value.size());
      char* const out = value + row.outAt;
      const std::size_t capacity = want.size() + 1;
      rvnumedit_error error{};
      unsigned status = 99;
      std::size_t length;
      if (entry == Entry::kOneShot) {
        length = (utf8 ? rvnumedit_edit_utf8 : rvnumedit_edit)(
            value, row.value.size(), row.pattern.data(), row.pattern.size(), out, capacity, &status,
            &error);
      } else {
        rvnumedit_pattern* compiled =
            (utf8 ? rvnumedit_pattern_create_utf8 : rvnumedit_pattern_create)(
                row.pattern.data(), row.pattern.size(), nullptr);
        ASSERT_NE(compiled, nullptr);
        length = rvnumedit_pattern_edit(compiled, value, row.value.size(), out, capacity, &status,
                                        &error);
        rvnumedit_pattern_free(compiled);
      }
      EXPECT_EQ(error.code, RVNUMEDIT_OK) << error.message;
      EXPECT_EQ(std::string(out, length), want);
      EXPECT_EQ(out[length], '\0');
      EXPECT_EQ(status, EditC(entry, utf8, row.value, row.pattern).status);
    }
  }
}

// COBOL's edits keep the same promise: a value that overlaps `out` is read
// in full before the result is written.
TEST(RvNumEditC, CobolOutOverlappingTheValue) {
  struct Row {
    int line;
    std::string value;
    std::string picture;
    std::ptrdiff_t outAt;  // where `out` starts, from the value's first byte
  };
  const std::vector<Row> rows = {
      {__LINE__, "1234.5", "ZZZ,ZZ9.99", 0},   // the same bytes, a longer result
      {__LINE__, "-1234.56", "ZZ9", 0},        // shorter
      {__LINE__, "1234.5", "ZZZ,ZZ9.99", 2},   // out starts inside the value
      {__LINE__, "1234.5", "ZZZ,ZZ9.99", -3},  // the value starts inside out
      {__LINE__, "1,234", "\\\\,\\\\9", -1},   // grouped, a result longer in UTF-8
      {__LINE__, "12.5", "ZZ9.99", -40},       // apart, for comparison
  };
  for (const Row& row : rows) {
    for (const bool utf8 : {false, true}) {
      for (const bool compiled : {false, true}) {
        SCOPED_TRACE(testing::Message() << "row at line " << row.line << (utf8 ? " utf8" : " raw")
                                        << (compiled ? " compiled" : " one-shot"));
        char want[64];
        unsigned wantStatus = 99;
        const std::size_t wanted = (utf8 ? rvnumedit_cobol_edit_utf8 : rvnumedit_cobol_edit)(
            row.value.data(), row.value.size(), row.picture.data(), row.picture.size(), 0, want,
            sizeof want, &wantStatus, nullptr);
        ASSERT_GT(wanted, 0u);
        std::vector<char> buffer(160, '#');
        char* const value = buffer.data() + 60;
        std::memcpy(value, row.value.data(), row.value.size());
        char* const out = value + row.outAt;
        // Room for any UTF-8 result, as the fast paths want.
        const std::size_t capacity = 3 * row.picture.size() + 1;
        rvnumedit_error error{};
        unsigned status = 99;
        std::size_t length;
        if (compiled) {
          rvnumedit_cobol_picture* picture =
              (utf8 ? rvnumedit_cobol_picture_create_utf8 : rvnumedit_cobol_picture_create)(
                  row.picture.data(), row.picture.size(), 0, nullptr);
          ASSERT_NE(picture, nullptr);
          length = rvnumedit_cobol_picture_edit(picture, value, row.value.size(), out, capacity,
                                                &status, &error);
          rvnumedit_cobol_picture_free(picture);
        } else {
          length = (utf8 ? rvnumedit_cobol_edit_utf8 : rvnumedit_cobol_edit)(
              value, row.value.size(), row.picture.data(), row.picture.size(), 0, out, capacity,
              &status, &error);
        }
        EXPECT_EQ(error.code, RVNUMEDIT_OK) << error.message;
        EXPECT_EQ(std::string(out, length), std::string(want, wanted));
        EXPECT_EQ(status, wantStatus);
      }
    }
  }
}

TEST(RvNumEditC, NulTerminatedTexts) {
  char out[16];
  rvnumedit_error error;
  unsigned status = 99;
  EXPECT_EQ(rvnumedit_edit_utf8("1234", RVNUMEDIT_NUL_TERMINATED, "\u00A5\u00A5,\u00A5\u00A59",
                                RVNUMEDIT_NUL_TERMINATED, out, sizeof out, &status, &error),
            7u);
  EXPECT_STREQ(out, "\u00A51,234");
  EXPECT_EQ(status, 0u);
  rvnumedit_pattern* pattern = rvnumedit_pattern_create("ZZ9", RVNUMEDIT_NUL_TERMINATED, &error);
  ASSERT_NE(pattern, nullptr);
  EXPECT_EQ(rvnumedit_pattern_width(pattern), 3u);
  EXPECT_EQ(rvnumedit_pattern_edit(pattern, "1234", RVNUMEDIT_NUL_TERMINATED, out, sizeof out,
                                   &status, &error),
            3u);
  EXPECT_STREQ(out, "***");
  EXPECT_EQ(status, RVNUMEDIT_OVERFLOW);
  rvnumedit_pattern_free(pattern);
}

// Capacity in, length out: too small writes nothing and says what is needed.
TEST(RvNumEditC, BufferSizeProtocol) {
  rvnumedit_pattern* pattern = rvnumedit_pattern_create_utf8("\\\\\\9", 4, nullptr);
  ASSERT_NE(pattern, nullptr);
  rvnumedit_error error;
  // Asking for the size only.
  EXPECT_EQ(rvnumedit_pattern_edit(pattern, "12", 2, nullptr, 0, nullptr, &error), 5u);
  EXPECT_EQ(error.code, RVNUMEDIT_BUFFER_TOO_SMALL);
  EXPECT_STREQ(error.message, "the result needs 5 bytes; the buffer holds 0");
  // One byte short: nothing written.
  char out[8];
  std::memset(out, '#', sizeof out);
  unsigned status = 99;
  EXPECT_EQ(rvnumedit_pattern_edit(pattern, "12", 2, out, 4, &status, &error), 5u);
  EXPECT_EQ(error.code, RVNUMEDIT_BUFFER_TOO_SMALL);
  EXPECT_EQ(std::string(out, sizeof out), "########");
  EXPECT_EQ(status, 0u);
  // Just the length: written, with no NUL.
  EXPECT_EQ(rvnumedit_pattern_edit(pattern, "12", 2, out, 5, &status, &error), 5u);
  EXPECT_EQ(error.code, RVNUMEDIT_OK);
  EXPECT_EQ(std::string(out, sizeof out), " \u00A512###");
  // Room for the NUL too.
  EXPECT_EQ(rvnumedit_pattern_edit(pattern, "12", 2, out, 6, &status, &error), 5u);
  EXPECT_EQ(std::string(out, sizeof out), " \u00A512\0##"s);
  rvnumedit_pattern_free(pattern);
  // The same for a one-shot edit.
  EXPECT_EQ(rvnumedit_edit("12", 2, "ZZZ9", 4, out, 3, nullptr, &error), 4u);
  EXPECT_EQ(error.code, RVNUMEDIT_BUFFER_TOO_SMALL);
  EXPECT_EQ(rvnumedit_edit_utf8("12", 2, "ZZZ9", 4, nullptr, 0, nullptr, &error), 4u);
  EXPECT_EQ(error.code, RVNUMEDIT_BUFFER_TOO_SMALL);
}

TEST(RvNumEditC, NullPointers) {
  char out[16];
  rvnumedit_error error;
  unsigned status = 99;
  // A null text is the empty text with length 0, and an error with any other.
  EXPECT_EQ(rvnumedit_edit(nullptr, 0, nullptr, 0, out, sizeof out, &status, &error), 10u);
  EXPECT_STREQ(out, "         0");
  EXPECT_EQ(error.code, RVNUMEDIT_OK);
  EXPECT_EQ(rvnumedit_edit(nullptr, 3, "Z9", 2, out, sizeof out, &status, &error), 0u);
  EXPECT_EQ(error.code, RVNUMEDIT_NULL_ARGUMENT);
  EXPECT_STREQ(error.message, "VALUE: a null pointer with length 3");
  EXPECT_EQ(status, 0u);
  EXPECT_EQ(rvnumedit_edit_utf8("1", 1, nullptr, RVNUMEDIT_NUL_TERMINATED, out, sizeof out, &status,
                                &error),
            0u);
  EXPECT_EQ(error.code, RVNUMEDIT_NULL_ARGUMENT);
  EXPECT_STREQ(error.message, "PATTERN: a null pointer");
  EXPECT_EQ(rvnumedit_edit("1", 1, "Z9", 2, nullptr, 8, &status, &error), 0u);
  EXPECT_EQ(error.code, RVNUMEDIT_NULL_ARGUMENT);
  EXPECT_STREQ(error.message, "the result's buffer: a null pointer with capacity 8");

  EXPECT_EQ(rvnumedit_pattern_create(nullptr, 2, &error), nullptr);
  EXPECT_EQ(error.code, RVNUMEDIT_NULL_ARGUMENT);
  EXPECT_STREQ(error.message, "PATTERN: a null pointer with length 2");
  EXPECT_EQ(rvnumedit_pattern_edit(nullptr, "1", 1, out, sizeof out, &status, &error), 0u);
  EXPECT_EQ(error.code, RVNUMEDIT_NULL_ARGUMENT);
  EXPECT_STREQ(error.message, "PATTERN: a null pointer");
  EXPECT_EQ(rvnumedit_pattern_width(nullptr), 0u);
  rvnumedit_pattern_free(nullptr);

  EXPECT_EQ(rvnumedit_is_plain_number(nullptr, 1, &error), 0);
  EXPECT_EQ(error.code, RVNUMEDIT_NULL_ARGUMENT);
  EXPECT_EQ(rvnumedit_is_plain_number_utf8(nullptr, RVNUMEDIT_NUL_TERMINATED, &error), 0);
  EXPECT_EQ(error.code, RVNUMEDIT_NULL_ARGUMENT);

  // No status and no error wanted.
  EXPECT_EQ(rvnumedit_edit("7", 1, "Z9", 2, out, sizeof out, nullptr, nullptr), 2u);
  EXPECT_STREQ(out, " 7");
  EXPECT_EQ(rvnumedit_edit(nullptr, 1, "Z9", 2, out, sizeof out, nullptr, nullptr), 0u);
}

TEST(RvNumEditC, BadUtf8Texts) {
  struct Row {
    int line;
    std::string value;
    std::string pattern;
    int code;
    std::string message;
  };
  const std::vector<Row> rows = {
      {__LINE__, "1\u20AC", "ZZ9", RVNUMEDIT_NO_CP932_FORM,
       "VALUE: U+20AC \u00AB\u20AC\u00BB at character 2 has no code page 932 form"},
      {__LINE__, "1", "Z\xFF", RVNUMEDIT_INVALID_UTF8, "PATTERN: invalid UTF-8 at byte offset 1"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << "row at line " << row.line);
    for (const Entry entry : {Entry::kOneShot, Entry::kCompiled}) {
      const Outcome o = EditC(entry, true, row.value, row.pattern);
      EXPECT_EQ(o.error.code, row.code);
      EXPECT_EQ(o.error.message, row.message);
      EXPECT_EQ(o.length, 0u);
      EXPECT_EQ(o.status, 0u);
    }
  }
  // The raw entries take any bytes.
  EXPECT_EQ(EditC(Entry::kOneShot, false, "1\xFF", "ZZ9").error.code, RVNUMEDIT_OK);
}

TEST(RvNumEditC, OutOfMemoryIsAnErrorCode) {
  rvnumedit_error error;
  gFailAllocations = true;
  rvnumedit_pattern* pattern = rvnumedit_pattern_create("ZZ9", 3, &error);
  gFailAllocations = false;
  EXPECT_EQ(pattern, nullptr);
  EXPECT_EQ(error.code, RVNUMEDIT_OUT_OF_MEMORY);
  EXPECT_STREQ(error.message, "out of memory");

  char out[64];
  const std::string value = "1" + std::string(40, '0') + "\u3042";
  gFailAllocations = true;
  const std::size_t length =
      rvnumedit_edit_utf8(value.data(), value.size(), "ZZ9", 3, out, sizeof out, nullptr, &error);
  gFailAllocations = false;
  EXPECT_EQ(length, 0u);
  EXPECT_EQ(error.code, RVNUMEDIT_OUT_OF_MEMORY);
}

// Once the thread's buffers have grown, an edit under a compiled pattern
// allocates nothing.
TEST(RvNumEditC, CompiledEditsAllocateNothing) {
  const std::string patternText = std::string(30, '-') + "9.99";
  char out[128];
  for (const auto create : {rvnumedit_pattern_create, rvnumedit_pattern_create_utf8}) {
    rvnumedit_pattern* pattern = create(patternText.data(), patternText.size(), nullptr);
    ASSERT_NE(pattern, nullptr);
    rvnumedit_error error;
    rvnumedit_pattern_edit(pattern, "-1234567.891", 12, out, sizeof out, nullptr, &error);
    gFailAllocations = true;
    const std::size_t length =
        rvnumedit_pattern_edit(pattern, "-7654321.123", 12, out, sizeof out, nullptr, &error);
    gFailAllocations = false;
    EXPECT_EQ(error.code, RVNUMEDIT_OK) << error.message;
    EXPECT_EQ(std::string(out, length), std::string(23, ' ') + "-7654321.12");
    rvnumedit_pattern_free(pattern);
  }
}

TEST(RvNumEditC, PlainNumbers) {
  rvnumedit_error error;
  EXPECT_EQ(rvnumedit_is_plain_number("\\1,234", RVNUMEDIT_NUL_TERMINATED, &error), 1);
  EXPECT_EQ(error.code, RVNUMEDIT_OK);
  EXPECT_EQ(rvnumedit_is_plain_number("1,23", 4, &error), 0);
  EXPECT_EQ(rvnumedit_is_plain_number_utf8("\u00A5-1,234.5", RVNUMEDIT_NUL_TERMINATED, &error), 1);
  EXPECT_EQ(rvnumedit_is_plain_number_utf8("1\u20AC", RVNUMEDIT_NUL_TERMINATED, &error), 0);
  EXPECT_EQ(error.code, RVNUMEDIT_OK);
  // Invalid UTF-8 is an error, as the edit reports it.
  for (const std::string& bad : {"\xff"s, "12\xc3"s, "\xed\xa0\x80"s}) {
    error.code = 99;
    EXPECT_EQ(rvnumedit_is_plain_number_utf8(bad.data(), bad.size(), &error), 0);
    EXPECT_EQ(error.code, RVNUMEDIT_INVALID_UTF8) << bad;
    const Outcome edit = EditC(Entry::kOneShot, true, bad, "ZZ9");
    EXPECT_EQ(edit.error.code, RVNUMEDIT_INVALID_UTF8);
    EXPECT_STREQ(error.message, edit.error.message);
  }
}

TEST(RvNumEditC, Words) {
  EXPECT_STREQ(rvnumedit_version(), RVNUMEDIT_EXPECTED_VERSION);
  const std::vector<std::string> messages = {
      "no error",
      "the buffer is too small for the result",
      "a null pointer where a text, buffer or pattern must be",
      "invalid UTF-8",
      "a character with no code page 932 form",
      "no code page 932 converter",
      "out of memory",
      "internal error",
      "the picture breaks COBOL's rules",
      "the value is not a number",
      "an unknown option flag",
      "a length longer than the library can hold",
      "the values of a batch do not match their count",
      "an option COBOL's rules refuse, such as a currency sign",
      "unknown error code",
  };
  for (int code = 0; code < static_cast<int>(messages.size()); ++code) {
    EXPECT_EQ(rvnumedit_strerror(code), messages[code]) << code;
  }
  EXPECT_STREQ(rvnumedit_strerror(-1), "unknown error code");
  EXPECT_STREQ(rvnumedit_status_word(0), "ok");
  EXPECT_EQ(RVNUMEDIT_SIGN_LOST, 8u);  // the flags' values never change
  EXPECT_STREQ(rvnumedit_status_word(RVNUMEDIT_SIGN_LOST), "sign-lost");
  EXPECT_STREQ(rvnumedit_status_word(RVNUMEDIT_SIGN_LOST | RVNUMEDIT_TRUNCATED), "sign-lost");
  EXPECT_STREQ(rvnumedit_status_word(RVNUMEDIT_SIGN_LOST | RVNUMEDIT_NO_SIGN_ROOM), "no-sign-room");
  EXPECT_STREQ(rvnumedit_status_word(RVNUMEDIT_TRUNCATED | RVNUMEDIT_NO_SIGN_ROOM), "no-sign-room");
  EXPECT_STREQ(rvnumedit_status_word(RVNUMEDIT_OVERFLOW | RVNUMEDIT_TRUNCATED), "overflow");
}

// COBOL's editing: each entry gives the C++ interface's text and status.
TEST(RvNumEditC, CobolEditsAsTheCppInterface) {
  struct Row {
    std::string value, picture;
    unsigned flags;
  };
  const Row rows[] = {
      {"-1234.5", "$$,$$9.99CR", 0},
      {"0", "ZZ9.99", RVNUMEDIT_COBOL_BLANK_WHEN_ZERO},
      {"1234.5", "Z.ZZ9,99", RVNUMEDIT_COBOL_DECIMAL_COMMA},
      {"12345.678", "\\\\\\9.99", 0},
      {"0", "***.**", 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.value + " under " + row.picture);
    const RV_COM6B::Cobol::Options options{
        .decimalComma = (row.flags & RVNUMEDIT_COBOL_DECIMAL_COMMA) != 0,
        .blankWhenZero = (row.flags & RVNUMEDIT_COBOL_BLANK_WHEN_ZERO) != 0};
    const RV_COM6B::Cobol::Cp932Edit want = RV_COM6B::Cobol::Edit(row.value, row.picture, options);
    ASSERT_TRUE(want.ok());
    const RV_COM6B::Utf8Edit wantUtf8 = RV_COM6B::Cobol::EditUtf8(row.value, row.picture, options);
    char out[64];
    unsigned status = 99;
    rvnumedit_error error;
    std::size_t n =
        rvnumedit_cobol_edit(row.value.data(), row.value.size(), row.picture.data(),
                             row.picture.size(), row.flags, out, sizeof out, &status, &error);
    EXPECT_EQ(std::string(out, n), want.text);
    EXPECT_EQ(out[n], '\0');
    EXPECT_EQ(status, Flags(want.status));
    EXPECT_EQ(error.code, RVNUMEDIT_OK);
    n = rvnumedit_cobol_edit_utf8(row.value.c_str(), RVNUMEDIT_NUL_TERMINATED, row.picture.c_str(),
                                  RVNUMEDIT_NUL_TERMINATED, row.flags, out, sizeof out, &status,
                                  &error);
    EXPECT_EQ(std::string(out, n), wantUtf8.text);
    for (const bool utf8 : {false, true}) {
      rvnumedit_cobol_picture* picture =
          utf8 ? rvnumedit_cobol_picture_create_utf8(row.picture.data(), row.picture.size(),
                                                     row.flags, &error)
               : rvnumedit_cobol_picture_create(row.picture.data(), row.picture.size(), row.flags,
                                                &error);
      ASSERT_NE(picture, nullptr) << error.message;
      EXPECT_EQ(rvnumedit_cobol_picture_width(picture), want.text.size());
      status = 99;
      n = rvnumedit_cobol_picture_edit(picture, row.value.data(), row.value.size(), out, sizeof out,
                                       &status, &error);
      EXPECT_EQ(std::string(out, n), utf8 ? wantUtf8.text : want.text);
      EXPECT_EQ(status, Flags(want.status));
      EXPECT_EQ(error.code, RVNUMEDIT_OK);
      rvnumedit_cobol_picture_free(picture);
    }
  }
}

TEST(RvNumEditC, CobolErrors) {
  rvnumedit_error error;
  char out[16];
  unsigned status = 99;
  // A refused picture names its column: bytes in raw, characters in UTF-8.
  EXPECT_EQ(rvnumedit_cobol_edit("1", 1, "Z9Z", 3, 0, out, sizeof out, &status, &error), 0u);
  EXPECT_EQ(error.code, RVNUMEDIT_BAD_PICTURE);
  EXPECT_STREQ(error.message,
               "PICTURE: column 3: 'Z' after '9': zero suppression must lead the digit positions");
  EXPECT_EQ(status, 0u);
  EXPECT_EQ(
      rvnumedit_cobol_picture_create_utf8("\u00A5\u00A59Z", RVNUMEDIT_NUL_TERMINATED, 0, &error),
      nullptr);
  EXPECT_EQ(std::string(error.message).rfind("PICTURE: column 4: ", 0), 0u) << error.message;
  // A value that is not a number writes nothing.
  rvnumedit_cobol_picture* picture = rvnumedit_cobol_picture_create("ZZ9", 3, 0, &error);
  ASSERT_NE(picture, nullptr);
  std::memcpy(out, "untouched", 10);
  EXPECT_EQ(rvnumedit_cobol_picture_edit(picture, "12a", 3, out, sizeof out, &status, &error), 0u);
  EXPECT_EQ(error.code, RVNUMEDIT_NOT_A_NUMBER);
  EXPECT_STREQ(out, "untouched");
  EXPECT_NE(std::string(error.message).find("is not a number"), std::string::npos);
  // The buffer protocol: the size needed, and nothing written.
  EXPECT_EQ(rvnumedit_cobol_picture_edit(picture, "5", 1, nullptr, 0, &status, &error), 3u);
  EXPECT_EQ(error.code, RVNUMEDIT_BUFFER_TOO_SMALL);
  EXPECT_EQ(rvnumedit_cobol_picture_edit(picture, "5", 1, out, 3, &status, &error), 3u);
  EXPECT_EQ(std::string(out, 3), "  5");
  EXPECT_EQ(rvnumedit_cobol_picture_edit(nullptr, "5", 1, out, sizeof out, &status, &error), 0u);
  EXPECT_EQ(error.code, RVNUMEDIT_NULL_ARGUMENT);
  EXPECT_EQ(rvnumedit_cobol_picture_edit(picture, nullptr, 1, out, sizeof out, &status, &error),
            0u);
  EXPECT_EQ(error.code, RVNUMEDIT_NULL_ARGUMENT);
  rvnumedit_cobol_picture_free(picture);
  rvnumedit_cobol_picture_free(nullptr);
  EXPECT_EQ(rvnumedit_cobol_picture_width(nullptr), 0u);
  // Flags this library does not know.
  EXPECT_EQ(rvnumedit_cobol_picture_create("9", 1, 4, &error), nullptr);
  EXPECT_EQ(error.code, RVNUMEDIT_UNKNOWN_FLAG);
  EXPECT_EQ(rvnumedit_cobol_edit("1", 1, "9", 1, 8, out, sizeof out, &status, &error), 0u);
  EXPECT_EQ(error.code, RVNUMEDIT_UNKNOWN_FLAG);
  // UTF-8 that is not, and a character with no code page 932 form.
  EXPECT_EQ(rvnumedit_cobol_edit_utf8("1", 1, "9\xFF", 2, 0, out, sizeof out, &status, &error), 0u);
  EXPECT_EQ(error.code, RVNUMEDIT_INVALID_UTF8);
  EXPECT_EQ(rvnumedit_cobol_edit_utf8("\u20AC1", RVNUMEDIT_NUL_TERMINATED, "9", 1, 0, out,
                                      sizeof out, &status, &error),
            0u);
  EXPECT_EQ(error.code, RVNUMEDIT_NO_CP932_FORM);
}

// CURRENCY SIGN IS through the options entry: every entry gives the C++
// interface's text; the raw ones take the entry's texts in code page 932,
// the _utf8 ones in UTF-8.
TEST(RvNumEditC, CobolOptionsEntry) {
  struct Row {
    int line;
    std::string value, picture;
    std::string sign, symbol;          // code page 932
    std::string signUtf8, symbolUtf8;  // the same in UTF-8
    unsigned flags = 0;
  };
  const Row rows[] = {
      {__LINE__, "5", "FFF9.99", "F", "", "F", ""},
      {__LINE__, "1234", "UU,UU9", "EUR ", "U", "EUR ", "U"},
      {__LINE__, "-5", "U+++9", "EUR ", "U", "EUR ", "U"},
      {__LINE__, "1234.5", "UU.UU9,99", "EUR ", "U", "EUR ", "U", RVNUMEDIT_COBOL_DECIMAL_COMMA},
      {__LINE__, "5", "YY,YY9", "\x89\x7E", "Y", "\u5186", "Y"},
      {__LINE__, "12", "\\\\\\9", "US$", "\\", "US$", kYen},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.line);
    const RV_COM6B::Cobol::Options options{
        .decimalComma = (row.flags & RVNUMEDIT_COBOL_DECIMAL_COMMA) != 0,
        .currencySign = row.sign,
        .pictureSymbol = row.symbol.empty() ? '\0' : row.symbol[0]};
    const RV_COM6B::Cobol::Cp932Edit want = RV_COM6B::Cobol::Edit(row.value, row.picture, options);
    ASSERT_TRUE(want.ok()) << want.error;
    const std::string wantUtf8 = Cp932::ToUtf8(want.text);
    for (const bool utf8 : {false, true}) {
      rvnumedit_cobol_options entry = RVNUMEDIT_COBOL_OPTIONS_INIT;
      entry.flags = row.flags;
      const std::string& sign = utf8 ? row.signUtf8 : row.sign;
      const std::string& symbol = utf8 ? row.symbolUtf8 : row.symbol;
      entry.currency_sign = sign.c_str();
      entry.currency_sign_length = RVNUMEDIT_NUL_TERMINATED;
      entry.picture_symbol = symbol.empty() ? nullptr : symbol.data();
      entry.picture_symbol_length = symbol.size();
      const std::string& text = utf8 ? wantUtf8 : want.text;
      char out[64];
      unsigned status = 99;
      rvnumedit_error error;
      std::size_t n = (utf8 ? rvnumedit_cobol_edit_with_utf8 : rvnumedit_cobol_edit_with)(
          row.value.data(), row.value.size(), row.picture.data(), row.picture.size(), &entry, out,
          sizeof out, &status, &error);
      EXPECT_EQ(error.code, RVNUMEDIT_OK) << error.message;
      EXPECT_EQ(std::string(out, n), text);
      EXPECT_EQ(status, Flags(want.status));
      rvnumedit_cobol_picture* picture =
          (utf8 ? rvnumedit_cobol_picture_create_with_utf8 : rvnumedit_cobol_picture_create_with)(
              row.picture.data(), row.picture.size(), &entry, &error);
      ASSERT_NE(picture, nullptr) << error.message;
      EXPECT_EQ(rvnumedit_cobol_picture_width(picture), want.text.size());
      const std::string values = row.value + '\0' + "0" + '\0';
      unsigned char statuses[2];
      std::size_t done = 0;
      n = rvnumedit_cobol_picture_edit_many(picture, values.data(), values.size(), 2, out,
                                            sizeof out, statuses, &done, &error);
      EXPECT_EQ(done, 2u) << error.message;
      EXPECT_EQ(std::string(out, std::strlen(out)), text);
      rvnumedit_cobol_picture_free(picture);
    }
  }
}

TEST(RvNumEditC, CobolOptionsEntryErrors) {
  rvnumedit_error error;
  char out[32];
  unsigned status = 99;
  const auto edit = [&](const char* picture, const rvnumedit_cobol_options* entry, bool utf8) {
    return (utf8 ? rvnumedit_cobol_edit_with_utf8 : rvnumedit_cobol_edit_with)(
        "5", 1, picture, RVNUMEDIT_NUL_TERMINATED, entry, out, sizeof out, &status, &error);
  };
  // No entry is no options: the default currency symbols, and a picture
  // that uses another symbol is told how to name it.
  EXPECT_EQ(std::string(out, edit("$$9", nullptr, false)), " $5");
  EXPECT_EQ(edit("FF9", nullptr, false), 0u);
  EXPECT_EQ(error.code, RVNUMEDIT_BAD_PICTURE);
  EXPECT_STREQ(error.message,
               "PICTURE: column 1: 'F' is not a symbol of a numeric-edited picture (the currency "
               "symbol is '$' or '\\'; CURRENCY SIGN IS names another: the currency_sign option)");
  char lint[256];
  std::size_t count = 0;
  rvnumedit_cobol_lint("FF9", 3, 0, lint, sizeof lint, &count, &error);
  EXPECT_EQ(count, 1u);
  EXPECT_TRUE(std::string(lint).ends_with("names another: the currency_sign option)\n")) << lint;
  // A size this library does not know, from another header, is refused.
  rvnumedit_cobol_options entry = RVNUMEDIT_COBOL_OPTIONS_INIT;
  entry.size = sizeof entry + 8;
  EXPECT_EQ(rvnumedit_cobol_picture_create_with("9", 1, &entry, &error), nullptr);
  EXPECT_EQ(error.code, RVNUMEDIT_BAD_OPTION);
  EXPECT_EQ(std::string(error.message).rfind("OPTIONS: a size of ", 0), 0u) << error.message;
  struct Row {
    int line;
    std::string sign, symbol;
    bool utf8;
    int code;
    std::string message;  // its start
  };
  for (const Row& row : {
           Row{__LINE__, "Z", "", false, RVNUMEDIT_BAD_OPTION,
               "CURRENCY SIGN: 'Z' cannot be the currency symbol: a picture symbol"},
           Row{__LINE__, "EUR ", "E", false, RVNUMEDIT_BAD_OPTION,
               "PICTURE SYMBOL: 'E' cannot be the currency symbol"},
           Row{__LINE__, "EUR", "", false, RVNUMEDIT_BAD_OPTION,
               "CURRENCY SIGN: 3 characters of 3 bytes: without PICTURE SYMBOL"},
           Row{__LINE__, "EUR ", "UV", false, RVNUMEDIT_BAD_OPTION,
               "PICTURE SYMBOL: 2 bytes in code page 932: the symbol is one single-byte"},
           Row{__LINE__, "EUR ", "\u5186", true, RVNUMEDIT_BAD_OPTION,
               "PICTURE SYMBOL: 2 bytes in code page 932"},
           Row{__LINE__, "E\xFF", "U", true, RVNUMEDIT_INVALID_UTF8, "CURRENCY SIGN: "},
           Row{__LINE__, "\u20AC", "U", true, RVNUMEDIT_NO_CP932_FORM, "CURRENCY SIGN: "},
       }) {
    SCOPED_TRACE(row.line);
    entry = RVNUMEDIT_COBOL_OPTIONS_INIT;
    entry.currency_sign = row.sign.c_str();
    entry.currency_sign_length = row.sign.size();
    entry.picture_symbol = row.symbol.c_str();
    entry.picture_symbol_length = RVNUMEDIT_NUL_TERMINATED;
    status = 99;
    EXPECT_EQ(edit("9", &entry, row.utf8), 0u);
    EXPECT_EQ(error.code, row.code);
    EXPECT_EQ(std::string(error.message).rfind(row.message, 0), 0u) << error.message;
    EXPECT_EQ(status, 0u);
    EXPECT_EQ((row.utf8 ? rvnumedit_cobol_picture_create_with_utf8
                        : rvnumedit_cobol_picture_create_with)("9", 1, &entry, &error),
              nullptr);
    EXPECT_EQ(error.code, row.code);
  }
  // Once named, the program's symbol is the only currency symbol.
  entry = RVNUMEDIT_COBOL_OPTIONS_INIT;
  entry.currency_sign = "F";
  entry.currency_sign_length = 1;
  EXPECT_EQ(edit("$$9", &entry, true), 0u);
  EXPECT_EQ(error.code, RVNUMEDIT_BAD_PICTURE);
  EXPECT_NE(std::string(error.message).find("(the currency symbol is 'F', of CURRENCY SIGN IS)"),
            std::string::npos)
      << error.message;
  // The entry's flags, its texts' pointers.
  entry.flags = 4;
  EXPECT_EQ(edit("F9", &entry, false), 0u);
  EXPECT_EQ(error.code, RVNUMEDIT_UNKNOWN_FLAG);
  entry = RVNUMEDIT_COBOL_OPTIONS_INIT;
  entry.currency_sign_length = 1;
  EXPECT_EQ(edit("9", &entry, false), 0u);
  EXPECT_EQ(error.code, RVNUMEDIT_NULL_ARGUMENT);
  EXPECT_EQ(std::string(error.message).rfind("CURRENCY SIGN: a null pointer", 0), 0u);
}

}  // namespace

// The lint through C: the library's warnings, one a line, by the buffer
// protocol; the pattern in code page 932 or in UTF-8.
TEST(RvNumEditC, Lint) {
  struct Row {
    int line;
    std::string pattern;  // code page 932
    std::string lines;
    std::size_t count;
  };
  const std::vector<Row> rows = {
      {__LINE__, "ZZ,ZZ9.99", "", 0},
      {__LINE__, "", "", 0},
      {__LINE__, "99/99/99",
       "3\t'/' is a plain digit position here, not COBOL's insertion character\n"
       "6\t'/' is a plain digit position here, not COBOL's insertion character\n",
       2},
      {__LINE__, "9\\",
       "2\t'\\' is a digit position here: a currency sign after a digit position is not COBOL's "
       "(which puts it only at either end); it holds a digit, and the currency sign floats to the "
       "left of the number\n",
       1},
      {__LINE__, "ZZ\x82\xA0",
       "3\tdouble-byte character (0x82 0xA0): its 2 bytes are 2 digit "
       "positions here\n",
       1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << "row at line " << row.line);
    for (const bool utf8 : {false, true}) {
      const std::string pattern = utf8 ? Cp932::ToUtf8(row.pattern) : row.pattern;
      const auto lint = utf8 ? rvnumedit_lint_utf8 : rvnumedit_lint;
      rvnumedit_error error{};
      std::size_t count = 99;
      // Asking for the size first, then with room for it and its NUL.
      const std::size_t needed = lint(pattern.data(), pattern.size(), nullptr, 0, &count, &error);
      EXPECT_EQ(needed, row.lines.size());
      EXPECT_EQ(error.code, needed == 0 ? RVNUMEDIT_OK : RVNUMEDIT_BUFFER_TOO_SMALL);
      EXPECT_EQ(count, needed == 0 ? row.count : 0u);
      std::vector<char> out(needed + 1, '#');
      EXPECT_EQ(lint(pattern.data(), pattern.size(), out.data(), out.size(), &count, &error),
                needed);
      EXPECT_EQ(error.code, RVNUMEDIT_OK) << error.message;
      EXPECT_EQ(std::string(out.data()), row.lines);
      EXPECT_EQ(count, row.count);
    }
  }
  rvnumedit_error error{};
  char out[8];
  EXPECT_EQ(rvnumedit_lint_utf8("Z\xff", 2, out, sizeof out, nullptr, &error), 0u);
  EXPECT_EQ(error.code, RVNUMEDIT_INVALID_UTF8);
  EXPECT_EQ(rvnumedit_lint(nullptr, 3, out, sizeof out, nullptr, &error), 0u);
  EXPECT_EQ(error.code, RVNUMEDIT_NULL_ARGUMENT);
}

// The probe through C: the limits numedit --probe shows, and its table.
TEST(RvNumEditC, Probe) {
  rvnumedit_limits limits;
  rvnumedit_error error{};
  char out[512];
  std::size_t length =
      rvnumedit_probe("ZZ,ZZ9.99", RVNUMEDIT_NUL_TERMINATED, out, sizeof out, &limits, &error);
  ASSERT_EQ(error.code, RVNUMEDIT_OK) << error.message;
  EXPECT_EQ(std::string(out, length),
            "0\t     0.00\tok\n"
            "1\t     1.00\tok\n"
            "-1\t     1.00\tsign-lost\n"
            ".01\t     0.01\tok\n"
            "-.01\t      .01\tsign-lost\n"  // no leading point's 0 after a sign
            "99999.99\t99,999.99\tok\n"
            "-99999.99\t99,999.99\tsign-lost\n"
            "100000\t******.00\toverflow\n");
  EXPECT_EQ(limits.width, 9u);
  EXPECT_EQ(limits.fits, 1);
  EXPECT_EQ(limits.integer_digits, 5u);
  EXPECT_EQ(limits.negative_fits, 1);
  EXPECT_EQ(limits.negative_digits, 5u);
  EXPECT_EQ(limits.fraction_digits, 2u);
  EXPECT_EQ(limits.integer_positions, 1);
  EXPECT_EQ(limits.floating_sign, 0);
  EXPECT_EQ(limits.floating_currency, 0);

  // A floating currency sign, the pattern in UTF-8 and the table too.
  length = rvnumedit_probe_utf8("\u00A5\u00A5\u00A59", RVNUMEDIT_NUL_TERMINATED, out, sizeof out,
                                &limits, &error);
  ASSERT_EQ(error.code, RVNUMEDIT_OK) << error.message;
  EXPECT_NE(std::string(out, length).find("999\t\u00A5999\tok\n"), std::string::npos)
      << std::string(out, length);
  EXPECT_EQ(limits.integer_digits, 3u);
  EXPECT_EQ(limits.floating_sign, 1);
  EXPECT_EQ(limits.floating_currency, 1);

  // No value of 0 or more fits, not even 0; -.5 does, having no leading
  // point's 0 after its sign.
  rvnumedit_probe("9.999,99", RVNUMEDIT_NUL_TERMINATED, out, sizeof out, &limits, &error);
  EXPECT_EQ(limits.fits, 0);
  EXPECT_EQ(limits.negative_fits, 1);
  EXPECT_EQ(limits.negative_digits, 0u);

  // Too small a buffer: the size needed, and the limits all the same.
  // The rows 0, 1, -1, 9, -9 and 10, in 7 + 7 + 15 + 7 + 15 + 14 bytes.
  EXPECT_EQ(rvnumedit_probe("9", 1, nullptr, 0, &limits, &error), 65u);
  EXPECT_EQ(limits.integer_digits, 1u);
  EXPECT_EQ(error.code, RVNUMEDIT_BUFFER_TOO_SMALL);
  EXPECT_EQ(rvnumedit_probe("9", 1, out, sizeof out, nullptr, &error), 0u);
  EXPECT_EQ(error.code, RVNUMEDIT_NULL_ARGUMENT);
}

namespace {

// The NUL-ended texts of a batch, one after another.
std::string Batch(const std::vector<std::string>& values) {
  std::string all;
  for (const std::string& value : values) (all += value) += '\0';
  return all;
}

// A batch gives what one edit at a time gives, whether `out` holds all of
// it or the call goes on from where a full buffer stopped it.
TEST(RvNumEditC, EditManyAsOneAtATime) {
  const std::vector<std::string> values = {"1234.5", "-7", "", "99999999", "-.5", "1.999"};
  const std::string all = Batch(values);
  rvnumedit_error error{};
  for (const bool utf8 : {false, true}) {
    SCOPED_TRACE(utf8 ? "utf8" : "raw");
    const char* text = utf8 ? "\u00A5\u00A5,\u00A5\u00A59.99-" : "\\\\,\\\\9.99-";
    rvnumedit_pattern* pattern = (utf8 ? rvnumedit_pattern_create_utf8 : rvnumedit_pattern_create)(
        text, RVNUMEDIT_NUL_TERMINATED, &error);
    ASSERT_NE(pattern, nullptr) << error.message;
    std::string expected;
    std::vector<unsigned char> statuses;
    for (const std::string& value : values) {
      char one[64];
      unsigned status = 0;
      const std::size_t n = rvnumedit_pattern_edit(pattern, value.data(), value.size(), one,
                                                   sizeof one, &status, &error);
      (expected += std::string(one, n)) += '\0';
      statuses.push_back(static_cast<unsigned char>(status));
    }
    // Room for all, and room for two or three results at a time (the ones
    // with the yen sign take more in UTF-8).
    for (const std::size_t room : {std::size_t{256}, std::size_t{3 * 11 + 2}}) {
      SCOPED_TRACE(room);
      std::string got;
      std::vector<unsigned char> gotStatuses(values.size(), 0xFF);
      std::size_t from = 0, at = 0, calls = 0;
      while (from < values.size()) {
        std::vector<char> out(room);
        std::size_t done = 99;
        const std::size_t n = rvnumedit_pattern_edit_many(pattern, all.data() + at, all.size() - at,
                                                          values.size() - from, out.data(), room,
                                                          gotStatuses.data() + from, &done, &error);
        ASSERT_TRUE(error.code == RVNUMEDIT_OK || error.code == RVNUMEDIT_BUFFER_TOO_SMALL)
            << error.message;
        ASSERT_GT(done, 0u);
        got.append(out.data(), n);
        for (std::size_t i = 0; i < done; ++i) at += values[from + i].size() + 1;
        from += done;
        ++calls;
      }
      EXPECT_EQ(got, expected);
      EXPECT_EQ(gotStatuses, statuses);
      EXPECT_EQ(calls > 1, room < 256);
    }
    rvnumedit_pattern_free(pattern);
  }
}

TEST(RvNumEditC, EditManyErrors) {
  rvnumedit_error error{};
  rvnumedit_cobol_picture* picture =
      rvnumedit_cobol_picture_create("ZZ9.99", RVNUMEDIT_NUL_TERMINATED, 0, &error);
  ASSERT_NE(picture, nullptr);
  char out[256];
  std::size_t done = 99;
  // A value that is not a number stops the batch there; the ones before it
  // are edited.
  const std::string all = Batch({"1", "2.5", "x", "4"});
  std::size_t n = rvnumedit_cobol_picture_edit_many(picture, all.data(), all.size(), 4, out,
                                                    sizeof out, nullptr, &done, &error);
  EXPECT_EQ(error.code, RVNUMEDIT_NOT_A_NUMBER);
  EXPECT_EQ(done, 2u);
  EXPECT_EQ(std::string(out, n), "  1.00\0  2.50\0"s);
  // Values that do not match their count edit nothing.
  for (const auto& [values, count] : std::vector<std::pair<std::string, std::size_t>>{{"1\0"
                                                                                       "2\0"s,
                                                                                       3},
                                                                                      {"1\0"
                                                                                       "2"s,
                                                                                       2},
                                                                                      {"1\0"
                                                                                       "2\0"s,
                                                                                       1}}) {
    done = 99;
    EXPECT_EQ(rvnumedit_cobol_picture_edit_many(picture, values.data(), values.size(), count, out,
                                                sizeof out, nullptr, &done, &error),
              0u);
    EXPECT_EQ(error.code, RVNUMEDIT_BAD_BATCH);
    EXPECT_EQ(done, 0u);
  }
  // No room for even the first result and its NUL.
  EXPECT_EQ(rvnumedit_cobol_picture_edit_many(picture, all.data(), all.size(), 4, out, 6, nullptr,
                                              &done, &error),
            0u);
  EXPECT_EQ(error.code, RVNUMEDIT_BUFFER_TOO_SMALL);
  EXPECT_STREQ(error.message,
               "the result of value 0 needs 7 bytes with its NUL; the buffer has 6 left");
  EXPECT_EQ(done, 0u);
  // An empty batch, and the null arguments.
  EXPECT_EQ(
      rvnumedit_cobol_picture_edit_many(picture, nullptr, 0, 0, nullptr, 0, nullptr, &done, &error),
      0u);
  EXPECT_EQ(error.code, RVNUMEDIT_OK);
  EXPECT_EQ(rvnumedit_cobol_picture_edit_many(picture, all.data(), all.size(), 4, out, sizeof out,
                                              nullptr, nullptr, &error),
            0u);
  EXPECT_EQ(error.code, RVNUMEDIT_NULL_ARGUMENT);
  EXPECT_EQ(rvnumedit_pattern_edit_many(nullptr, all.data(), all.size(), 4, out, sizeof out,
                                        nullptr, &done, &error),
            0u);
  EXPECT_EQ(error.code, RVNUMEDIT_NULL_ARGUMENT);
  rvnumedit_cobol_picture_free(picture);

  // Invalid UTF-8 in the third value of a UTF-8 batch.
  rvnumedit_pattern* pattern = rvnumedit_pattern_create_utf8("ZZ9", 3, &error);
  const std::string bad = Batch({"1", "2", "\xFF", "4"});
  n = rvnumedit_pattern_edit_many(pattern, bad.data(), bad.size(), 4, out, sizeof out, nullptr,
                                  &done, nullptr);
  EXPECT_EQ(done, 2u);
  EXPECT_EQ(std::string(out, n), "  1\0  2\0"s);
  rvnumedit_pattern_free(pattern);
}

// The single edit and the batch with lengths of a compiled pattern or
// picture, with its name for the trace.
struct WithLengths {
  const char* name;
  std::size_t edited;  // of the values below, before the first error
  const void* compiled;
  std::size_t (*one)(const void*, const char*, std::size_t, char*, std::size_t, unsigned*,
                     rvnumedit_error*);
  std::size_t (*many)(const void*, const char*, const std::size_t*, std::size_t, char*, std::size_t,
                      unsigned char*, std::size_t*, rvnumedit_error*);
};

template <class Compiled, auto one, auto many>
WithLengths Entries(const char* name, std::size_t edited, const Compiled* compiled) {
  return {
      name, edited, compiled,
      [](const void* c, const char* v, std::size_t n, char* out, std::size_t capacity,
         unsigned* status, rvnumedit_error* error) {
        return one(static_cast<const Compiled*>(c), v, n, out, capacity, status, error);
      },
      [](const void* c, const char* v, const std::size_t* lengths, std::size_t count, char* out,
         std::size_t capacity, unsigned char* statuses, std::size_t* done, rvnumedit_error* error) {
        return many(static_cast<const Compiled*>(c), v, lengths, count, out, capacity, statuses,
                    done, error);
      }};
}

// A batch with lengths gives, value by value, what the single edit gives
// each value with its length, a NUL in it included, and stops where the
// single edit first fails, with its error; whether `out` holds all of it or
// the call goes on from where a full buffer stopped it.
TEST(RvNumEditC, EditManyWithLengthsAsOneAtATime) {
  const std::vector<std::string> values = {"1234.5",
                                           "12\0x"s,
                                           "-7\0"s
                                           "5",
                                           "99\0\xFF"s,
                                           "\0"s,
                                           "\xC2\xA5"
                                           "3",
                                           "",
                                           "x",
                                           "4"};
  std::vector<std::size_t> lengths;
  std::string all;
  for (const std::string& value : values) {
    lengths.push_back(value.size());
    all += value;
  }
  rvnumedit_error error{};
  rvnumedit_pattern* raw = rvnumedit_pattern_create("ZZ,ZZ9.99-", RVNUMEDIT_NUL_TERMINATED, &error);
  rvnumedit_pattern* utf8 = rvnumedit_pattern_create_utf8("\u00A5\u00A5,\u00A5\u00A59.99-",
                                                          RVNUMEDIT_NUL_TERMINATED, &error);
  rvnumedit_cobol_picture* picture =
      rvnumedit_cobol_picture_create("ZZ,ZZ9.99-", RVNUMEDIT_NUL_TERMINATED, 0, &error);
  rvnumedit_cobol_picture* pictureUtf8 =
      rvnumedit_cobol_picture_create_utf8("$$,$$9.99-", RVNUMEDIT_NUL_TERMINATED, 0, &error);
  ASSERT_TRUE(raw && utf8 && picture && pictureUtf8);
  // The routine edits all nine; COBOL's editing stops at the fifth, a NUL
  // alone, which leaves no number.
  for (const WithLengths& entry :
       {Entries<rvnumedit_pattern, rvnumedit_pattern_edit, rvnumedit_pattern_edit_many_n>("pattern",
                                                                                          9, raw),
        Entries<rvnumedit_pattern, rvnumedit_pattern_edit, rvnumedit_pattern_edit_many_n>(
            "pattern utf8", 9, utf8),
        Entries<rvnumedit_cobol_picture, rvnumedit_cobol_picture_edit,
                rvnumedit_cobol_picture_edit_many_n>("picture", 4, picture),
        Entries<rvnumedit_cobol_picture, rvnumedit_cobol_picture_edit,
                rvnumedit_cobol_picture_edit_many_n>("picture utf8", 4, pictureUtf8)}) {
    SCOPED_TRACE(entry.name);
    // One at a time, up to the first error.
    std::string expected;
    std::vector<unsigned char> statuses;
    rvnumedit_error firstError{};
    for (const std::string& value : values) {
      char one[64];
      unsigned status = 0;
      const std::size_t n =
          entry.one(entry.compiled, value.data(), value.size(), one, sizeof one, &status, &error);
      if (error.code != RVNUMEDIT_OK) {
        firstError = error;
        break;
      }
      (expected += std::string(one, n)) += '\0';
      statuses.push_back(static_cast<unsigned char>(status));
    }
    EXPECT_EQ(statuses.size(), entry.edited) << firstError.message;
    for (const std::size_t room : {std::size_t{512}, std::size_t{3 * 13 + 2}}) {
      SCOPED_TRACE(room);
      std::string got;
      std::vector<unsigned char> gotStatuses(values.size(), 0xFF);
      std::size_t from = 0, at = 0, calls = 0;
      while (true) {
        std::vector<char> out(room);
        std::size_t done = 99;
        const std::size_t n =
            entry.many(entry.compiled, all.data() + at, lengths.data() + from, values.size() - from,
                       out.data(), room, gotStatuses.data() + from, &done, &error);
        got.append(out.data(), n);
        for (std::size_t i = 0; i < done; ++i) at += lengths[from + i];
        from += done;
        ++calls;
        if (error.code != RVNUMEDIT_BUFFER_TOO_SMALL) break;
        ASSERT_GT(done, 0u) << error.message;
      }
      EXPECT_EQ(got, expected);
      EXPECT_EQ(from, statuses.size());
      gotStatuses.resize(from);
      EXPECT_EQ(gotStatuses, statuses);
      EXPECT_EQ(error.code, firstError.code);
      EXPECT_STREQ(error.message, firstError.message);
      EXPECT_EQ(calls > 1, room < 512);
    }
  }
  rvnumedit_pattern_free(raw);
  rvnumedit_pattern_free(utf8);
  rvnumedit_cobol_picture_free(picture);
  rvnumedit_cobol_picture_free(pictureUtf8);
}

TEST(RvNumEditC, EditManyWithLengthsErrors) {
  rvnumedit_error error{};
  rvnumedit_pattern* pattern = rvnumedit_pattern_create("ZZ9", 3, &error);
  ASSERT_NE(pattern, nullptr);
  char out[64];
  const std::size_t half = RVNUMEDIT_MAX_LENGTH / 2 + 1;
  struct Row {
    int line;
    const char* values;
    std::vector<std::size_t> lengths;
    bool nullLengths;
    int code;
    std::string message;
  };
  for (const Row& row : {
           Row{__LINE__,
               "12",
               {1, RVNUMEDIT_NUL_TERMINATED},
               false,
               RVNUMEDIT_BAD_BATCH,
               "VALUES: value 1 has the length RVNUMEDIT_NUL_TERMINATED; this batch takes each "
               "value's length in bytes"},
           Row{__LINE__,
               "12",
               {half, half},
               false,
               RVNUMEDIT_TOO_LONG,
               "VALUES: a length of " + std::to_string(2 * half) + " bytes"},
           Row{__LINE__,
               "12",
               {RVNUMEDIT_MAX_LENGTH + 1},
               false,
               RVNUMEDIT_TOO_LONG,
               "VALUES: a length of " + std::to_string(RVNUMEDIT_MAX_LENGTH + 1) + " bytes"},
           Row{__LINE__,
               nullptr,
               {0, 2},
               false,
               RVNUMEDIT_NULL_ARGUMENT,
               "VALUES: a null pointer with length 2"},
           Row{__LINE__,
               "12",
               {1, 1},
               true,
               RVNUMEDIT_NULL_ARGUMENT,
               "the lengths: a null pointer for 2 values"},
       }) {
    SCOPED_TRACE(row.line);
    std::size_t done = 99;
    std::memset(out, '#', sizeof out);
    EXPECT_EQ(rvnumedit_pattern_edit_many_n(
                  pattern, row.values, row.nullLengths ? nullptr : row.lengths.data(),
                  row.lengths.size(), out, sizeof out, nullptr, &done, &error),
              0u);
    EXPECT_EQ(error.code, row.code);
    EXPECT_EQ(std::string(error.message).rfind(row.message, 0), 0u) << error.message;
    EXPECT_EQ(done, 0u);
    EXPECT_EQ(out[0], '#');  // none edited
  }
  // An empty batch needs no lengths; a null `done` is refused.
  std::size_t done = 99;
  EXPECT_EQ(rvnumedit_pattern_edit_many_n(pattern, nullptr, nullptr, 0, nullptr, 0, nullptr, &done,
                                          &error),
            0u);
  EXPECT_EQ(error.code, RVNUMEDIT_OK);
  EXPECT_EQ(done, 0u);
  const std::size_t one = 1;
  EXPECT_EQ(rvnumedit_pattern_edit_many_n(pattern, "1", &one, 1, out, sizeof out, nullptr, nullptr,
                                          &error),
            0u);
  EXPECT_EQ(error.code, RVNUMEDIT_NULL_ARGUMENT);
  EXPECT_EQ(rvnumedit_cobol_picture_edit_many_n(nullptr, "1", &one, 1, out, sizeof out, nullptr,
                                                &done, &error),
            0u);
  EXPECT_EQ(error.code, RVNUMEDIT_NULL_ARGUMENT);
  rvnumedit_pattern_free(pattern);

  // A sending item's stored records: each value one record, a NUL a byte
  // of it; a value of another length is no record of the item.
  rvnumedit_cobol_options entry = RVNUMEDIT_COBOL_OPTIONS_INIT;
  entry.sending = "S9(3)V99 COMP-3";
  entry.sending_length = RVNUMEDIT_NUL_TERMINATED;
  entry.value_form = RVNUMEDIT_VALUE_BYTES;
  rvnumedit_cobol_picture* picture =
      rvnumedit_cobol_picture_create_with("ZZ9.99-", 7, &entry, &error);
  ASSERT_NE(picture, nullptr) << error.message;
  const std::string records = "\x00\x00\x0C\x12\x34\x5D\x00\x1C"s;
  const std::size_t sizes[] = {3, 3, 2};
  unsigned char statuses[3] = {99, 99, 99};
  std::size_t n = rvnumedit_cobol_picture_edit_many_n(picture, records.data(), sizes, 3, out,
                                                      sizeof out, statuses, &done, &error);
  EXPECT_EQ(done, 2u);
  EXPECT_EQ(error.code, RVNUMEDIT_NOT_A_NUMBER);
  EXPECT_EQ(std::string(out, n),
            "  0.00 \0"
            "123.45-\0"s);
  const std::string message = error.message;
  char single[16];
  EXPECT_EQ(rvnumedit_cobol_picture_edit(picture, records.data() + 6, 2, single, sizeof single,
                                         nullptr, &error),
            0u);
  EXPECT_EQ(message, error.message);
  // The same two records as the batch of records gives them, and resumed
  // on a full buffer.
  std::size_t recordsDone = 0;
  char whole[64];
  const std::size_t m = rvnumedit_cobol_picture_edit_many(
      picture, records.data(), 6, 2, whole, sizeof whole, nullptr, &recordsDone, &error);
  EXPECT_EQ(recordsDone, 2u);
  EXPECT_EQ(std::string(whole, m), std::string(out, n));
  n = rvnumedit_cobol_picture_edit_many_n(picture, records.data(), sizes, 2, out, 10, nullptr,
                                          &done, &error);
  EXPECT_EQ(error.code, RVNUMEDIT_BUFFER_TOO_SMALL);
  EXPECT_EQ(done, 1u);
  EXPECT_EQ(n, 8u);
  rvnumedit_cobol_picture_free(picture);
}

// A length that no text in memory can have is an error of its own in every
// entry, never read as a text.
TEST(RvNumEditC, LengthsTooLong) {
  const std::size_t huge = RVNUMEDIT_MAX_LENGTH + 1;
  const std::string said = "a length of " + std::to_string(huge) + " bytes";
  char out[64];
  unsigned status = 7;
  std::size_t count = 7;
  rvnumedit_error error{};
  const auto expectTooLong = [&](std::size_t result, const char* name) {
    EXPECT_EQ(result, 0u) << name;
    EXPECT_EQ(error.code, RVNUMEDIT_TOO_LONG) << name;
    EXPECT_NE(std::string(error.message).find(said), std::string::npos) << error.message;
    error = rvnumedit_error{};
  };
  for (const auto edit : {rvnumedit_edit, rvnumedit_edit_utf8}) {
    expectTooLong(edit("12", 2, "ZZ9", huge, out, sizeof out, &status, &error), "edit pattern");
    expectTooLong(edit("12", huge, "ZZ9", 3, out, sizeof out, &status, &error), "edit value");
    EXPECT_EQ(status, 0u);
  }
  for (const auto create : {rvnumedit_pattern_create, rvnumedit_pattern_create_utf8}) {
    EXPECT_EQ(create("ZZ9", huge, &error), nullptr);
    expectTooLong(0, "create");
    rvnumedit_pattern* pattern = create("ZZ9", 3, &error);
    expectTooLong(rvnumedit_pattern_edit(pattern, "12", huge, out, sizeof out, &status, &error),
                  "compiled edit");
    std::size_t done = 0;
    expectTooLong(rvnumedit_pattern_edit_many(pattern, "12", huge, 1, out, sizeof out, nullptr,
                                              &done, &error),
                  "batch");
    rvnumedit_pattern_free(pattern);
  }
  for (const auto edit : {rvnumedit_cobol_edit, rvnumedit_cobol_edit_utf8}) {
    expectTooLong(edit("12", 2, "ZZ9", huge, 0, out, sizeof out, &status, &error), "cobol");
    expectTooLong(edit("12", huge, "ZZ9", 3, 0, out, sizeof out, &status, &error), "cobol value");
  }
  for (const auto create : {rvnumedit_cobol_picture_create, rvnumedit_cobol_picture_create_utf8}) {
    EXPECT_EQ(create("ZZ9", huge, 0, &error), nullptr);
    expectTooLong(0, "cobol create");
  }
  expectTooLong(static_cast<std::size_t>(rvnumedit_is_plain_number("1", huge, &error)), "plain");
  expectTooLong(static_cast<std::size_t>(rvnumedit_is_plain_number_utf8("1", huge, &error)),
                "plain utf8");
  expectTooLong(rvnumedit_lint("ZZ9", huge, out, sizeof out, &count, &error), "lint");
  expectTooLong(rvnumedit_cobol_lint_utf8("ZZ9", huge, 0, out, sizeof out, &count, &error),
                "cobol lint");
  rvnumedit_limits limits;
  expectTooLong(rvnumedit_probe("ZZ9", huge, out, sizeof out, &limits, &error), "probe");
  rvnumedit_cobol_limits cobolLimits;
  expectTooLong(rvnumedit_cobol_probe("ZZ9", huge, 0, out, sizeof out, &cobolLimits, &error),
                "cobol probe");
}

TEST(RvNumEditC, CobolLintAndProbe) {
  char out[512];
  std::size_t count = 7;
  rvnumedit_error error{};
  std::size_t n = rvnumedit_cobol_lint("9Z", 2, 0, out, sizeof out, &count, &error);
  EXPECT_EQ(error.code, RVNUMEDIT_OK);
  EXPECT_EQ(count, 1u);
  EXPECT_EQ(std::string(out, n),
            "2\t'Z' after '9': zero suppression must lead the digit positions\n");
  // The column counts characters in UTF-8.
  n = rvnumedit_cobol_lint_utf8("\u00A59Z", RVNUMEDIT_NUL_TERMINATED, 0, out, sizeof out, &count,
                                &error);
  EXPECT_EQ(std::string(out, n).substr(0, 2), "3\t");
  n = rvnumedit_cobol_lint("ZZ9.99", 6, 0, out, sizeof out, &count, &error);
  EXPECT_EQ(n, 0u);
  EXPECT_EQ(count, 0u);
  EXPECT_EQ(rvnumedit_cobol_lint("9", 1, 4, out, sizeof out, &count, &error), 0u);
  EXPECT_EQ(error.code, RVNUMEDIT_UNKNOWN_FLAG);

  rvnumedit_cobol_limits limits;
  n = rvnumedit_cobol_probe("ZZ9.9-", 6, 0, out, sizeof out, &limits, &error);
  ASSERT_EQ(error.code, RVNUMEDIT_OK) << error.message;
  EXPECT_EQ(std::string(out, n),
            "0\t  0.0 \tok\n"
            "1\t  1.0 \tok\n"
            "-1\t  1.0-\tok\n"
            ".1\t  0.1 \tok\n"
            "-.1\t  0.1-\tok\n"
            "999.9\t999.9 \tok\n"
            "-999.9\t999.9-\tok\n"
            "1000\t  0.0 \toverflow\n");
  EXPECT_EQ(limits.width, 6u);
  EXPECT_EQ(limits.integer_digits, 3u);
  EXPECT_EQ(limits.fraction_digits, 1u);
  EXPECT_EQ(limits.scaling, 0u);
  rvnumedit_cobol_probe("99PP", 4, 0, out, sizeof out, &limits, &error);
  EXPECT_EQ(limits.scaling, 2u);
  EXPECT_EQ(rvnumedit_cobol_probe("9Z", 2, 0, out, sizeof out, &limits, &error), 0u);
  EXPECT_EQ(error.code, RVNUMEDIT_BAD_PICTURE);
  EXPECT_EQ(limits.width, 0u);

  // With options: the picture is linted and probed as the create_with reads
  // it, its own currency symbol taken and '$' no longer one.
  rvnumedit_cobol_options entry = RVNUMEDIT_COBOL_OPTIONS_INIT;
  entry.currency_sign = "F";
  entry.currency_sign_length = 1;
  n = rvnumedit_cobol_lint_with("FF9", 3, &entry, out, sizeof out, &count, &error);
  EXPECT_EQ(error.code, RVNUMEDIT_OK) << error.message;
  EXPECT_EQ(count, 0u);
  EXPECT_EQ(n, 0u);
  n = rvnumedit_cobol_lint_with_utf8("$$9", 3, &entry, out, sizeof out, &count, &error);
  EXPECT_EQ(count, 1u);
  EXPECT_EQ(std::string(out, n).substr(0, 2), "1\t") << out;
  n = rvnumedit_cobol_probe_with("FF9", 3, &entry, out, sizeof out, &limits, &error);
  ASSERT_EQ(error.code, RVNUMEDIT_OK) << error.message;
  EXPECT_EQ(std::string(out, n).substr(0, 8), "0\t F0\tok") << out;
  EXPECT_EQ(limits.width, 3u);
  n = rvnumedit_cobol_probe_with_utf8("FF9", 3, nullptr, out, sizeof out, &limits, &error);
  EXPECT_EQ(error.code, RVNUMEDIT_BAD_PICTURE);
  // Options refused are an error of both, not a lint.
  entry.dialect = 9;
  EXPECT_EQ(rvnumedit_cobol_lint_with("FF9", 3, &entry, out, sizeof out, &count, &error), 0u);
  EXPECT_EQ(error.code, RVNUMEDIT_BAD_OPTION);
  EXPECT_EQ(count, 0u);
  EXPECT_EQ(rvnumedit_cobol_probe_with("FF9", 3, &entry, out, sizeof out, &limits, &error), 0u);
  EXPECT_EQ(error.code, RVNUMEDIT_BAD_OPTION);
}

// The version and the facts, as the library gives them at run time.
TEST(RvNumEditC, VersionAndFacts) {
  EXPECT_STREQ(rvnumedit_version(), RVNUMEDIT_VERSION_STRING);
  EXPECT_EQ(std::to_string(RVNUMEDIT_VERSION_MAJOR) + "." +
                std::to_string(RVNUMEDIT_VERSION_MINOR) + "." +
                std::to_string(RVNUMEDIT_VERSION_PATCH),
            RVNUMEDIT_EXPECTED_VERSION);
  const std::string json = rvnumedit_facts_json();
  EXPECT_EQ(json.rfind("{\"version\":\"" RVNUMEDIT_VERSION_STRING "\",", 0), 0u) << json;
  EXPECT_NE(json.find("\"word\":\"sign-lost\""), std::string::npos);
  // The sentence of the first flag set, in either language.
  EXPECT_STREQ(rvnumedit_status_text(RVNUMEDIT_SIGN_LOST | RVNUMEDIT_TRUNCATED, 0),
               "a value below zero under a pattern with no '-', '+' or currency sign: the "
               "result shows no sign");
  EXPECT_STREQ(rvnumedit_status_text(RVNUMEDIT_TRUNCATED, 1), "小数部の桁を切り捨てました");
  EXPECT_STREQ(rvnumedit_status_text(0, 1), "値は収まっています");
}

}  // namespace

namespace {

// A NUL ends a UTF-8 text before it is converted: what follows it is not
// read, so cannot be an error.
TEST(RvNumEditC, NulEndsUtf8TextsBeforeConversion) {
  const std::string value = "12\0\u20AC"s, picture = "ZZ9\0\xFF"s;
  char out[16];
  rvnumedit_error error{};
  std::size_t n = rvnumedit_edit_utf8(value.data(), value.size(), picture.data(), picture.size(),
                                      out, sizeof out, nullptr, &error);
  EXPECT_EQ(error.code, RVNUMEDIT_OK) << error.message;
  EXPECT_EQ(std::string(out, n), " 12");
  // As the raw edit reads a text that a NUL ends, which is not the text
  // before the NUL: " \0" under ZZ9 is all spaces, " " is "  0".
  for (const std::string& text : {" \0"s, " \0\u20AC"s, " "s}) {
    char raw[16];
    const std::size_t r = rvnumedit_edit(text.data(), std::min<std::size_t>(text.size(), 2), "ZZ9",
                                         3, raw, sizeof raw, nullptr, &error);
    n = rvnumedit_edit_utf8(text.data(), text.size(), "ZZ9", 3, out, sizeof out, nullptr, &error);
    EXPECT_EQ(error.code, RVNUMEDIT_OK) << error.message;
    EXPECT_EQ(std::string(out, n), std::string(raw, r)) << text.size();
  }
  n = rvnumedit_cobol_edit_utf8(value.data(), value.size(), picture.data(), picture.size(), 0, out,
                                sizeof out, nullptr, &error);
  EXPECT_EQ(error.code, RVNUMEDIT_OK) << error.message;
  EXPECT_EQ(std::string(out, n), " 12");
  // The longest length is among the facts, as this build has it.
  EXPECT_NE(std::string(rvnumedit_facts_json())
                .find("\"limits\":{\"MAX_LENGTH\":" + std::to_string(RVNUMEDIT_MAX_LENGTH) + ","),
            std::string::npos);
}

// A sending item through the options entry: its stored bytes (raw or as
// hexadecimal) or a number moved in, as the C++ interface reads them, in
// every entry: the one-shot edit, the compiled picture, and its batch.
TEST(RvNumEditC, CobolSendingItem) {
  struct Row {
    int line;
    std::string sending;
    unsigned form, charset;
    std::string value, picture;
  };
  const Row rows[] = {
      // 0012345 stored under V99 is 123.45; the sign over the last digit.
      {__LINE__, "S9(5)V99", RVNUMEDIT_VALUE_BYTES, RVNUMEDIT_CHARSET_ASCII, "001234N",
       "ZZ,ZZ9.99-"},
      {__LINE__, "S9(5)V99", RVNUMEDIT_VALUE_BYTES, RVNUMEDIT_CHARSET_ASCII, "001234u",
       "ZZ,ZZ9.99-"},
      {__LINE__, "S9(5)V99", RVNUMEDIT_VALUE_BYTES, RVNUMEDIT_CHARSET_EBCDIC,
       "\xF0\xF0\xF1\xF2\xF3\xF4\xD5", "ZZ,ZZ9.99-"},
      {__LINE__, "S9(5)V99 COMP-3", RVNUMEDIT_VALUE_BYTES, RVNUMEDIT_CHARSET_ASCII,
       "\x00\x12\x34\x5D"s, "$$$,$$9.99CR"},
      {__LINE__, "S9(5)V99 COMP-3", RVNUMEDIT_VALUE_HEX, RVNUMEDIT_CHARSET_ASCII, "0012345d",
       "\\\\\\,\\\\9.99CR"},
      {__LINE__, "S9(4) BINARY", RVNUMEDIT_VALUE_HEX, RVNUMEDIT_CHARSET_ASCII, "FB2E", "+ZZZ9"},
      // A number moved in first: high-order digits lost, the fraction cut.
      {__LINE__, "S9(3)V9", RVNUMEDIT_VALUE_NUMBER, RVNUMEDIT_CHARSET_ASCII, "-12345.678",
       "ZZZ9.99-"},
      {__LINE__, "9(3)", RVNUMEDIT_VALUE_NUMBER, RVNUMEDIT_CHARSET_ASCII, "-42", "ZZ9-"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.line);
    const RV_COM6B::Cobol::Cp932Edit want = RV_COM6B::Cobol::EditSending(
        row.value, RV_COM6B::Cobol::SendingItem(row.sending),
        static_cast<RV_COM6B::Cobol::ValueForm>(row.form),
        static_cast<RV_COM6B::Cobol::Charset>(row.charset), RV_COM6B::Cobol::Picture(row.picture));
    ASSERT_TRUE(want.ok()) << want.error;
    const std::string wantUtf8 = Cp932::ToUtf8(want.text);
    rvnumedit_cobol_options entry = RVNUMEDIT_COBOL_OPTIONS_INIT;
    entry.sending = row.sending.c_str();
    entry.sending_length = RVNUMEDIT_NUL_TERMINATED;
    entry.value_form = row.form;
    entry.charset = row.charset;
    for (const bool utf8 : {false, true}) {
      const std::string& text = utf8 ? wantUtf8 : want.text;
      char out[64];
      unsigned status = 99;
      rvnumedit_error error;
      std::size_t n = (utf8 ? rvnumedit_cobol_edit_with_utf8 : rvnumedit_cobol_edit_with)(
          row.value.data(), row.value.size(), row.picture.data(), row.picture.size(), &entry, out,
          sizeof out, &status, &error);
      EXPECT_EQ(error.code, RVNUMEDIT_OK) << error.message;
      EXPECT_EQ(std::string(out, n), text);
      EXPECT_EQ(status, Flags(want.status));
      rvnumedit_cobol_picture* picture =
          (utf8 ? rvnumedit_cobol_picture_create_with_utf8 : rvnumedit_cobol_picture_create_with)(
              row.picture.data(), row.picture.size(), &entry, &error);
      ASSERT_NE(picture, nullptr) << error.message;
      status = 99;
      n = rvnumedit_cobol_picture_edit(picture, row.value.data(), row.value.size(), out, sizeof out,
                                       &status, &error);
      EXPECT_EQ(std::string(out, n), text) << error.message;
      EXPECT_EQ(status, Flags(want.status));
      // A batch of two: stored bytes as records one after another, texts
      // each ended by a NUL.
      const std::string values = row.form == RVNUMEDIT_VALUE_BYTES
                                     ? row.value + row.value
                                     : row.value + '\0' + row.value + '\0';
      unsigned char statuses[2] = {99, 99};
      std::size_t done = 0;
      n = rvnumedit_cobol_picture_edit_many(picture, values.data(), values.size(), 2, out,
                                            sizeof out, statuses, &done, &error);
      EXPECT_EQ(done, 2u) << error.message;
      EXPECT_EQ(std::string(out, n), text + '\0' + text + '\0');
      EXPECT_EQ(statuses[1], Flags(want.status));
      rvnumedit_cobol_picture_free(picture);
    }
  }
}

TEST(RvNumEditC, CobolSendingItemErrors) {
  rvnumedit_error error;
  char out[32];
  unsigned status = 99;
  rvnumedit_cobol_options entry = RVNUMEDIT_COBOL_OPTIONS_INIT;
  const auto edit = [&](std::string_view value) {
    status = 99;
    return rvnumedit_cobol_edit_with(value.data(), value.size(), "ZZ9.99", 6, &entry, out,
                                     sizeof out, &status, &error);
  };
  struct Row {
    int line;
    const char* sending;
    unsigned form, charset;
    std::string value;
    int code;
    std::string message;  // its start
  };
  for (const Row& row : {
           // The description by the rules of a numeric item.
           Row{__LINE__, "S9(3)V99 COMP-1", RVNUMEDIT_VALUE_HEX, RVNUMEDIT_CHARSET_ASCII, "00",
               RVNUMEDIT_BAD_OPTION, "SENDING: column 10: 'COMP-1' is neither a USAGE"},
           Row{__LINE__, "ZZ9", RVNUMEDIT_VALUE_NUMBER, RVNUMEDIT_CHARSET_ASCII, "1",
               RVNUMEDIT_BAD_OPTION, "SENDING: column 1: 'Z' is not a symbol of a numeric"},
           // Value forms and character sets the library knows, for an item.
           Row{__LINE__, "9", 3, RVNUMEDIT_CHARSET_ASCII, "1", RVNUMEDIT_BAD_OPTION,
               "VALUE FORM: 3 is none of"},
           Row{__LINE__, "9", RVNUMEDIT_VALUE_BYTES, 2, "1", RVNUMEDIT_BAD_OPTION,
               "CHARSET: 2 is none of"},
           Row{__LINE__, nullptr, RVNUMEDIT_VALUE_BYTES, RVNUMEDIT_CHARSET_ASCII, "1",
               RVNUMEDIT_BAD_OPTION, "VALUE FORM: stored bytes are a sending item's"},
           Row{__LINE__, "", RVNUMEDIT_VALUE_NUMBER, RVNUMEDIT_CHARSET_EBCDIC, "1",
               RVNUMEDIT_BAD_OPTION, "CHARSET: the character set is a sending item's"},
           // Bytes that are no value of the item, and a number that is none.
           Row{__LINE__, "S9(3)V99", RVNUMEDIT_VALUE_BYTES, RVNUMEDIT_CHARSET_ASCII, "12 45",
               RVNUMEDIT_NOT_A_NUMBER, "STORED: byte 3: 0x20 (' '): a digit of a DISPLAY item"},
           Row{__LINE__, "S9(3)V99 COMP-3", RVNUMEDIT_VALUE_BYTES, RVNUMEDIT_CHARSET_ASCII,
               "\x12\x34\x55", RVNUMEDIT_NOT_A_NUMBER,
               "STORED: byte 3: 0x55: the sign nibble 5 is no sign"},
           Row{__LINE__, "S9(3)V99 COMP-3", RVNUMEDIT_VALUE_HEX, RVNUMEDIT_CHARSET_ASCII, "12345",
               RVNUMEDIT_NOT_A_NUMBER, "STORED: 5 hexadecimal digits"},
           Row{__LINE__, "S9(3)V99", RVNUMEDIT_VALUE_NUMBER, RVNUMEDIT_CHARSET_ASCII, "1x",
               RVNUMEDIT_NOT_A_NUMBER, "VALUE: \u00AB1x\u00BB is not a number"},
       }) {
    SCOPED_TRACE(row.line);
    entry = RVNUMEDIT_COBOL_OPTIONS_INIT;
    entry.sending = row.sending;
    entry.sending_length = row.sending == nullptr ? 0 : RVNUMEDIT_NUL_TERMINATED;
    entry.value_form = row.form;
    entry.charset = row.charset;
    EXPECT_EQ(edit(row.value), 0u);
    EXPECT_EQ(error.code, row.code);
    EXPECT_EQ(std::string(error.message).rfind(row.message, 0), 0u) << error.message;
    EXPECT_EQ(status, 0u);
  }
  // Stored bytes come with their length: 0x00 is a byte of a packed item.
  entry = RVNUMEDIT_COBOL_OPTIONS_INIT;
  entry.sending = "S9(3)V99 COMP-3";
  entry.sending_length = RVNUMEDIT_NUL_TERMINATED;
  entry.value_form = RVNUMEDIT_VALUE_BYTES;
  const std::string zero = "\x00\x00\x0C"s;
  EXPECT_EQ(std::string(out, edit(zero)), "  0.00");
  EXPECT_EQ(rvnumedit_cobol_edit_with(zero.data(), RVNUMEDIT_NUL_TERMINATED, "ZZ9.99", 6, &entry,
                                      out, sizeof out, &status, &error),
            0u);
  EXPECT_EQ(error.code, RVNUMEDIT_BAD_OPTION);
  EXPECT_EQ(std::string(error.message).rfind("VALUE: stored bytes (RVNUMEDIT_VALUE_BYTES)", 0), 0u)
      << error.message;
  // A batch of records: as many bytes as `count` records, and a bad record
  // stops it there.
  rvnumedit_cobol_picture* picture =
      rvnumedit_cobol_picture_create_with("ZZ9.99", 6, &entry, &error);
  ASSERT_NE(picture, nullptr) << error.message;
  std::size_t done = 99;
  const std::string records = zero + "\x12\x34\x5D"s + "\x12\x34\x55"s;
  EXPECT_EQ(rvnumedit_cobol_picture_edit_many(picture, records.data(), records.size() - 1, 3, out,
                                              sizeof out, nullptr, &done, &error),
            0u);
  EXPECT_EQ(error.code, RVNUMEDIT_BAD_BATCH);
  EXPECT_STREQ(error.message,
               "VALUES: 8 bytes that are not 3 records of 3 bytes, the sending item's");
  std::size_t n = rvnumedit_cobol_picture_edit_many(picture, records.data(), records.size(), 3, out,
                                                    sizeof out, nullptr, &done, &error);
  EXPECT_EQ(done, 2u);
  EXPECT_EQ(error.code, RVNUMEDIT_NOT_A_NUMBER);
  EXPECT_EQ(std::string(out, n),
            "  0.00\0"
            "123.45\0"s);
  // A full buffer stops it where the next result does not fit.
  n = rvnumedit_cobol_picture_edit_many(picture, records.data(), 6, 2, out, 10, nullptr, &done,
                                        &error);
  EXPECT_EQ(done, 1u);
  EXPECT_EQ(error.code, RVNUMEDIT_BUFFER_TOO_SMALL);
  EXPECT_EQ(n, 7u);
  rvnumedit_cobol_picture_free(picture);
  // An entry of the size before the sending item is still taken, with none.
  entry = RVNUMEDIT_COBOL_OPTIONS_INIT;
  entry.size = offsetof(rvnumedit_cobol_options, sending);
  entry.sending = "not read";
  entry.value_form = 77;
  EXPECT_EQ(std::string(out, edit("1.5")), "  1.50") << error.message;
  entry.size = offsetof(rvnumedit_cobol_options, sending) + 1;
  EXPECT_EQ(edit("1.5"), 0u);
  EXPECT_EQ(error.code, RVNUMEDIT_BAD_OPTION);
  // So is one of the size before the dialect, its dialect the language's;
  // a dialect this library does not know is refused.
  entry = RVNUMEDIT_COBOL_OPTIONS_INIT;
  entry.size = offsetof(rvnumedit_cobol_options, dialect);
  entry.dialect = 77;
  EXPECT_EQ(std::string(out, edit("1.5")), "  1.50") << error.message;
  entry.size = sizeof(rvnumedit_cobol_options);
  EXPECT_EQ(edit("1.5"), 0u);
  EXPECT_EQ(error.code, RVNUMEDIT_BAD_OPTION);
  EXPECT_EQ(std::string(error.message).rfind("DIALECT: 77 is none of", 0), 0u) << error.message;
  entry.dialect = RVNUMEDIT_DIALECT_GNUCOBOL_3_1;
  EXPECT_EQ(std::string(out, edit("1.5")), "  1.50") << error.message;
}

}  // namespace
