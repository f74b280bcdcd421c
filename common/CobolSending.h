// SPDX-License-Identifier: MIT
// COBOL's sending items: the numeric item that a MOVE takes its value from,
// described by its PICTURE (9, S, V, P) and USAGE, its value read from the
// bytes an old record stored, or a number moved into it first.
//
// A MOVE into a numeric-edited item moves an item's value, not a text: the
// porter who holds `0012345` stored under PIC S9(5)V99 holds 123.45. A
// SendingItem reads such bytes (DISPLAY zoned in ASCII or EBCDIC,
// PACKED-DECIMAL, BINARY, COMP-5) into the plain number that
// Picture::EditTo takes, and refuses bytes that are no value of the item,
// naming the byte and what it should be.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "CobolPicture.h"
#include "RV_COM6B.h"

namespace RV_COM6B::Cobol {

/// How a numeric item holds its value: its USAGE.
enum class Usage : std::uint8_t {
  kDisplay,  ///< DISPLAY (the default): a byte a digit, the sign zoned or separate
  kPacked,   ///< PACKED-DECIMAL, COMP-3: two digits a byte, then a sign nibble
  kBinary,   ///< BINARY, COMP, COMP-4: two's complement, big-endian; the PICTURE's digits
  kNative,   ///< COMP-5: two's complement in this machine's byte order; the bytes' capacity
};

/// The character set of a DISPLAY item's stored bytes.
enum class Charset : std::uint8_t { kAscii, kEbcdic };

/// What a value given for a sending item is.
enum class ValueForm : std::uint8_t {
  kNumber,  ///< a plain number, moved into the item first (a MOVE of a literal)
  kBytes,   ///< the bytes the item stores, exactly Size() of them
  kHex,     ///< the same bytes as hexadecimal text, two digits a byte ("0012345C")
};

/// The most digit positions ('9' and 'P') of a sending item: ISO COBOL
/// 2002's 31 (COBOL 85 allowed 18).
inline constexpr int kMaxSendingDigits = 31;
/// The most '9' positions of a BINARY or COMP-5 item: 18, the most that
/// eight bytes hold.
inline constexpr int kMaxBinaryDigits = 18;

/// Why a sending item's description was refused.
struct SendingProblem {
  std::size_t column = 0;  // 1-based byte column in the description
  std::string rule;        // one line of ASCII: the rule it breaks
  /// "SENDING: column 5: …".
  std::string Message() const;
};

/// Thrown by the SendingItem constructor for a description refused.
class SendingError : public std::invalid_argument {
 public:
  explicit SendingError(SendingProblem problem);
  const SendingProblem& Problem() const { return problem_; }

 private:
  SendingProblem problem_;
};

/// A sending item's value: its digits, the point among them, its sign;
/// no allocation.
class SendingNumber {
 public:
  /// The integer digits ('0' to '9', some leading zeros maybe; may be empty) and
  /// the fraction digits (may be empty), 'P' positions as zeros.
  std::string_view Integer() const { return {digits_ + intAt_, intSize_}; }
  std::string_view Fraction() const { return {digits_ + intAt_ + intSize_, fracSize_}; }
  /// The sign as stored (a value of zero may have it).
  bool Negative() const { return negative_; }
  /// As a plain number, leading zeros dropped: "-123.45", "0.00012", "12000".
  std::string Text() const;

 private:
  friend class SendingItem;
  friend struct SendingParser;
  // The digits stand from kAt; zeros of leading P left of them, of trailing
  // P right of them.
  static constexpr int kAt = kMaxSendingDigits + 1;
  void Set(int count, int scale, bool negative);
  char digits_[3 * kAt];
  std::uint8_t intAt_ = kAt, intSize_ = 0, fracSize_ = 0;
  bool negative_ = false;
};

/// A numeric item described as a COBOL program declares it, e.g.
/// "S9(5)V99 COMP-3", "PIC 9(7)", "S9(3)V9(4) SIGN LEADING SEPARATE",
/// "S9(4) BINARY", "SPPP99", "9(5) COMP-5": an optional PIC or PICTURE [IS],
/// the numeric PICTURE, then in any order an optional USAGE [IS] clause and,
/// for a signed DISPLAY item, an optional SIGN [IS] LEADING|TRAILING
/// [SEPARATE [CHARACTER]] clause; words in either case, an optional final
/// period. Copyable; reading a value changes nothing, so threads may share
/// one.
class SendingItem {
 public:
  /// The item, or std::nullopt with the reason in `problem`.
  static std::optional<SendingItem> Parse(std::string_view description, SendingProblem& problem);
  /// The item; throws SendingError when the language refuses it.
  explicit SendingItem(std::string_view description);

