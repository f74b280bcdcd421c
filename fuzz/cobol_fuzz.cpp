// SPDX-License-Identifier: MIT
// Fuzz target: COBOL's editing, the one-shot entry against the compiled
// picture's every entry, both against the plain reference reading, and the
// UTF-8 entries against the raw ones; and the value as the bytes a sending
// item stores, edited as the number they hold. The first byte holds the
// options (its bits 2 and 3 a CURRENCY SIGN IS, each shaped to take the
// corpus's '$' or '\'; bits 4 to 6 the sending item, bit 7 its character
// set), the second splits the rest into value and picture. Under GnuCOBOL
// 3.1's dialect the entries give one text too.

#include <cstdint>
#include <string>
#include <string_view>

#include "CobolPicture.h"
#include "CobolReference.h"
#include "CobolSending.h"
#include "Cp932.h"

namespace {

void Check(bool ok) {
  if (!ok) __builtin_trap();
}

using namespace RV_COM6B::Cobol;

// A sending item that stores `size` bytes, of the kind `kind` (0 to 7)
// names: DISPLAY unsigned, the sign over the last or the first digit or
// separate; PACKED-DECIMAL of an odd or even number of digits, with a
// fraction; DISPLAY with P. std::nullopt where the kind has no item of
// that size.
std::optional<SendingItem> SendingItemOf(std::size_t size, int kind) {
  const auto nines = [](std::size_t n) { return "9(" + std::to_string(n) + ")"; };
  std::string description;
  switch (kind) {
    case 0: description = nines(size); break;
    case 1: description = "S" + nines(size) + "V"; break;
    case 2: description = "SV" + nines(size) + " SIGN LEADING"; break;
    case 3: description = "S" + nines(size - 1) + " SIGN TRAILING SEPARATE"; break;
    case 4: description = "S" + nines(2 * size - 1) + " COMP-3"; break;
    case 5: description = nines(2 * size - 2) + " COMP-3"; break;
    case 6: description = "S" + nines(2 * size - 3) + "V99 COMP-3"; break;
    default: description = "S" + nines(size) + "PP"; break;
  }
  SendingProblem problem;
  return SendingItem::Parse(description, problem);
}

// Under GnuCOBOL 3.1's dialect: refused with the one-shot entry's message,
// or edited to one text and status, as wide as the picture, by both entries.
void CheckDialect(std::string_view value, std::string_view picture, Options options) {
  options.dialect = Dialect::kGnuCobol31;
  const Cp932Edit once = Edit(value, picture, options);
  PictureProblem problem;
  const std::optional<Picture> compiled = Picture::Compile(picture, options, problem);
  if (!compiled) {
    Check(once.error == problem.Message());
    return;
  }
  std::string out(compiled->Width(), '#');
  RV_COM6B::EditStatus status;
  const bool edited = compiled->EditTo(value, out.data(), status);
  Check(edited == once.ok());
  if (edited) Check(out == once.text && status == once.status);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  Options options{.decimalComma = (data[0] & 1) != 0, .blankWhenZero = (data[0] & 2) != 0};
  switch (data[0] >> 2 & 3) {
    case 1:  // a string of four columns for '$'
      options.currencySign = "EUR ";
      options.pictureSymbol = '$';
      break;
    case 2:  // '\' alone, one character and its own symbol
      options.currencySign = "\\";
      break;
    case 3:  // a double-byte character for '\'
      options.currencySign = "\x89\x7E";
      options.pictureSymbol = '\\';
      break;
    default: break;
  }
  const std::string_view rest = input.substr(2);
  const std::size_t split = std::min<std::size_t>(data[1], rest.size());
  const std::string_view value = rest.substr(0, split);
  const std::string_view picture = rest.substr(split);
  CheckDialect(value, picture, options);

  const Cp932Edit once = Edit(value, picture, options);
  PictureProblem problem;
  const std::optional<Picture> compiled = Picture::Compile(picture, options, problem);
  Check(compiled.has_value() == !CheckPicture(picture, options).has_value());
  if (!compiled) {
    // Refused with one line naming a column inside the picture.
    Check(once.error == problem.Message() && once.text.empty());
    Check(problem.column >= 1 && problem.column <= picture.size() + 1);
    Check(problem.rule.find('\n') == std::string::npos);
    return 0;
  }
  const std::optional<CobolReference::Result> reference =
      CobolReference::Edit(value, picture, options.decimalComma, options.blankWhenZero,
                           options.currencySign, options.pictureSymbol);
  std::string appended = "ab";
  RV_COM6B::EditStatus status{true, true, true};
  const bool edited = compiled->EditTo(value, appended, status);
  Check(edited == reference.has_value() && edited == once.ok());
  if (!edited) {
    Check(appended == "ab" && status == (RV_COM6B::EditStatus{true, true, true}));
    Check(once.error == NotANumberMessage(value));
    return 0;
  }
  // Every entry gives the reference's text and status.
  Check(appended == "ab" + reference->text);
  Check(once.text == reference->text && reference->text.size() == compiled->Width());
  const RV_COM6B::EditStatus want{.overflow = reference->overflow,
                                  .truncated = reference->truncated};
  Check(status == want && once.status == want);
  std::string out(compiled->Width(), '#');
  RV_COM6B::EditStatus direct;
  Check(compiled->EditTo(value, out.data(), direct) && out == reference->text && direct == want);

  // The value as a sending item's stored bytes: edited as the number Decode
  // reads from them, or refused with its message.
  if (const std::optional<SendingItem> item = SendingItemOf(value.size(), data[0] >> 4 & 7)) {
    const Charset charset = (data[0] & 0x80) != 0 ? Charset::kEbcdic : Charset::kAscii;
    SendingNumber number;
    std::string readError, error;
    const bool holds = item->Decode(value, charset, number, readError);
    std::string stored = "ab";
    RV_COM6B::EditStatus storedStatus;
    Check(EditSendingTo(value, *item, ValueForm::kBytes, charset, *compiled, stored, storedStatus,
                        error) == holds);
    if (holds) {
      std::string text = "ab";
      RV_COM6B::EditStatus textStatus;
      Check(compiled->EditTo(number.Text(), text, textStatus) && stored == text &&
            storedStatus == textStatus);
    } else {
      Check(stored == "ab" && error == readError);
    }
  }

  // UTF-8: the same, with the currency byte shown as U+00A5.
  if (Cp932::SameInCp932(value) && Cp932::SameInCp932(picture)) {
    const RV_COM6B::Utf8Edit utf8 = EditUtf8(value, picture, options);
    Check(utf8.ok() && utf8.text == Cp932::ToUtf8(reference->text) && utf8.status == want);
  }
  return 0;
}
