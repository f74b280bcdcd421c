// SPDX-License-Identifier: MIT
// COBOL's sending items: the description by the rules of a numeric item,
// the stored bytes of each USAGE read (and refused), a number moved in.
#include "CobolSending.h"

#include <gtest/gtest.h>

#include <bit>
#include <random>
#include <string>
#include <string_view>

namespace {

using RV_COM6B::EditStatus;
using namespace RV_COM6B::Cobol;

// What a description declares.
struct Declared {
  std::string_view description;
  Usage usage;
  bool isSigned;
  int digits;
  int scale;
  std::size_t size;
  std::string_view shown;  // Description()
};

const Declared kDeclared[] = {
    // The PICTURE's '9's are the digits stored, V the point they imply.
    {"9(7)", Usage::kDisplay, false, 7, 0, 7, "9(7)"},
    {"S9(5)V99", Usage::kDisplay, true, 7, -2, 7, "S9(5)V99"},
    {"PIC S9(5)V99 COMP-3.", Usage::kPacked, true, 7, -2, 4, "S9(5)V99 PACKED-DECIMAL"},
    {"picture is s9(4)v99 usage is packed-decimal", Usage::kPacked, true, 6, -2, 4,
     "s9(4)v99 PACKED-DECIMAL"},
    // P scales: leading ones put the point left of themselves, trailing ones
    // stand for zeros; neither is stored.
    {"SPPP99", Usage::kDisplay, true, 2, -5, 2, "SPPP99"},
    {"SVPPP99", Usage::kDisplay, true, 2, -5, 2, "SVPPP99"},
    {"S99PPP", Usage::kDisplay, true, 2, 3, 2, "S99PPP"},
    {"99PPPV", Usage::kDisplay, false, 2, 3, 2, "99PPPV"},
    // SIGN SEPARATE takes a byte of its own; LEADING moves the sign first.
    {"S9(3)V9(4) SIGN LEADING SEPARATE", Usage::kDisplay, true, 7, -4, 8,
     "S9(3)V9(4) SIGN LEADING SEPARATE"},
    {"S9(3) SIGN IS TRAILING SEPARATE CHARACTER", Usage::kDisplay, true, 3, 0, 4,
     "S9(3) SIGN TRAILING SEPARATE"},
    {"S9(3) LEADING", Usage::kDisplay, true, 3, 0, 3, "S9(3) SIGN LEADING"},
    // Packed: digits / 2 + 1 bytes.
    {"9 COMP-3", Usage::kPacked, false, 1, 0, 1, "9 PACKED-DECIMAL"},
    {"S9(4) COMPUTATIONAL-3", Usage::kPacked, true, 4, 0, 3, "S9(4) PACKED-DECIMAL"},
    {"S9(31) COMP-3", Usage::kPacked, true, 31, 0, 16, "S9(31) PACKED-DECIMAL"},
    // Binary: 2 bytes for 1 to 4 digits, 4 for 5 to 9, 8 for 10 to 18.
    {"S9(4) BINARY", Usage::kBinary, true, 4, 0, 2, "S9(4) BINARY"},
    {"9(5) COMP", Usage::kBinary, false, 5, 0, 4, "9(5) BINARY"},
    {"S9(7)V99 COMP-4", Usage::kBinary, true, 9, -2, 4, "S9(7)V99 BINARY"},
    {"9(10) COMPUTATIONAL", Usage::kBinary, false, 10, 0, 8, "9(10) BINARY"},
    {"9(5) COMP-5", Usage::kNative, false, 5, 0, 4, "9(5) COMP-5"},
    {"S9(18) COMPUTATIONAL-5", Usage::kNative, true, 18, 0, 8, "S9(18) COMP-5"},
    // P is not stored: 9(4)PPP is a two-byte binary item.
    {"9(4)PPP BINARY", Usage::kBinary, false, 4, 3, 2, "9(4)PPP BINARY"},
    {"S9(5) DISPLAY", Usage::kDisplay, true, 5, 0, 5, "S9(5)"},
};

TEST(SendingItem, Declares) {
  for (const Declared& d : kDeclared) {
    SCOPED_TRACE(d.description);
    const SendingItem item(d.description);
    EXPECT_EQ(item.GetUsage(), d.usage);
    EXPECT_EQ(item.Signed(), d.isSigned);
    EXPECT_EQ(item.Digits(), d.digits);
    EXPECT_EQ(item.Scale(), d.scale);
    EXPECT_EQ(item.Size(), d.size);
    EXPECT_EQ(item.Description(), d.shown);
  }
}

struct Refused {
  std::string_view description;
  std::size_t column;
  std::string_view rule;  // the start of the rule
};

const Refused kRefused[] = {
    // Only 9, S, V and P make a numeric PICTURE.
    {"S9(5).99", 6, "'.' is not a symbol of a numeric PICTURE"},
    {"ZZ9", 1, "'Z' is not a symbol of a numeric PICTURE"},
    {"X(5)", 1, "'X' is not a symbol of a numeric PICTURE"},
    // S leftmost, once; V once; at least one 9.
    {"9S99", 2, "'S' must be the leftmost symbol"},
    {"SS99", 2, "'S' may appear only once"},
    {"S(2)99", 2, "'S' may appear only once"},
    {"9V9V9", 4, "'V' may appear only once"},
    {"SPPP", 1, "the PICTURE has no '9'"},
    {"SV", 1, "the PICTURE has no '9'"},
    // P at one end of the digits, the point outside it.
    {"9P9", 2, "'P' between digit positions"},
    {"P99P", 4, "'P' between digit positions, or at both ends"},
    {"PPV99", 3, "the point 'V' must come before a leading 'P'"},
    {"99VPP", 4, "a trailing 'P' after the point 'V'"},
    // ISO 2002's 31 digit positions, P counted; 18 for binary.
    {"9(32)", 1, "32 digit positions ('9' and 'P'), more than 31"},
    {"9(30)PP", 7, "32 digit positions"},
    {"S9(19) BINARY", 8, "BINARY holds at most 18 digits"},
    {"9(19) USAGE COMP-5", 7, "COMP-5 holds at most 18 digits"},
    // Repeat counts as in any PICTURE.
    {"9()", 2, "a repeat count needs a number"},
    {"9(3", 2, "a repeat count needs its ')'"},
    {"9(0)", 2, "a repeat count must be at least 1"},
    {"(3)9", 1, "a repeat count must follow a picture symbol"},
    {"9)", 2, "')' without its '('"},
    // The clauses: a USAGE this library reads, a SIGN for a signed DISPLAY item.
    {"", 1, "the description is empty"},
    {"PIC", 4, "PICTURE needs its character string"},
    {"S9(3) COMP-1", 7, "'COMP-1' is neither a USAGE"},
    {"S9(3) USAGE INDEX", 13, "'INDEX' is no USAGE"},
    {"S9(3) USAGE", 12, "USAGE needs its usage"},
    {"S9(3) COMP-3 BINARY", 14, "a second USAGE clause"},
    {"9(3) SIGN LEADING", 6, "a SIGN clause for an item with no 'S'"},
    {"S9(3) COMP-3 SIGN LEADING", 14, "a SIGN clause for a PACKED-DECIMAL item"},
    {"S9(3) SIGN SEPARATE", 12, "SIGN IS is followed by LEADING or TRAILING"},
    {"S9(3) SEPARATE", 7, "SEPARATE follows SIGN LEADING"},
    {"S9(3) LEADING TRAILING", 15, "a second SIGN clause"},
};

TEST(SendingItem, RefusesByTheRules) {
  for (const Refused& r : kRefused) {
    SCOPED_TRACE(r.description);
    SendingProblem problem;
    EXPECT_FALSE(SendingItem::Parse(r.description, problem));
    EXPECT_EQ(problem.column, r.column);
    EXPECT_EQ(problem.rule.substr(0, r.rule.size()), r.rule) << problem.rule;
  }
  try {
    SendingItem item("S9(5).99");
    FAIL() << "taken";
  } catch (const SendingError& e) {
    EXPECT_EQ(std::string(e.what()),
              "SENDING: column 6: '.' is not a symbol of a numeric PICTURE: a sending item's "
              "PICTURE holds only '9', 'S', 'V' and 'P'");
  }
}

struct Stored {
  std::string_view description;
  Charset charset;
  std::string_view hex;   // the stored bytes, in hexadecimal
  std::string_view want;  // the plain number read
};

constexpr Charset A = Charset::kAscii;
constexpr Charset E = Charset::kEbcdic;

const Stored kStored[] = {
    // DISPLAY in ASCII: a trailing sign over the last digit, by default;
    // '0'-'9' there is 0 or more ("0012345" is 123.45 under V99).
    {"S9(5)V99", A, "30303132333435", "123.45"},
    {"9(7)", A, "30303031323334", "1234"},
    // ... the overpunch of EBCDIC translated to ASCII: '{', 'A'-'I' 0 or
    // more, '}', 'J'-'R' below zero.
    {"S9(5)V99", A, "30303132333445", "123.45"},   // 'E' +5
    {"S9(5)V99", A, "3030313233344E", "-123.45"},  // 'N' -5
    {"S9(3)", A, "31327B", "120"},                 // '{' +0
    {"S9(3)", A, "31327D", "-120"},                // '}' -0
    {"S9(3)", A, "31324A", "-121"},                // 'J' -1
    {"S9(3)", A, "313252", "-129"},                // 'R' -9
    {"S9(3)", A, "313249", "129"},                 // 'I' +9
    // ... and the ASCII convention, 0x70-0x79 ('p'-'y') below zero.
    {"S9(5)V99", A, "30303132333475", "-123.45"},  // 'u' -5
    {"S9(3)", A, "313270", "-120"},                // 'p' -0
    {"S9(3)", A, "313279", "-129"},                // 'y' -9
    // SIGN LEADING: over the first digit; SEPARATE: '+' or '-' of its own.
    {"S9(3) SIGN LEADING", A, "703035", "-5"},
    {"S9(3) SIGN LEADING", A, "4A3035", "-105"},
    {"S9(3) SIGN LEADING SEPARATE", A, "2D313233", "-123"},
    {"S9(3) SIGN LEADING SEPARATE", A, "2B313233", "123"},
    {"S9(3)V9 SIGN TRAILING SEPARATE", A, "313233342D", "-123.4"},
    // P: the digits stored scaled.
    {"SPPP99", A, "314A", "-0.00011"},
    {"S99PPP", A, "3132", "12000"},
    {"S9V9(3)", A, "30303030", "0.000"},
    // Longer items, the sign over the first or the last digit all the same.
    {"S9(9)V99", A, "303030303031323334354A", "-1234.51"},
    {"S9(12) SIGN LEADING", A, "4A3233343536373839303132", "-123456789012"},
    {"9(17)", A, "3132333435363738393031323334353637", "12345678901234567"},
    {"S9(16)", E, "F1F1F1F1F1F1F1F1F1F1F1F1F1F1F1D2", "-1111111111111112"},
    // EBCDIC zoned: digits 0xF0-0xF9; over the sign zone C or F 0 or more, D below.
    {"S9(5)V99", E, "F0F0F1F2F3F4D5", "-123.45"},
    {"S9(5)V99", E, "F0F0F1F2F3F4C5", "123.45"},
    {"S9(5)V99", E, "F0F0F1F2F3F4F5", "123.45"},
    {"S9(3) SIGN LEADING", E, "D1F0F5", "-105"},
    {"S9(3) SIGN LEADING SEPARATE", E, "60F1F2F3", "-123"},
    {"S9(3) SIGN TRAILING SEPARATE", E, "F1F2F34E", "123"},
    // PACKED-DECIMAL: C and F 0 or more, D below zero; A and E, and B, as
    // their aliases. The character set does not matter.
    {"S9(5)V99 COMP-3", A, "0012345C", "123.45"},
    {"S9(5)V99 COMP-3", A, "0012345D", "-123.45"},
    {"S9(5)V99 COMP-3", E, "0012345F", "123.45"},
    {"S9(5)V99 COMP-3", A, "0012345A", "123.45"},
    {"S9(5)V99 COMP-3", A, "0012345E", "123.45"},
    {"S9(5)V99 COMP-3", A, "0012345B", "-123.45"},
    {"9(4) COMP-3", A, "01234F", "1234"},
    {"9 COMP-3", A, "9F", "9"},
    {"S9(31) COMP-3", A, "9999999999999999999999999999999D", "-9999999999999999999999999999999"},
    // BINARY, COMP, COMP-4: big-endian two's complement.
    {"S9(4) BINARY", A, "FB2E", "-1234"},
    {"9(4) BINARY", A, "270F", "9999"},
    {"S9(4)V99 COMP", A, "FFFFCFC7", "-123.45"},
    {"S9(18) COMP-4", A, "FFFFFFFFFFFFFFFF", "-1"},
    {"S9(2)PP BINARY", A, "FFF5", "-1100"},
};

std::string Bytes(std::string_view hex) {
  std::string bytes;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
    bytes += static_cast<char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16));
  }
  return bytes;
}