  Usage GetUsage() const { return usage_; }
  /// Whether the PICTURE has 'S'.
  bool Signed() const { return signed_; }
  /// SIGN LEADING (the sign over, or before, the first digit); else trailing.
  bool SignLeading() const { return leading_; }
  /// SIGN ... SEPARATE: the sign a byte of its own, '+' or '-'.
  bool SignSeparate() const { return separate_; }
  /// The '9' positions: the digits stored.
  int Digits() const { return digits_; }
  /// The 'P' positions, which scale the value and are not stored.
  int Scaling() const { return scaling_; }
  /// The power of ten of the rightmost digit stored: -2 for S9(5)V99, 3 for
  /// 99PPP, -5 for PPP99.
  int Scale() const { return scale_; }
  /// The bytes the item stores: DISPLAY one a digit, and one for a separate
  /// sign; PACKED-DECIMAL Digits() / 2 + 1; BINARY and COMP-5 2 for 1 to 4
  /// digits, 4 for 5 to 9, 8 for 10 to 18.
  std::size_t Size() const { return size_; }
  /// The item as a program would declare it: "S9(5)V99 PACKED-DECIMAL".
  std::string Description() const;

  /// Reads the item's stored `bytes` (Size() of them). False, with a
  /// one-line message in `error` ("STORED: byte 7: …"), for bytes that hold
  /// no value of the item: a length other than Size(), a byte that is no
  /// digit or sign of it, a BINARY value with more digits than the PICTURE.
  bool Decode(std::string_view bytes, Charset charset, SendingNumber& number,
              std::string& error) const {
    return DecodeBytes(bytes, charset, number, error, false);
  }
  /// The same from the bytes as hexadecimal text, two digits a byte.
  bool DecodeHex(std::string_view hex, Charset charset, SendingNumber& number,
                 std::string& error) const;
  /// MOVEs the plain number `value` (IsPlainNumber) into the item, as a
  /// program moves a literal: digits above the item's highest place are
  /// lost (status overflow), digits below its lowest dropped (truncated),
  /// the sign of a value below zero dropped for an unsigned item
  /// (sign-lost); a COMP-5 item keeps the value modulo its bytes' capacity
  /// (overflow). False, with nothing set, when `value` is not a plain number.
  bool Move(std::string_view value, SendingNumber& number, EditStatus& status) const;
  /// One of the three by `form`; `status` is what the MOVE did (Ok for
  /// stored bytes), `error` the message (NotANumberMessage for a number).
  bool Value(std::string_view value, ValueForm form, Charset charset, SendingNumber& number,
             EditStatus& status, std::string& error) const;