TEST(SendingItem, ReadsStoredBytes) {
  for (const Stored& s : kStored) {
    SCOPED_TRACE(std::string(s.description) + " " + std::string(s.hex));
    const SendingItem item(s.description);
    SendingNumber number;
    std::string error;
    ASSERT_TRUE(item.Decode(Bytes(s.hex), s.charset, number, error)) << error;
    EXPECT_EQ(number.Text(), s.want);
    // The same bytes as hexadecimal text, in either case.
    SendingNumber fromHex;
    ASSERT_TRUE(item.DecodeHex(s.hex, s.charset, fromHex, error)) << error;
    EXPECT_EQ(fromHex.Text(), s.want);
  }
}

TEST(SendingItem, ReadsComp5InTheMachinesOrder) {
  // COMP-5 is the machine's own integer: on a little-endian machine, as the
  // tests run on x86_64, its lowest byte first.
  ASSERT_EQ(std::endian::native, std::endian::little) << "these rows are little-endian bytes";
  const struct {
    std::string_view description, hex, want;
  } rows[] = {
      {"9(5) COMP-5", "39300000", "12345"},
      {"S9(4) COMP-5", "2EFB", "-1234"},
      {"S9(3)V99 COMP-5", "C7CFFFFF", "-123.45"},
      // COMP-5 holds what its bytes hold, beyond the PICTURE's digits.
      {"9(4) COMP-5", "FFFF", "65535"},
      {"9(18) COMP-5", "FFFFFFFFFFFFFFFF", "18446744073709551615"},
      {"S9(18) COMP-5", "0000000000000080", "-9223372036854775808"},
      {"S9(2)V99 COMP-5", "FF7F", "327.67"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.description);
    SendingNumber number;
    std::string error;
    ASSERT_TRUE(SendingItem(r.description).DecodeHex(r.hex, Charset::kAscii, number, error))
        << error;
    EXPECT_EQ(number.Text(), r.want);
  }
}

struct BadStored {
  std::string_view description;
  Charset charset;
  std::string_view hex;
  std::string_view error;  // the message, from the raw bytes
};

const BadStored kBadStored[] = {
    // The length is the item's.
    {"S9(5)V99", A, "303031323334", "STORED: 6 bytes; S9(5)V99 stores 7"},
    {"S9(4) BINARY", A, "000000", "STORED: 3 bytes; S9(4) BINARY stores 2"},
    // A digit is a digit; the sign only where the item keeps it.
    {"S9(5)V99", A, "30303132332035",
     "STORED: byte 6: 0x20 (' '): a digit of a DISPLAY item is '0' to '9'; the sign is over the "
     "last digit"},
    {"9(3)", A, "313245",
     "STORED: byte 3: 0x45 ('E'): a digit of a DISPLAY item is '0' to '9'; the item has no 'S', "
     "so no sign"},
    {"S9(3) SIGN LEADING", A, "313245",
     "STORED: byte 3: 0x45 ('E'): a digit of a DISPLAY item is '0' to '9'; the sign is over the "
     "first digit"},
    {"S9(3)", A, "31322D",
     "STORED: byte 3: 0x2D ('-'): the sign is over this digit: '0' to '9', '{' or 'A' to 'I' for "
     "a value of 0 or more; '}', 'J' to 'R' or 0x70 to 0x79 ('p' to 'y') below zero"},
    {"9(10)", A, "31323334353637383958",
     "STORED: byte 10: 0x58 ('X'): a digit of a DISPLAY item is '0' to '9'; the item has no "
     "'S', so no sign"},
    {"S9(3) SIGN LEADING SEPARATE", A, "20313233",
     "STORED: byte 1: 0x20 (' '): the separate sign is '+' or '-'"},
    {"S9(3) SIGN TRAILING SEPARATE", E, "F1F2F32B",
     "STORED: byte 4: 0x2B: the separate sign is 0x4E ('+') or 0x60 ('-') in EBCDIC"},
    // EBCDIC: ASCII digits are no digits there; zone E is no sign.
    {"S9(3)", E, "313233",
     "STORED: byte 1: 0x31: a digit of an EBCDIC DISPLAY item is 0xF0 to "
     "0xF9; the sign is over the last digit"},
    {"S9(3)", E, "F1F2E3",
     "STORED: byte 3: 0xE3: the sign is over this digit: zone F or C (0xF0 to 0xF9, 0xC0 to "
     "0xC9) for a value of 0 or more, zone D (0xD0 to 0xD9) below zero"},
    // PACKED-DECIMAL: digit nibbles 0-9, the unused nibble 0, a sign nibble.
    {"S9(5)V99 COMP-3", A, "00123A5C",
     "STORED: byte 3: 0x3A: its low nibble A is no digit (0 to 9)"},
    {"S9(4) COMP-3", A, "11234C",
     "STORED: byte 1: 0x11: its high nibble 1 is unused by 4 digits, and 0"},
    {"S9(4) COMP-3", A, "012345",
     "STORED: byte 3: 0x45: the sign nibble 5 is no sign: C or F (A, E) for a value of 0 or "
     "more, D (B) below zero"},
    {"9(4) COMP-3", A, "01234D",
     "STORED: byte 3: 0x4D: the sign nibble D is below zero, and the item has no 'S'"},
    // BINARY keeps the PICTURE's digits; more is no value of the item.
    {"S9(4) BINARY", A, "3039",
     "STORED: bytes 1 to 2: 12345 has more digits than the PICTURE's 4 (BINARY holds the "
     "PICTURE's digits; COMP-5 its bytes')"},
    {"S9(4) BINARY", A, "CFC7",
     "STORED: bytes 1 to 2: -12345 has more digits than the PICTURE's 4 (BINARY holds the "
     "PICTURE's digits; COMP-5 its bytes')"},
};