 private:
  SendingItem() = default;
  friend struct SendingParser;
  // Decode; `fromHex` names each byte's hexadecimal digits in a message too.
  bool DecodeBytes(std::string_view bytes, Charset charset, SendingNumber& number,
                   std::string& error, bool fromHex) const;
  friend bool EditSendingTo(std::string_view value, const SendingItem& item, ValueForm form,
                            Charset charset, const Picture& picture, char* out, EditStatus& status,
                            std::string& error);
  // EditSendingTo's ways (CobolSending.cpp): the stored bytes of a DISPLAY
  // item of at most eight digits read as a word, those of a PACKED-DECIMAL
  // item of at most eight bytes as two, each then edited, false for bytes
  // that hold no value; and every value by way of a SendingNumber, with the
  // message of bytes refused.
  enum class Way : std::uint8_t { kDisplayPlain, kDisplayOver, kDisplaySeparate, kPackedWords };
  template <bool kEbcdic, Way kWay>
  static bool EditWay(std::string_view value, const SendingItem& item, ValueForm form,
                      Charset charset, const Picture& picture, char* out, EditStatus& status,
                      std::string& error);
  template <bool kEbcdic, Way kWay>
  bool EditDisplayWord(const char* bytes, const Picture& picture, char* out,
                       EditStatus& status) const;
  bool EditPackedWords(const char* bytes, const Picture& picture, char* out,
                       EditStatus& status) const;
  static bool EditRead(std::string_view value, const SendingItem& item, ValueForm form,
                       Charset charset, const Picture& picture, char* out, EditStatus& status,
                       std::string& error);
  // The value of the stored bytes; false for bytes that hold none.
  bool ReadBytes(std::string_view bytes, Charset charset, SendingNumber& number) const;
  // The value of Size() stored bytes; false for bytes that hold none.
  bool Read(const unsigned char* bytes, Charset charset, SendingNumber& number) const;
  // A DISPLAY or PACKED-DECIMAL item's digits, from `digits` (a
  // SendingNumber's digits_ + kAt), its sign, and how many of them lead
  // as zeros (at most; counted in the first eight bytes).
  bool ReadDisplay(const unsigned char* bytes, Charset charset, char* digits, bool& negative,
                   int& zeros) const;
  bool ReadPacked(const unsigned char* bytes, char* digits, bool& negative, int& zeros) const;
  bool ReadBinary(const unsigned char* bytes, SendingNumber& number) const;
  // Writes the zeros of 'P' around the Digits() digits read at `digits`,
  // the first `zeros` of them (at most) zeros; the leading integer zeros
  // the edit need not look at.
  int Place(char* digits, int zeros) const;
  // Why bytes were refused: the first bad byte's message.
  [[gnu::cold]] std::string StoredError(std::string_view bytes, Charset charset,
                                        bool fromHex) const;

  std::string picture_;  // the PICTURE as written
  Usage usage_ = Usage::kDisplay;
  bool signed_ = false;
  bool leading_ = false;
  bool separate_ = false;
  std::uint8_t digits_ = 0;
  std::uint8_t scaling_ = 0;
  std::int16_t scale_ = 0;
  std::uint8_t size_ = 0;
  // Read off the description once: the first digit's byte of a DISPLAY
  // item, the digit its sign is over and that byte's place in a word of
  // eight, the bytes of a word its digits fill; the layout of its digits in
  // a SendingNumber.
  std::uint8_t first_ = 0;
  int over_ = 0;
  std::uint8_t overShift_ = 0;
  std::uint64_t keep_ = 0;
  std::uint8_t intAt_ = 0, intSize_ = 0, fracSize_ = 0;
  // The way EditSendingTo reads the item's stored bytes in each character
  // set (EditRead for an item with 'P', or longer than the words); for a
  // PACKED-DECIMAL item's words, keep_ and keepHigh_ mark its digits' bytes.
  using EditFunction = bool (*)(std::string_view, const SendingItem&, ValueForm, Charset,
                                const Picture&, char*, EditStatus&, std::string&);
  EditFunction ways_[2] = {&EditRead, &EditRead};  // ASCII, EBCDIC
  std::uint64_t keepHigh_ = 0;
};

/// The edit under `picture` of `value`, given as `form` for `item`: the
/// value read (SendingItem::Value) and MOVEd into the picture, the status of
/// both steps together. A one-shot Cp932Edit: `error` holds the message of
/// a value refused.
Cp932Edit EditSending(std::string_view value, const SendingItem& item, ValueForm form,
                      Charset charset, const Picture& picture);

/// Appends the edit to `out`, as Picture::EditTo does; false, with `out`
/// untouched and the message in `error`, for a value refused. Allocates
/// nothing for a value read when `out` has the capacity.
bool EditSendingTo(std::string_view value, const SendingItem& item, ValueForm form, Charset charset,
                   const Picture& picture, std::string& out, EditStatus& status,
                   std::string& error);
/// Writes the edit over the picture's Width() bytes at `out`, as
/// Picture::EditTo does; false, writing nothing, with the message in
/// `error`, for a value refused. Allocates nothing but the message.
bool EditSendingTo(std::string_view value, const SendingItem& item, ValueForm form, Charset charset,
                   const Picture& picture, char* out, EditStatus& status, std::string& error);

}  // namespace RV_COM6B::Cobol