TEST(SendingItem, RefusesBytesThatHoldNoValue) {
  for (const BadStored& b : kBadStored) {
    SCOPED_TRACE(std::string(b.description) + " " + std::string(b.hex));
    const SendingItem item(b.description);
    SendingNumber number;
    std::string error;
    EXPECT_FALSE(item.Decode(Bytes(b.hex), b.charset, number, error));
    EXPECT_EQ(error, b.error);
  }
}

TEST(SendingItem, NamesTheHexadecimalDigits) {
  const SendingItem item("S9(5)V99 COMP-3");
  SendingNumber number;
  std::string error;
  EXPECT_FALSE(item.DecodeHex("00123A5C", Charset::kAscii, number, error));
  EXPECT_EQ(error,
            "STORED: byte 3 (hexadecimal digits 5 and 6): 0x3A: its low nibble A is no digit "
            "(0 to 9)");
  EXPECT_FALSE(item.DecodeHex("0012345", Charset::kAscii, number, error));
  EXPECT_EQ(error,
            "STORED: 7 hexadecimal digits; S9(5)V99 PACKED-DECIMAL stores 4 bytes, 8 digits");
  EXPECT_FALSE(item.DecodeHex("0012g45C", Charset::kAscii, number, error));
  EXPECT_EQ(error, "STORED: column 5 of the hexadecimal text: 'g' is not a hexadecimal digit");
  EXPECT_TRUE(item.DecodeHex("0012345c", Charset::kAscii, number, error));
  EXPECT_EQ(number.Text(), "123.45");
}

struct Moved {
  std::string_view description;
  std::string_view value;
  std::string_view want;
  bool overflow = false;
  bool truncated = false;
  bool signLost = false;
};

const Moved kMoved[] = {
    // A MOVE aligns by the point: high-order digits beyond the item are
    // lost, low-order ones dropped, never rounded.
    {"S9(5)V99", "123.45", "123.45"},
    {"S9(5)V99", "1,234.5", "1234.50"},
    {"S9(5)V99", "-1234567.891", "-34567.89", true, true},
    {"S9(5)V99", "1200000", "0.00", true},
    {"S9(5)V99", "100000.001", "0.00", true, true},
    // An unsigned item keeps the value's magnitude.
    {"9(3)", "-12", "12", false, false, true},
    {"9(3)", "-0", "0"},
    {"9(3) COMP-3", "-12.5", "12", false, true, true},
    // P: the item keeps the digits at its places only.
    {"S99PPP", "12345", "12000", false, true},
    {"S99PPP", "-123456", "-23000", true, true},
    {"SPPP99", "0.0001234", "0.00012", false, true},
    {"SPPP99", "1.00012", "0.00012", true},
    // BINARY, COMP-4: the PICTURE's digits, as DISPLAY.
    {"S9(4) BINARY", "-123456", "-3456", true},
    // COMP-5 keeps the value modulo its bytes' capacity, as two's complement.
    {"9(4) COMP-5", "65535", "65535"},
    {"9(4) COMP-5", "123456", "57920", true},
    {"9(4) COMP-5", "-5", "5", false, false, true},
    {"S9(4) COMP-5", "40000", "-25536", true},
    {"S9(4) COMP-5", "-40000", "25536", true},
    {"S9(4) COMP-5", "-32768", "-32768"},
    {"S9(4) COMP-5", "32768", "-32768", true},
    {"S9(3)V9 COMP-5", "4000.05", "-2553.6", true, true},
    {"9(18) COMP-5", "99999999999999999999999", "200376420520689663", true},
    {"S9(18) COMP-5", "-9223372036854775808", "-9223372036854775808"},
};

TEST(SendingItem, MovesANumberIn) {
  for (const Moved& m : kMoved) {
    SCOPED_TRACE(std::string(m.description) + " " + std::string(m.value));
    SendingNumber number;
    EditStatus status;
    ASSERT_TRUE(SendingItem(m.description).Move(m.value, number, status));
    EXPECT_EQ(number.Text(), m.want);
    EXPECT_EQ(status.overflow, m.overflow);
    EXPECT_EQ(status.truncated, m.truncated);
    EXPECT_EQ(status.signLost, m.signLost);
  }
  SendingNumber number;
  EditStatus status;
  EXPECT_FALSE(SendingItem("S9(5)V99").Move("12a", number, status));
}

TEST(EditSending, TheOldRecordToTheReport) {
  const Picture report("ZZ,ZZ9.99-");
  const SendingItem amount("S9(5)V99");
  // The record's 0012345 is 123.45 under V99: without it, 100 times that.
  EXPECT_EQ(EditSending("001234N", amount, ValueForm::kBytes, Charset::kAscii, report).text,
            "   123.45-");
  EXPECT_EQ(
      EditSending("001234N", SendingItem("S9(7)"), ValueForm::kBytes, Charset::kAscii, report).text,
      "12,345.00-");
  EXPECT_EQ(EditSending("0012345D", SendingItem("S9(5)V99 COMP-3"), ValueForm::kHex,
                        Charset::kAscii, report)
                .text,
            "   123.45-");
  // A bad byte is the value's error, and no text.
  const Cp932Edit bad = EditSending("0012 45", amount, ValueForm::kBytes, Charset::kAscii, report);
  EXPECT_FALSE(bad.ok());
  EXPECT_EQ(bad.text, "");
  EXPECT_EQ(bad.error.substr(0, 24), "STORED: byte 5: 0x20 (' ");
  // A number goes through the item first: both steps' statuses together.
  const Cp932Edit moved = EditSending("-1234567.891", SendingItem("9(5)V99"), ValueForm::kNumber,
                                      Charset::kAscii, Picture("ZZ9.9"));
  EXPECT_EQ(moved.text, "567.8");
  EXPECT_TRUE(moved.status.overflow);   // the item's, then the picture's high-order digits
  EXPECT_TRUE(moved.status.truncated);  // .891 to .89, then to .8
  EXPECT_TRUE(moved.status.signLost);   // the unsigned item's
  const Cp932Edit notANumber =
      EditSending("abc", amount, ValueForm::kNumber, Charset::kAscii, report);
  EXPECT_EQ(notANumber.error, NotANumberMessage("abc"));
}

// Random stored bytes for `item`, most of them a value of it: each digit
// 0 to 9 in the item's form, leading zeros often, a sign of every form the
// item takes; now and then one byte of any value.
std::string RandomStored(const SendingItem& item, Charset charset, std::mt19937& random) {
  const auto pick = [&](std::string_view from) {
    return from[std::uniform_int_distribution<std::size_t>(0, from.size() - 1)(random)];
  };
  const bool ebcdic = charset == Charset::kEbcdic;
  const std::size_t size = item.Size();
  const auto digit = [&] { return static_cast<int>(random() % 10); };
  std::string bytes(size, '\0');
  const std::size_t zeros = random() % 2 == 0 ? random() % (size + 1) : 0;
  if (item.GetUsage() == Usage::kDisplay) {
    for (std::size_t i = 0; i < size; ++i) {
      bytes[i] = static_cast<char>((ebcdic ? 0xF0 : 0x30) + (i < zeros ? 0 : digit()));
    }
    const std::size_t signAt = item.SignLeading() ? 0 : size - 1;
    if (item.SignSeparate()) {
      bytes[signAt] = ebcdic ? pick("\x4E\x60") : pick("+-");
    } else if (item.Signed()) {
      const int d = bytes[signAt] & 0x0F;
      const std::string_view zones = ebcdic ? "\xF0\xC0\xD0" : "\x30\x70";
      bytes[signAt] = static_cast<char>(pick(zones) + d);
      if (!ebcdic && random() % 3 == 0) bytes[signAt] = pick("{}ABCDEFGHIJKLMNOPQR");
    }
  } else {
    for (std::size_t i = 0; i < size; ++i) {
      const int high = i < zeros ? 0 : digit(), low = i + 1 < zeros ? 0 : digit();
      bytes[i] = static_cast<char>(high << 4 | low);
    }
    if (item.Digits() % 2 == 0) bytes[0] = static_cast<char>(bytes[0] & 0x0F);
    const std::string_view signs = item.Signed() ? "\xA\xB\xC\xD\xE\xF" : "\xA\xC\xE\xF";
    bytes[size - 1] = static_cast<char>((bytes[size - 1] & 0xF0) | pick(signs));
  }
  if (random() % 8 == 0) bytes[random() % size] = static_cast<char>(random() % 256);
  return bytes;
}

TEST(EditSending, StoredBytesEditAsTheirValuesText) {
  // Whatever way an item's bytes are read, their edit is that of the plain
  // number Decode reads from them, and bytes refused are refused with its
  // message: DISPLAY and PACKED-DECIMAL items short and long, of every sign
  // form, with P, under pictures that keep, lose and drop digits.
  const std::string_view items[] = {
      "9",
      "S9",
      "S9(6)V99",
      "9(4)V9(4)",
      "S9(7)V9 SIGN LEADING",
      "S9(3)V99 SIGN LEADING SEPARATE",
      "S9(7)V9 SIGN TRAILING SEPARATE",
      "S9(8) SIGN TRAILING SEPARATE",
      "SV9(5)",
      "S9(9)V99",
      "S9(12) SIGN LEADING",
      "S99PPP",
      "SPP999",
      "9 COMP-3",
      "S99 COMP-3",
      "S9(6)V99 COMP-3",
      "9(7)V9(2) COMP-3",
      "S9(9)V9(6) COMP-3",
      "SV9(14) COMP-3",
      "S9(10)V9(6) COMP-3",
      "S9(31) COMP-3",
      "S9(3)PP COMP-3",
  };
  const Picture pictures[] = {Picture("ZZZ,ZZ9.99-"),
                              Picture("9(4).9"),
                              Picture("$$,$$$,$$$,$$9.9(6)CR"),
                              Picture("+ZZZZZ"),
                              Picture("**,***.99"),
                              Picture("Z(8)9.9(4)", [] {
                                Options blank;
                                blank.blankWhenZero = true;
                                return blank;
                              }())};
  std::mt19937 random(20270102);
  int refused = 0;
  for (const std::string_view description : items) {
    const SendingItem item(description);
    for (const Charset charset : {Charset::kAscii, Charset::kEbcdic}) {
      for (int k = 0; k < 300; ++k) {
        const std::string bytes = RandomStored(item, charset, random);
        SendingNumber number;
        std::string wantError;
        const bool isValue = item.Decode(bytes, charset, number, wantError);
        refused += isValue ? 0 : 1;
        for (const Picture& picture : pictures) {
          SCOPED_TRACE(std::string(description) + " " + (charset == A ? "ASCII " : "EBCDIC ") +
                       ::testing::PrintToString(bytes) + " " + number.Text());
          std::string edited = "<", error;
          EditStatus status;
          ASSERT_EQ(EditSendingTo(bytes, item, ValueForm::kBytes, charset, picture, edited, status,
                                  error),
                    isValue);
          if (!isValue) {
            EXPECT_EQ(edited, "<");
            EXPECT_EQ(error, wantError);
            continue;
          }
          std::string want = "<";
          EditStatus wantStatus;
          ASSERT_TRUE(picture.EditTo(number.Text(), want, wantStatus));
          EXPECT_EQ(edited, want);
          EXPECT_EQ(status.overflow, wantStatus.overflow);
          EXPECT_EQ(status.truncated, wantStatus.truncated);
          EXPECT_EQ(status.noSignRoom, wantStatus.noSignRoom);
          EXPECT_EQ(status.signLost, wantStatus.signLost);
        }
      }
    }
  }
  // Both kinds were tried.
  EXPECT_GT(refused, 100);
  EXPECT_LT(refused, 3000);
}

}  // namespace
