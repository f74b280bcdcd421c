// SPDX-License-Identifier: MIT
// The C interface of rvnumedit.h over the library's C++ interface: texts and
// buffers in, error codes out, and no exception across.

#include "rvnumedit.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstddef>
#include <cstring>
#include <exception>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "CobolOps.h"
#include "CobolPicture.h"
#include "CobolSending.h"
#include "ColdPath.h"
#include "Cp932.h"
#include "Cp932Bytes.h"
#include "Facts.h"
#include "NumEditUtf8.h"
#include "PatternProbe.h"
#include "RV_COM6B.h"
#include "RoutineText.h"

struct rvnumedit_pattern {
  RV_COM6B::NumEditPattern raw;
  std::size_t width;  // raw.Width()
  bool utf8;          // takes and gives UTF-8
  // The pattern in force is ASCII without the yen sign, so that under it a
  // value of such bytes has a result of such bytes too, its own UTF-8 form:
  // the result is made of the pattern's bytes, the value's, and digits,
  // spaces and '*'.
  bool plain;
};

struct rvnumedit_cobol_picture {
  RV_COM6B::Cobol::Picture raw;
  std::size_t width;  // raw.Width()
  bool utf8;          // takes and gives UTF-8
  // As rvnumedit_pattern's: the picture and its currency string are ASCII
  // without the yen sign, and a result is made of its symbols, the currency
  // string, the value's digits, spaces and '*'.
  bool plain;
  // The sending item the values come from, if any, and what they are.
  std::optional<RV_COM6B::Cobol::SendingItem> sending = std::nullopt;
  RV_COM6B::Cobol::ValueForm form = RV_COM6B::Cobol::ValueForm::kNumber;
  RV_COM6B::Cobol::Charset charset = RV_COM6B::Cobol::Charset::kAscii;
};

namespace {

using RV_COM6B::EditStatus;

// Sets `error`, when there is one, to `code` and `message`.
void Fail(rvnumedit_error* error, int code, std::string_view message) {
  // A caller may pass no error struct; the return value is then all it learns, so every path
  // through Fail and Succeed has to accept null.
  if (error == nullptr) return;
  error->code = code;
  // Cut to fit, between characters.
  std::size_t n = std::min(message.size(), std::size_t{RVNUMEDIT_MESSAGE_SIZE - 1});
  // A byte of the form 10xxxxxx at the cut means the cut falls inside a UTF-8 character. Stepping
  // back to that character's lead byte leaves the whole character out: if a two-byte character has
  // its second byte at `n`, `n` drops by one and neither byte is copied.
  while (n > 0 && n < message.size() && (static_cast<unsigned char>(message[n]) & 0xC0) == 0x80) {
    --n;
  }
  std::memcpy(error->message, message.data(), n);
  error->message[n] = '\0';
}

// Clears what an earlier call left in a reused struct. Callers depend on the code, since a return
// of 0 can mean a failure or an empty result.
void Succeed(rvnumedit_error* error) {
  if (error == nullptr) return;
  error->code = RVNUMEDIT_OK;
  error->message[0] = '\0';
}

// Whether `length` is more than any text in memory can have.
bool TooLong(std::size_t length) {
  return length > RVNUMEDIT_MAX_LENGTH && length != RVNUMEDIT_NUL_TERMINATED;
}

// The text at `text` of `length` bytes (RVNUMEDIT_NUL_TERMINATED: up to its
// NUL); false for a null pointer with a length, or a length too long.
bool View(const char* text, std::size_t length, std::string_view& view) {
  if (text == nullptr) {
    view = {};
    return length == 0;
  }
  if (TooLong(length)) return false;
  view =
      length == RVNUMEDIT_NUL_TERMINATED ? std::string_view(text) : std::string_view(text, length);
  return true;
}

// The error for a length of `name` that no text in memory can have.
RV_COLD void LengthTooLong(const char* name, std::size_t length, rvnumedit_error* error) {
  Fail(error, RVNUMEDIT_TOO_LONG,
       std::string(name) + ": a length of " + std::to_string(length) +
           " bytes, more than the library can hold (at most " +
           std::to_string(RVNUMEDIT_MAX_LENGTH) + ")");
}

// The error for a text that View refused.
RV_COLD void NotAText(const char* name, std::size_t length, rvnumedit_error* error) {
  if (TooLong(length)) {
    LengthTooLong(name, length, error);
  } else {
    Fail(error, RVNUMEDIT_NULL_ARGUMENT,
         std::string(name) + ": a null pointer" +
             (length == RVNUMEDIT_NUL_TERMINATED ? "" : " with length " + std::to_string(length)));
  }
}

// View, and the error for a null pointer with a length or a length too long.
bool Text(const char* name, const char* text, std::size_t length, std::string_view& view,
          rvnumedit_error* error) {
  if (View(text, length, view)) return true;
  NotAText(name, length, error);
  return false;
}

// False, with the error set, for a null buffer that is said to have room.
RV_COLD bool NoBuffer(std::size_t capacity, rvnumedit_error* error) {
  Fail(error, RVNUMEDIT_NULL_ARGUMENT,
       "the result's buffer: a null pointer with capacity " + std::to_string(capacity));
  return false;
}
bool Buffer(const char* out, std::size_t capacity, rvnumedit_error* error) {
  return out != nullptr || capacity == 0 || NoBuffer(capacity, error);
}

// Turns a conversion problem into this interface's error code. None is not expected after a failed
// conversion, so it shares the internal error returned after the switch. There is no default
// label, which lets a compiler that checks enum switches point out a new enumerator.
int CodeOf(Cp932::Problem problem) {
  switch (problem) {
    case Cp932::Problem::InvalidUtf8: return RVNUMEDIT_INVALID_UTF8;
    case Cp932::Problem::NoForm: return RVNUMEDIT_NO_CP932_FORM;
    case Cp932::Problem::NoConverter: return RVNUMEDIT_NO_CONVERTER;
    case Cp932::Problem::None: break;
  }
  return RVNUMEDIT_INTERNAL_ERROR;
}

// The routine's bytes of the UTF-8 text `utf8` (`name` in the message), in
// `storage` where they differ from it; false with the error set.
bool RoutineBytes(const char* name, std::string_view utf8, std::string& storage,
                  std::string_view& bytes, rvnumedit_error* error) {
  std::string message;
  Cp932::Problem problem;
  storage.clear();
  // A NUL ends the text: nothing after it is converted, and the NUL itself
  // stays, as the routine reads a text that a NUL ends.
  if (const std::size_t nul = utf8.find('\0'); nul != std::string_view::npos) {
    utf8 = utf8.substr(0, nul + 1);
  }
  if (RV_COM6B::detail::ToRoutine(name, utf8, storage, bytes, message, problem)) return true;
  Fail(error, CodeOf(problem), message);
  return false;
}

unsigned Flags(const EditStatus& status) { return RV_COM6B::StatusFlags(status); }

void SetStatus(unsigned* status, unsigned flags) {
  if (status != nullptr) *status = flags;
}

// Storage of this thread for the texts of one call, kept between calls so
// that editing allocates nothing once it has grown; given back when a
// very long text has made it large.
struct Scratch {
  std::string value, pattern, result, shown;
  void Trim() {
    constexpr std::size_t kKeep = std::size_t{64} * 1024;
    for (std::string* s : {&value, &pattern, &result, &shown}) {
      if (s->capacity() > kKeep) std::string().swap(*s);
    }
  }
};

// One Scratch for each thread, so calls on different threads need no lock. Calls on the same
// thread share it, so nothing in it may be relied on after the call that filled it.
Scratch& ThreadScratch() {
  thread_local Scratch scratch;
  return scratch;
}

// The error for a result of `length` bytes that does not fit; returns the
// length.
RV_COLD std::size_t TooSmall(std::size_t length, std::size_t capacity, rvnumedit_error* error) {
  Fail(error, RVNUMEDIT_BUFFER_TOO_SMALL,
       "the result needs " + std::to_string(length) + " bytes; the buffer holds " +
           std::to_string(capacity));
  return length;
}

// Hands `result` to the caller by the buffer protocol; returns its length.
std::size_t Deliver(std::string_view result, char* out, std::size_t capacity,
                    rvnumedit_error* error) {
  // Nothing is written to `out` unless the whole result fits. For a result of 10 bytes, capacity 9
  // writes nothing and returns 10, capacity 10 writes the 10 bytes with no NUL, and capacity 11
  // adds a NUL at out[10].
  if (result.size() > capacity) return TooSmall(result.size(), capacity, error);
  // An empty result may go to a null `out` of capacity 0.
  if (!result.empty()) std::memcpy(out, result.data(), result.size());
  // The NUL is a courtesy for spare room and is not counted in the length, so a caller with an
  // exactly fitting buffer has to go by the returned length.
  if (result.size() < capacity) out[result.size()] = '\0';
  Succeed(error);
  return result.size();
}

// Delivers the routine's `result` in UTF-8.
std::size_t DeliverUtf8(std::string_view result, Scratch& scratch, char* out, std::size_t capacity,
                        rvnumedit_error* error) {
  // A result of ASCII bytes without 0x5C reads the same in both encodings and skips the
  // conversion. Otherwise the capacity is compared with the length of the converted text, not with
  // the pattern's width.
  if (Cp932::detail::SameInUtf8(result)) return Deliver(result, out, capacity, error);
  // AppendUtf8 adds to the end of its target, so text left from an earlier call on this thread has
  // to go first; clear() keeps the capacity for reuse.
  scratch.shown.clear();
  Cp932::AppendUtf8(result, scratch.shown);
  return Deliver(scratch.shown, out, capacity, error);
}

// Delivers an edit's `result`, in UTF-8 with `utf8`, and sets *status to
// its flags when it fits; gives back the scratch's excess. Returns the
// length, as Deliver does.
std::size_t DeliverEdit(std::string_view result, bool utf8, const EditStatus& edited,
                        Scratch& scratch, char* out, std::size_t capacity, unsigned* status,
                        rvnumedit_error* error) {
  const std::size_t length = utf8 ? DeliverUtf8(result, scratch, out, capacity, error)
                                  : Deliver(result, out, capacity, error);
  if (length <= capacity) SetStatus(status, Flags(edited));
  scratch.Trim();
  return length;
}

// Runs `body`; an exception becomes an error code and `failed` is returned.
template <class Result, class Body>
Result Guarded(rvnumedit_error* error, Result failed, Body body) noexcept {
  // Errors that `body` finds itself are reported through Fail and an ordinary return; the handlers
  // here deal with what is thrown, mostly from allocation. Callers pass 0 or a null pointer as
  // `failed`, the same value their bodies return on an error.
  try {
    return body();
  } catch (const std::bad_alloc&) {
    Fail(error, RVNUMEDIT_OUT_OF_MEMORY, "out of memory");
  } catch (const std::exception& e) {
    Fail(error, RVNUMEDIT_INTERNAL_ERROR, std::string("internal error: ") + e.what());
  } catch (...) {
    Fail(error, RVNUMEDIT_INTERNAL_ERROR, "internal error");
  }
  return failed;
}

// The facts of the first flag of `status` set, in the order of precedence.
const RvNumEditFacts::Status& StatusFact(unsigned status) {
  for (const RvNumEditFacts::Status& fact : RvNumEditFacts::kStatuses) {
    if ((status & fact.flag) != 0) return fact;
  }
  return RvNumEditFacts::kOk;
}

// rvnumedit_edit, or with `utf8` rvnumedit_edit_utf8.
std::size_t EditOnce(bool utf8, const char* value, std::size_t value_length, const char* pattern,
                     std::size_t pattern_length, char* out, std::size_t capacity, unsigned* status,
                     rvnumedit_error* error) noexcept {
  SetStatus(status, 0);
  return Guarded(error, std::size_t{0}, [&]() -> std::size_t {
    std::string_view v, p;
    if (!Text("VALUE", value, value_length, v, error) ||
        !Text("PATTERN", pattern, pattern_length, p, error) || !Buffer(out, capacity, error)) {
      return 0;
    }
    Scratch& scratch = ThreadScratch();
    if (utf8 && (!RoutineBytes("VALUE", v, scratch.value, v, error) ||
                 !RoutineBytes("PATTERN", p, scratch.pattern, p, error))) {
      return 0;
    }
    EditStatus s;
    const std::string result = RV_COM6B::NumEditStr(v, p, s);
    return DeliverEdit(result, utf8, s, scratch, out, capacity, status, error);
  });
}

// rvnumedit_pattern_edit in full: every check, and UTF-8.
[[gnu::noinline, gnu::cold]] std::size_t EditUnderPattern(const rvnumedit_pattern* pattern,
                                                          const char* value,
                                                          std::size_t value_length, char* out,
                                                          std::size_t capacity, unsigned* status,
                                                          rvnumedit_error* error) noexcept {
  SetStatus(status, 0);
  return Guarded(error, std::size_t{0}, [&]() -> std::size_t {
    std::string_view v;
    if (pattern == nullptr) {
      Fail(error, RVNUMEDIT_NULL_ARGUMENT, "PATTERN: a null pointer");
      return 0;
    }
    if (!Text("VALUE", value, value_length, v, error) || !Buffer(out, capacity, error)) return 0;
    if (!pattern->utf8) {
      const std::size_t width = pattern->width;
      if (width > capacity) return TooSmall(width, capacity, error);
      // Only an empty result (a pattern that starts with a NUL) is left.
      Succeed(error);
      if (width < capacity) out[width] = '\0';
      return width;
    }
    Scratch& scratch = ThreadScratch();
    std::string_view bytes;
    if (!RoutineBytes("VALUE", v, scratch.value, bytes, error)) return 0;
    EditStatus s;
    scratch.result.clear();
    pattern->raw.EditTo(bytes, scratch.result, s);
    return DeliverEdit(scratch.result, true, s, scratch, out, capacity, status, error);
  });
}

// The pattern's bytes: `pattern` itself, or with `utf8` its code page 932
// form in `storage`; false with the error set.
bool PatternOf(const char* pattern, std::size_t pattern_length, bool utf8, std::string& storage,
               std::string_view& bytes, rvnumedit_error* error) {
  // `bytes` first receives the caller's text and is then both input and output of the conversion.
  // The caller keeps `storage` alive for as long as it uses `bytes`.
  if (!Text("PATTERN", pattern, pattern_length, bytes, error)) return false;
  return !utf8 || RoutineBytes("PATTERN", bytes, storage, bytes, error);
}

// A compiled pattern of code page 932 bytes, or of UTF-8 when `utf8`.
rvnumedit_pattern* Create(const char* pattern, size_t pattern_length, bool utf8,
                          rvnumedit_error* error) {
  return Guarded(error, static_cast<rvnumedit_pattern*>(nullptr), [&]() -> rvnumedit_pattern* {
    std::string storage;
    std::string_view bytes;
    if (!PatternOf(pattern, pattern_length, utf8, storage, bytes, error)) return nullptr;
    RV_COM6B::NumEditPattern raw(bytes);
    const std::size_t width = raw.Width();
    const bool plain = Cp932::detail::SameInUtf8(bytes.empty() ? RV_COM6B::kDefaultPattern : bytes);
    rvnumedit_pattern* compiled = new rvnumedit_pattern{std::move(raw), width, utf8, plain};
    Succeed(error);
    return compiled;
  });
}

std::size_t Lint(bool utf8, const char* pattern, std::size_t pattern_length, char* out,
                 std::size_t capacity, std::size_t* count, rvnumedit_error* error) noexcept {
  // Reset first, as with the status of an edit, so a failed call or a buffer that is too small
  // leaves a count of 0.
  if (count != nullptr) *count = 0;
  return Guarded(error, std::size_t{0}, [&]() -> std::size_t {
    std::string storage;
    std::string_view bytes;
    if (!PatternOf(pattern, pattern_length, utf8, storage, bytes, error) ||
        !Buffer(out, capacity, error)) {
      return 0;
    }
    const std::vector<RV_COM6B::PatternWarning> warnings = RV_COM6B::LintPattern(bytes);
    std::string text;
    // Each finding becomes one line: the column, a tab, the text and a newline. The warning texts
    // are ASCII, so UTF-8 callers get them through Deliver without conversion.
    for (const RV_COM6B::PatternWarning& warning : warnings) {
      ((text += std::to_string(warning.column)) += '\t') += warning.text;
      text += '\n';
    }
    const std::size_t length = Deliver(text, out, capacity, error);
    // The count is handed over only along with the lines it counts. A call that just asks for the
    // size gets the length and a count of 0.
    if (length <= capacity && count != nullptr) *count = warnings.size();
    return length;
  });
}

// A probe's rows as the probes write them: the value, a tab, its result
// (code page 932, or UTF-8 with `utf8`), a tab, its status word and '\n'.
RV_COLD std::string ProbeTable(const std::vector<RV_COM6B::ProbeRow>& rows, bool utf8) {
  std::string text;
  for (const RV_COM6B::ProbeRow& row : rows) {
    (text += row.value) += '\t';
    if (utf8) {
      Cp932::AppendUtf8(row.result, text);
    } else {
      text += row.result;
    }
    ((text += '\t') += RV_COM6B::StatusWord(row.status)) += '\n';
  }
  return text;
}

std::size_t Probe(bool utf8, const char* pattern, std::size_t pattern_length, char* out,
                  std::size_t capacity, rvnumedit_limits* limits, rvnumedit_error* error) noexcept {
  if (limits != nullptr) *limits = rvnumedit_limits{};
  return Guarded(error, std::size_t{0}, [&]() -> std::size_t {
    std::string storage;
    std::string_view bytes;
    if (!PatternOf(pattern, pattern_length, utf8, storage, bytes, error) ||
        !Buffer(out, capacity, error)) {
      return 0;
    }
    if (limits == nullptr) {
      Fail(error, RVNUMEDIT_NULL_ARGUMENT, "the limits: a null pointer");
      return 0;
    }
    const RV_COM6B::PatternLimits found = RV_COM6B::ProbePattern(bytes);
    const std::size_t length = Deliver(ProbeTable(found.rows, utf8), out, capacity, error);
    *limits = rvnumedit_limits{
        .width = found.width,
        .fits = found.integerDigits ? 1 : 0,
        .integer_digits = found.integerDigits.value_or(0),
        .negative_fits = found.negativeDigits ? 1 : 0,
        .negative_digits = found.negativeDigits.value_or(0),
        .fraction_digits = found.fractionDigits,
        .integer_positions = found.integerPositions ? 1 : 0,
        .floating_sign = found.floatingSign ? 1 : 0,
        .floating_currency = found.floatingCurrency ? 1 : 0,
    };
    return length;
  });
}

// COBOL's editing.

// A text cut at its first NUL, as every text of this interface is.
std::string_view UpToNul(std::string_view text) { return text.substr(0, text.find('\0')); }

// The options of `flags`; false, with the error set, for an unknown flag.
RV_COLD bool CobolOptions(unsigned flags, RV_COM6B::Cobol::Options& options,
                          rvnumedit_error* error) {
  constexpr unsigned kKnown = RVNUMEDIT_COBOL_DECIMAL_COMMA | RVNUMEDIT_COBOL_BLANK_WHEN_ZERO;
  if ((flags & ~kKnown) != 0) {
    Fail(error, RVNUMEDIT_UNKNOWN_FLAG,
         "FLAGS: unknown option flags " + std::to_string(flags & ~kKnown));
    return false;
  }
  options.decimalComma = (flags & RVNUMEDIT_COBOL_DECIMAL_COMMA) != 0;
  options.blankWhenZero = (flags & RVNUMEDIT_COBOL_BLANK_WHEN_ZERO) != 0;
  return true;
}

// The options entry of a call that gives only flags.
rvnumedit_cobol_options FlagsOnly(unsigned flags) {
  return {sizeof(rvnumedit_cobol_options), flags, nullptr, 0, nullptr, 0, nullptr, 0, 0, 0, 0};
}

// The sizes of the entry before it had a dialect, and before it had a
// sending item, which are still taken.
constexpr std::size_t kOptionsBeforeDialect = offsetof(rvnumedit_cobol_options, dialect);
constexpr std::size_t kOptionsBeforeSending = offsetof(rvnumedit_cobol_options, sending);

// Where an interface over this one names the option of CURRENCY SIGN IS in
// a picture's refusal: rvnumedit_cobol_options' field, the Python keyword
// and the SQL argument.
constexpr std::string_view kCurrencyOption = "the currency_sign option";

// `given` as an entry of this library's size, the fields an earlier entry
// lacks 0; false, with the error set, for a size this library does not know.
RV_COLD bool WholeEntry(const rvnumedit_cobol_options& given, rvnumedit_cobol_options& whole,
                        rvnumedit_error* error) {
  if (given.size != sizeof(rvnumedit_cobol_options) && given.size != kOptionsBeforeDialect &&
      given.size != kOptionsBeforeSending) {
    Fail(error, RVNUMEDIT_BAD_OPTION,
         "OPTIONS: a size of " + std::to_string(given.size) + " bytes; this library takes " +
             std::to_string(sizeof(rvnumedit_cobol_options)) +
             " (sizeof(rvnumedit_cobol_options)), " + std::to_string(kOptionsBeforeDialect) +
             " (the entry before its dialect) or " + std::to_string(kOptionsBeforeSending) +
             " (the entry before its sending item)");
    return false;
  }
  whole = FlagsOnly(0);
  std::memcpy(&whole, &given, given.size);
  whole.size = sizeof(rvnumedit_cobol_options);
  return true;
}

// The options of `given` (a whole entry), its texts in code page 932 (from
// UTF-8 with `utf8`); false, with the error set, for options refused.
RV_COLD bool CobolOptions(const rvnumedit_cobol_options& given, bool utf8,
                          RV_COM6B::Cobol::Options& options, rvnumedit_error* error) {
  if (!CobolOptions(given.flags, options, error)) return false;
  std::string_view sign, symbol;
  if (!Text("CURRENCY SIGN", given.currency_sign, given.currency_sign_length, sign, error) ||
      !Text("PICTURE SYMBOL", given.picture_symbol, given.picture_symbol_length, symbol, error)) {
    return false;
  }
  std::string storage;
  if (utf8 && !RoutineBytes("CURRENCY SIGN", UpToNul(sign), storage, sign, error)) return false;
  options.currencySign = UpToNul(sign);
  if (utf8 && !RoutineBytes("PICTURE SYMBOL", UpToNul(symbol), storage, symbol, error)) {
    return false;
  }
  symbol = UpToNul(symbol);
  if (symbol.size() > 1) {
    Fail(error, RVNUMEDIT_BAD_OPTION,
         "PICTURE SYMBOL: " + std::to_string(symbol.size()) +
             " bytes in code page 932: the symbol is one single-byte character");
    return false;
  }
  options.pictureSymbol = symbol.empty() ? '\0' : symbol[0];
  if (given.dialect > RVNUMEDIT_DIALECT_GNUCOBOL_3_1) {
    Fail(error, RVNUMEDIT_BAD_OPTION,
         "DIALECT: " + std::to_string(given.dialect) +
             " is none of RVNUMEDIT_DIALECT_STANDARD (0), RVNUMEDIT_DIALECT_GNUCOBOL_3_1 (1)");
    return false;
  }
  options.dialect = static_cast<RV_COM6B::Cobol::Dialect>(given.dialect);
  if (const std::optional<std::string> refused = RV_COM6B::Cobol::CheckOptions(options)) {
    Fail(error, RVNUMEDIT_BAD_OPTION, *refused);
    return false;
  }
  return true;
}

// The sending item of `given` and what its values are, into `compiled`;
// false, with the error set, for a description or choice refused.
RV_COLD bool SendingOf(const rvnumedit_cobol_options& given, rvnumedit_cobol_picture& compiled,
                       rvnumedit_error* error) {
  std::string_view text;
  if (!Text("SENDING", given.sending, given.sending_length, text, error)) return false;
  text = UpToNul(text);
  if (given.value_form > RVNUMEDIT_VALUE_HEX) {
    Fail(error, RVNUMEDIT_BAD_OPTION,
         "VALUE FORM: " + std::to_string(given.value_form) +
             " is none of RVNUMEDIT_VALUE_NUMBER (0), RVNUMEDIT_VALUE_BYTES (1), "
             "RVNUMEDIT_VALUE_HEX (2)");
    return false;
  }
  if (given.charset > RVNUMEDIT_CHARSET_EBCDIC) {
    Fail(error, RVNUMEDIT_BAD_OPTION,
         "CHARSET: " + std::to_string(given.charset) +
             " is none of RVNUMEDIT_CHARSET_ASCII (0), RVNUMEDIT_CHARSET_EBCDIC (1)");
    return false;
  }
  if (text.empty()) {
    if (given.value_form == RVNUMEDIT_VALUE_NUMBER && given.charset == RVNUMEDIT_CHARSET_ASCII) {
      return true;
    }
    Fail(error, RVNUMEDIT_BAD_OPTION,
         given.value_form != RVNUMEDIT_VALUE_NUMBER
             ? "VALUE FORM: stored bytes are a sending item's: give its description (sending)"
             : "CHARSET: the character set is a sending item's: give its description (sending)");
    return false;
  }
  RV_COM6B::Cobol::SendingProblem problem;
  compiled.sending = RV_COM6B::Cobol::SendingItem::Parse(text, problem);
  if (!compiled.sending) {
    Fail(error, RVNUMEDIT_BAD_OPTION, problem.Message());
    return false;
  }
  compiled.form = static_cast<RV_COM6B::Cobol::ValueForm>(given.value_form);
  compiled.charset = static_cast<RV_COM6B::Cobol::Charset>(given.charset);
  return true;
}

// The compiled picture of `picture`, code page 932 or, with `utf8`, UTF-8.
RV_COLD rvnumedit_cobol_picture* CreateCobol(const char* picture, std::size_t picture_length,
                                             const rvnumedit_cobol_options& given, bool utf8,
                                             rvnumedit_error* error) {
  std::string_view p;
  RV_COM6B::Cobol::Options options;
  rvnumedit_cobol_options whole;
  if (!Text("PICTURE", picture, picture_length, p, error) || !WholeEntry(given, whole, error) ||
      !CobolOptions(whole, utf8, options, error)) {
    return nullptr;
  }
  std::string storage;
  std::string_view bytes = UpToNul(p);
  if (utf8 && !RoutineBytes("PICTURE", bytes, storage, bytes, error)) return nullptr;
  RV_COM6B::Cobol::PictureProblem refused;
  std::optional<RV_COM6B::Cobol::Picture> raw =
      RV_COM6B::Cobol::Picture::Compile(bytes, options, refused);
  if (!raw) {
    if (utf8) refused.column = RV_COM6B::Cobol::detail::CharacterAt(bytes, refused.column);
    refused.NameCurrencyOption(kCurrencyOption);
    Fail(error, RVNUMEDIT_BAD_PICTURE, refused.Message());
    return nullptr;
  }
  const std::size_t width = raw->Width();
  // A result shows the currency string, which need not be in the picture.
  const bool plain = Cp932::detail::SameInUtf8(bytes) && Cp932::detail::SameInUtf8(raw->Currency());
  auto compiled = std::make_unique<rvnumedit_cobol_picture>(
      rvnumedit_cobol_picture{std::move(*raw), width, utf8, plain});
  if (!SendingOf(whole, *compiled, error)) return nullptr;
  Succeed(error);
  return compiled.release();
}

// The edit of `value` read as the picture's sending item has it, or false
// with the message; `out` has the picture's width.
bool SendingEdit(const rvnumedit_cobol_picture& picture, std::string_view value, char* out,
                 EditStatus& status, std::string& message) {
  return RV_COM6B::Cobol::EditSendingTo(value, *picture.sending, picture.form, picture.charset,
                                        picture.raw, out, status, message);
}

// rvnumedit_cobol_picture_edit of a picture with a sending item.
std::size_t EditFromSending(const rvnumedit_cobol_picture* picture, const char* value,
                            std::size_t value_length, char* out, std::size_t capacity,
                            unsigned* status, rvnumedit_error* error) noexcept {
  SetStatus(status, 0);
  return Guarded(error, std::size_t{0}, [&]() -> std::size_t {
    const bool bytes = picture->form == RV_COM6B::Cobol::ValueForm::kBytes;
    if (bytes && value_length == RVNUMEDIT_NUL_TERMINATED) {
      Fail(error, RVNUMEDIT_BAD_OPTION,
           "VALUE: stored bytes (RVNUMEDIT_VALUE_BYTES) are given with their length: a NUL is "
           "a byte among them, not their end");
      return 0;
    }
    std::string_view v;
    if (!Text("VALUE", value, value_length, v, error) || !Buffer(out, capacity, error)) return 0;
    Scratch& scratch = ThreadScratch();
    if (!bytes) {
      v = UpToNul(v);
      if (picture->utf8 && picture->form == RV_COM6B::Cobol::ValueForm::kNumber &&
          !RoutineBytes("VALUE", v, scratch.value, v, error)) {
        return 0;
      }
    }
    EditStatus s;
    std::string message;
    scratch.result.assign(picture->width, ' ');
    if (!SendingEdit(*picture, v, scratch.result.data(), s, message)) {
      Fail(error, RVNUMEDIT_NOT_A_NUMBER, message);
      return 0;
    }
    return DeliverEdit(scratch.result, picture->utf8, s, scratch, out, capacity, status, error);
  });
}

// rvnumedit_cobol_picture_edit in full: every check, and UTF-8.
std::size_t EditUnderCobol(const rvnumedit_cobol_picture* picture, const char* value,
                           std::size_t value_length, char* out, std::size_t capacity,
                           unsigned* status, rvnumedit_error* error) noexcept {
  if (picture != nullptr && picture->sending) {
    return EditFromSending(picture, value, value_length, out, capacity, status, error);
  }
  SetStatus(status, 0);
  return Guarded(error, std::size_t{0}, [&]() -> std::size_t {
    std::string_view v;
    if (picture == nullptr) {
      Fail(error, RVNUMEDIT_NULL_ARGUMENT, "PICTURE: a null pointer");
      return 0;
    }
    if (!Text("VALUE", value, value_length, v, error) || !Buffer(out, capacity, error)) return 0;
    v = UpToNul(v);
    const std::string_view given = v;
    Scratch& scratch = ThreadScratch();
    if (picture->utf8 && !RoutineBytes("VALUE", given, scratch.value, v, error)) return 0;
    EditStatus s;
    scratch.result.clear();
    if (!picture->raw.EditTo(v, scratch.result, s)) {
      Fail(error, RVNUMEDIT_NOT_A_NUMBER, RV_COM6B::Cobol::NotANumberMessage(v));
      return 0;
    }
    return DeliverEdit(scratch.result, picture->utf8, s, scratch, out, capacity, status, error);
  });
}

// rvnumedit_cobol_edit, or with `utf8` rvnumedit_cobol_edit_utf8.
std::size_t CobolOnce(bool utf8, const char* value, std::size_t value_length, const char* picture,
                      std::size_t picture_length, const rvnumedit_cobol_options& options, char* out,
                      std::size_t capacity, unsigned* status, rvnumedit_error* error) noexcept {
  SetStatus(status, 0);
  return Guarded(error, std::size_t{0}, [&]() -> std::size_t {
    std::string_view v;
    if (!Text("VALUE", value, value_length, v, error)) return 0;
    rvnumedit_cobol_picture* compiled = CreateCobol(picture, picture_length, options, utf8, error);
    if (compiled == nullptr) return 0;
    const std::size_t length =
        EditUnderCobol(compiled, value, value_length, out, capacity, status, error);
    delete compiled;
    return length;
  });
}

// ShowInPlace for a result with double-byte characters or half-width kana.
[[gnu::noinline, gnu::cold]] std::size_t ShowInPlaceByCopy(char* out, std::size_t width,
                                                           std::size_t capacity,
                                                           rvnumedit_error* error) noexcept {
  return Guarded(error, std::size_t{0}, [&] {
    Scratch& scratch = ThreadScratch();
    scratch.shown.clear();
    Cp932::AppendUtf8(std::string_view(out, width), scratch.shown);
    return Deliver(scratch.shown, out, capacity, error);
  });
}

// The `width` code page 932 bytes just written at `out`, which has room for
// their UTF-8 form (3 * width bytes), shown in UTF-8 in place.
std::size_t ShowInPlace(char* out, std::size_t width, std::size_t capacity,
                        rvnumedit_error* error) noexcept {
  const std::string_view bytes(out, width);
  if (Cp932::detail::SameInUtf8(bytes)) {
    if (width < capacity) out[width] = '\0';
    Succeed(error);
    return width;
  }
  // ASCII but for the yen sign, as under a currency pattern: each 0x5C
  // widened to U+00A5's two bytes, from the end back.
  if (Cp932::detail::SameInCp932(bytes)) {
    const std::size_t length =
        width + static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\x5C'));
    for (std::size_t from = width, to = length; from > 0;) {
      const char c = out[--from];
      if (c == '\x5C') {
        out[--to] = '\xA5';
        out[--to] = '\xC2';
      } else {
        out[--to] = c;
      }
    }
    if (length < capacity) out[length] = '\0';
    Succeed(error);
    return length;
  }
  return ShowInPlaceByCopy(out, width, capacity, error);
}

// Whether a UTF-8 value can be edited as it stands, straight into `out`:
// ASCII, which is its own code page 932 form, with room in `out` for any
// result of `width` bytes in UTF-8.
bool PlainUtf8(std::string_view value, std::size_t width, std::size_t capacity) {
  return width <= capacity / 3 && Cp932::detail::SameInCp932(value);
}

// Whether a value holds a NUL, which ends it as the single edits read it.
bool HoldsNul(std::string_view v) { return std::memchr(v.data(), '\0', v.size()) != nullptr; }

// The edit of `v` into the width bytes at `out`; false, writing nothing, for
// a value to leave to the single edit (COBOL's editing does not take it, or
// with `kMayHoldNul` it holds a NUL that the single edit cuts it at).
template <bool kMayHoldNul>
[[gnu::always_inline]] inline bool EditStraight(const rvnumedit_pattern& pattern,
                                                std::string_view v, char* out, EditStatus& status,
                                                std::string& /*message*/) {
  // The routine reads a NUL as the single edit does: as the value's end.
  pattern.raw.EditTo(v, out, status);
  return true;
}
template <bool kMayHoldNul>
[[gnu::always_inline]] inline bool EditStraight(const rvnumedit_cobol_picture& picture,
                                                std::string_view v, char* out, EditStatus& status,
                                                std::string& message) {
  if (picture.sending) {
    // Stored bytes are the record as it is, a NUL among them.
    if (kMayHoldNul && picture.form != RV_COM6B::Cobol::ValueForm::kBytes && HoldsNul(v)) {
      return false;
    }
    return SendingEdit(picture, v, out, status, message);
  }
  if (kMayHoldNul && HoldsNul(v)) return false;
  return picture.raw.EditTo(v, out, status);
}

// SameInUtf8 of the value of rvnumedit_pattern_edit, all of it inline: left
// to itself, the compiler calls it out of line there once the unit holds
// the batches too.
[[gnu::flatten]] inline bool ValueSameInUtf8(std::string_view value) {
  return Cp932::detail::SameInUtf8(value);
}

// SameInUtf8 for the batches, out of line: a call a batch, or a value's
// when the batch as a whole is not plain, so that the single edits keep
// their one look inline.
[[gnu::noinline]] bool BatchSameInUtf8(std::string_view text) {
  return Cp932::detail::SameInUtf8(text);
}

// Whether every result of a batch whose values are `all` is bytes that are
// their own UTF-8 form, or raw bytes: a raw pattern, or a plain UTF-8 one
// and values all ASCII without the yen sign (stored bytes, which no result
// shows, whatever they are).
bool PlainResults(const rvnumedit_pattern& pattern, std::string_view all) {
  return !pattern.utf8 || (pattern.plain && BatchSameInUtf8(all));
}
bool PlainResults(const rvnumedit_cobol_picture& picture, std::string_view all) {
  if (picture.sending && picture.form == RV_COM6B::Cobol::ValueForm::kBytes) {
    return !picture.utf8 || picture.plain;
  }
  return !picture.utf8 || (picture.plain && BatchSameInUtf8(all));
}

// The checks of a batch's values before any is edited; false with the
// error set. `all` is every byte of them.
bool BatchBytes(const char* values, std::size_t values_length, std::string_view& all,
                rvnumedit_error* error) {
  if (values_length > RVNUMEDIT_MAX_LENGTH) {
    LengthTooLong("VALUES", values_length, error);
    return false;
  }
  if (values == nullptr && values_length != 0) {
    Fail(error, RVNUMEDIT_NULL_ARGUMENT,
         "VALUES: a null pointer with length " + std::to_string(values_length));
    return false;
  }
  all = std::string_view(values, values_length);
  return true;
}

// A batch's values as the caller lays them out, one after another: each
// ended by a NUL; each a record of the sending item's size; each of its own
// length. Check() refuses a batch that is not `count` such values (false,
// with the error set) and gives every byte of it; Next() gives value i, in
// turn from the first; kMayHoldNul says whether a text value may hold a NUL
// (a record, which is no text, is edited as it is).
class NulEnded {
 public:
  static constexpr bool kMayHoldNul = false;
  NulEnded(const char* values, std::size_t values_length) : next_(values), length_(values_length) {}
  RV_COLD bool Check(std::size_t count, std::string_view& all, rvnumedit_error* error) const {
    if (!BatchBytes(next_, length_, all, error)) return false;
    // Exactly `count` texts, each ended by its NUL, and nothing after the last.
    if (static_cast<std::size_t>(std::count(all.begin(), all.end(), '\0')) != count ||
        (!all.empty() && all.back() != '\0')) {
      Fail(error, RVNUMEDIT_BAD_BATCH,
           "VALUES: " + std::to_string(length_) + " bytes that are not " + std::to_string(count) +
               " texts each ended by a NUL");
      return false;
    }
    return true;
  }
  std::string_view Next(std::size_t /*i*/) {
    const std::string_view value(next_, std::strlen(next_));
    next_ += value.size() + 1;
    return value;
  }

 private:
  const char* next_;
  std::size_t length_;
};

class Records {
 public:
  Records(const char* values, std::size_t values_length, std::size_t size)
      : next_(values), length_(values_length), size_(size) {}
  RV_COLD bool Check(std::size_t count, std::string_view& all, rvnumedit_error* error) const {
    if (!BatchBytes(next_, length_, all, error)) return false;
    if (length_ % size_ != 0 || length_ / size_ != count) {
      Fail(error, RVNUMEDIT_BAD_BATCH,
           "VALUES: " + std::to_string(length_) + " bytes that are not " + std::to_string(count) +
               " records of " + std::to_string(size_) + " bytes, the sending item's");
      return false;
    }
    return true;
  }
  std::string_view Next(std::size_t /*i*/) {
    const std::string_view value(next_, size_);
    next_ += size_;
    return value;
  }

 private:
  const char* next_;
  std::size_t length_, size_;
};

class Sized {
 public:
  static constexpr bool kMayHoldNul = true;
  Sized(const char* values, const std::size_t* lengths) : next_(values), lengths_(lengths) {}
  RV_COLD bool Check(std::size_t count, std::string_view& all, rvnumedit_error* error) const {
    if (lengths_ == nullptr && count != 0) {
      Fail(error, RVNUMEDIT_NULL_ARGUMENT,
           "the lengths: a null pointer for " + std::to_string(count) + " values");
      return false;
    }
    std::size_t total = 0;
    for (std::size_t i = 0; i < count; ++i) {
      const std::size_t length = lengths_[i];
      if (length == RVNUMEDIT_NUL_TERMINATED) {
        Fail(error, RVNUMEDIT_BAD_BATCH,
             "VALUES: value " + std::to_string(i) +
                 " has the length RVNUMEDIT_NUL_TERMINATED; this batch takes each value's "
                 "length in bytes");
        return false;
      }
      if (length > RVNUMEDIT_MAX_LENGTH - total) {
        LengthTooLong("VALUES", length > RVNUMEDIT_MAX_LENGTH ? length : total + length, error);
        return false;
      }
      total += length;
    }
    return BatchBytes(next_, total, all, error);
  }
  std::string_view Next(std::size_t i) {
    const std::string_view value(next_, lengths_[i]);
    next_ += value.size();
    return value;
  }

 private:
  const char* next_;
  const std::size_t* lengths_;
};

// The loop of EditBatch over values it has checked, its arguments its own
// so that no write into `out` can change them.
template <class Compiled, class Values, class EditOne>
std::size_t EditEach(const Compiled& compiled, Values values, std::size_t count, bool asIs,
                     char* out, std::size_t capacity, unsigned char* statuses, std::size_t* done,
                     rvnumedit_error* error, EditOne edit) {
  const std::size_t width = compiled.width;
  std::string message;
  std::size_t written = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const std::string_view v = values.Next(i);
    const std::size_t room = capacity - written;
    // The common case in the loop itself.
    if (width < room && (asIs || (compiled.plain && BatchSameInUtf8(v)))) {
      EditStatus s;
      bool edited = false;
      if constexpr (std::is_same_v<Values, Records>) {
        edited = SendingEdit(compiled, v, out + written, s, message);  // a record, as it is
      } else {
        edited = EditStraight<Values::kMayHoldNul>(compiled, v, out + written, s, message);
      }
      if (edited) {
        out[written + width] = '\0';
        written += width + 1;
        if (statuses != nullptr) statuses[i] = static_cast<unsigned char>(Flags(s));
        continue;
      }
    }
    unsigned status = 0;
    const std::size_t result =
        edit(&compiled, v.data(), v.size(), out + written, room, &status, error);
    const int code = error->code;
    if (code == RVNUMEDIT_BUFFER_TOO_SMALL || (code == RVNUMEDIT_OK && result >= room)) {
      *done = i;
      Fail(error, RVNUMEDIT_BUFFER_TOO_SMALL,
           "the result of value " + std::to_string(i) + " needs " + std::to_string(result + 1) +
               " bytes with its NUL; the buffer has " + std::to_string(room) + " left");
      return written;
    }
    if (code != RVNUMEDIT_OK) {
      *done = i;
      return written;
    }
    written += result + 1;  // the edit wrote the NUL: result < room
    if (statuses != nullptr) statuses[i] = static_cast<unsigned char>(status);
  }
  *done = count;
  Succeed(error);
  return written;
}

// Every batch of the interface: `count` values laid out as `values` says,
// under `compiled` (`name` in the message when it is null), their results
// into `out` each ended by a NUL, by the rules of
// rvnumedit_pattern_edit_many. A value whose result is raw bytes, or its
// own UTF-8 form, with room for it and its NUL, is edited in the loop
// itself; any other by `edit`, the interface's single edit, which gives
// every error.
template <class Compiled, class Values, class EditOne>
std::size_t EditBatch(const char* name, const Compiled* compiled, Values values, std::size_t count,
                      char* out, std::size_t capacity, unsigned char* statuses, std::size_t* done,
                      rvnumedit_error* error, EditOne edit) noexcept {
  rvnumedit_error unwanted;  // each edit's error is needed here
  if (error == nullptr) error = &unwanted;
  if (done == nullptr) {
    Fail(error, RVNUMEDIT_NULL_ARGUMENT, "the count done: a null pointer");
    return 0;
  }
  *done = 0;
  return Guarded(error, std::size_t{0}, [&]() -> std::size_t {
    if (compiled == nullptr) {
      Fail(error, RVNUMEDIT_NULL_ARGUMENT, std::string(name) + ": a null pointer");
      return 0;
    }
    std::string_view all;
    if (!Buffer(out, capacity, error) || !values.Check(count, all, error)) return 0;
    return EditEach(*compiled, values, count, PlainResults(*compiled, all), out, capacity, statuses,
                    done, error, edit);
  });
}

// rvnumedit_cobol_lint, or with `utf8` rvnumedit_cobol_lint_utf8.
std::size_t CobolLint(bool utf8, const char* picture, std::size_t picture_length,
                      const rvnumedit_cobol_options& given, char* out, std::size_t capacity,
                      std::size_t* count, rvnumedit_error* error) noexcept {
  if (count != nullptr) *count = 0;
  return Guarded(error, std::size_t{0}, [&]() -> std::size_t {
    std::string_view p;
    RV_COM6B::Cobol::Options options;
    rvnumedit_cobol_options whole;
    if (!Text("PICTURE", picture, picture_length, p, error) || !WholeEntry(given, whole, error) ||
        !CobolOptions(whole, utf8, options, error) || !Buffer(out, capacity, error)) {
      return 0;
    }
    std::string storage;
    std::string_view bytes = UpToNul(p);
    if (utf8 && !RoutineBytes("PICTURE", bytes, storage, bytes, error)) return 0;
    std::optional<RV_COM6B::Cobol::PictureProblem> problem =
        RV_COM6B::Cobol::CheckPicture(bytes, options);
    if (problem) problem->NameCurrencyOption(kCurrencyOption);
    std::string text;
    if (problem) {
      const std::size_t column =
          utf8 ? RV_COM6B::Cobol::detail::CharacterAt(bytes, problem->column) : problem->column;
      ((text += std::to_string(column)) += '\t') += problem->rule;
      text += '\n';
    }
    const std::size_t length = Deliver(text, out, capacity, error);
    if (length <= capacity && count != nullptr) *count = problem ? 1 : 0;
    return length;
  });
}

// rvnumedit_cobol_probe, or with `utf8` rvnumedit_cobol_probe_utf8.
std::size_t CobolProbe(bool utf8, const char* picture, std::size_t picture_length,
                       const rvnumedit_cobol_options& given, char* out, std::size_t capacity,
                       rvnumedit_cobol_limits* limits, rvnumedit_error* error) noexcept {
  if (limits != nullptr) *limits = rvnumedit_cobol_limits{};
  return Guarded(error, std::size_t{0}, [&]() -> std::size_t {
    if (!Buffer(out, capacity, error)) return 0;
    if (limits == nullptr) {
      Fail(error, RVNUMEDIT_NULL_ARGUMENT, "the limits: a null pointer");
      return 0;
    }
    rvnumedit_cobol_picture* compiled = CreateCobol(picture, picture_length, given, utf8, error);
    if (compiled == nullptr) return 0;
    const std::unique_ptr<rvnumedit_cobol_picture> owned(compiled);
    const RV_COM6B::Cobol::PictureLimits found = RV_COM6B::Cobol::ProbePicture(compiled->raw);
    const std::size_t length = Deliver(ProbeTable(found.rows, utf8), out, capacity, error);
    *limits = rvnumedit_cobol_limits{.width = found.width,
                                     .integer_digits = found.integerDigits,
                                     .fraction_digits = found.fractionDigits,
                                     .scaling = found.scaling};
    return length;
  });
}

}  // namespace

extern "C" {

const char* rvnumedit_version(void) { return NUMEDIT_VERSION; }

const char* rvnumedit_strerror(int code) {
  for (const RvNumEditFacts::Error& fact : RvNumEditFacts::kErrors) {
    if (fact.code == code) return fact.text;
  }
  return "unknown error code";
}

const char* rvnumedit_status_word(unsigned status) { return StatusFact(status).word; }

const char* rvnumedit_status_text(unsigned status, int japanese) {
  const RvNumEditFacts::Status& fact = StatusFact(status);
  return japanese != 0 ? fact.ja : fact.en;
}

const char* rvnumedit_facts_json(void) {
  // The facts as the table has them, and the longest length, which is this
  // build's own (SIZE_MAX / 2), put first among the limits once.
  static constexpr std::string_view kLimits = "\"limits\":{";
  static const std::array<char, sizeof RvNumEditFacts::kJson + 48> json = [] {
    std::array<char, sizeof RvNumEditFacts::kJson + 48> text{};
    const std::string_view facts = RvNumEditFacts::kJson;
    const std::size_t at = facts.find(kLimits) + kLimits.size();
    char number[32];
    const auto [end, ec] = std::to_chars(number, number + sizeof number, RVNUMEDIT_MAX_LENGTH);
    char* out = std::copy_n(facts.data(), at, text.data());
    out = std::copy(std::string_view("\"MAX_LENGTH\":").begin(),
                    std::string_view("\"MAX_LENGTH\":").end(), out);
    out = std::copy(number, end, out);
    *out++ = ',';
    std::copy(facts.begin() + static_cast<std::ptrdiff_t>(at), facts.end(), out);
    return text;
  }();
  return json.data();
}

size_t rvnumedit_edit(const char* value, size_t value_length, const char* pattern,
                      size_t pattern_length, char* out, size_t capacity, unsigned* status,
                      rvnumedit_error* error) {
  return EditOnce(false, value, value_length, pattern, pattern_length, out, capacity, status,
                  error);
}

size_t rvnumedit_edit_utf8(const char* value, size_t value_length, const char* pattern,
                           size_t pattern_length, char* out, size_t capacity, unsigned* status,
                           rvnumedit_error* error) {
  return EditOnce(true, value, value_length, pattern, pattern_length, out, capacity, status, error);
}

rvnumedit_pattern* rvnumedit_pattern_create(const char* pattern, size_t pattern_length,
                                            rvnumedit_error* error) {
  return Create(pattern, pattern_length, false, error);
}

rvnumedit_pattern* rvnumedit_pattern_create_utf8(const char* pattern, size_t pattern_length,
                                                 rvnumedit_error* error) {
  return Create(pattern, pattern_length, true, error);
}

// Deleting a null pointer does nothing, so the result of a failed creation may be passed here.
void rvnumedit_pattern_free(rvnumedit_pattern* pattern) { delete pattern; }

size_t rvnumedit_pattern_width(const rvnumedit_pattern* pattern) {
  // 0 stands for a null handle, but also for a pattern that starts with a NUL. For a UTF-8 pattern
  // this is the width in code page 932 bytes, and a buffer of that size can be too small for the
  // converted result.
  return pattern == nullptr ? 0 : pattern->width;
}

size_t rvnumedit_pattern_edit(const rvnumedit_pattern* pattern, const char* value,
                              size_t value_length, char* out, size_t capacity, unsigned* status,
                              rvnumedit_error* error) {
  // The common cases first, with nothing to report, edited in place in
  // `out`: a raw pattern, whose results all have its width; a UTF-8 one and
  // a value in ASCII, the result then shown in UTF-8 where it needs it.
  std::string_view v;
  if (pattern != nullptr && View(value, value_length, v) && out != nullptr) {
    const std::size_t width = pattern->width;
    // A result with no byte to show otherwise in UTF-8, or with room for it.
    const bool asIs = !pattern->utf8 || (pattern->plain && ValueSameInUtf8(v));
    if (asIs ? width <= capacity : pattern->utf8 && PlainUtf8(v, width, capacity)) {
      // EditTo reads all of a value that overlaps `out` before it writes;
      // the NUL, which may fall on the value, comes after.
      EditStatus s;
      if (status != nullptr) {
        pattern->raw.EditTo(v, out, s);
      } else {
        pattern->raw.EditTo(v, out);
      }
      std::size_t length = width;
      if (asIs) {
        if (width < capacity) out[width] = '\0';
        Succeed(error);
      } else {
        length = ShowInPlace(out, width, capacity, error);
        if (error != nullptr && error->code != RVNUMEDIT_OK) s = EditStatus{};
      }
      if (status != nullptr) *status = Flags(s);
      return length;
    }
  }
  return EditUnderPattern(pattern, value, value_length, out, capacity, status, error);
}

size_t rvnumedit_pattern_edit_many(const rvnumedit_pattern* pattern, const char* values,
                                   size_t values_length, size_t count, char* out, size_t capacity,
                                   unsigned char* statuses, size_t* done, rvnumedit_error* error) {
  return EditBatch("PATTERN", pattern, NulEnded(values, values_length), count, out, capacity,
                   statuses, done, error, rvnumedit_pattern_edit);
}

size_t rvnumedit_pattern_edit_many_n(const rvnumedit_pattern* pattern, const char* values,
                                     const size_t* lengths, size_t count, char* out,
                                     size_t capacity, unsigned char* statuses, size_t* done,
                                     rvnumedit_error* error) {
  return EditBatch("PATTERN", pattern, Sized(values, lengths), count, out, capacity, statuses, done,
                   error, rvnumedit_pattern_edit);
}

size_t rvnumedit_cobol_edit(const char* value, size_t value_length, const char* picture,
                            size_t picture_length, unsigned flags, char* out, size_t capacity,
                            unsigned* status, rvnumedit_error* error) {
  return CobolOnce(false, value, value_length, picture, picture_length, FlagsOnly(flags), out,
                   capacity, status, error);
}

size_t rvnumedit_cobol_edit_utf8(const char* value, size_t value_length, const char* picture,
                                 size_t picture_length, unsigned flags, char* out, size_t capacity,
                                 unsigned* status, rvnumedit_error* error) {
  return CobolOnce(true, value, value_length, picture, picture_length, FlagsOnly(flags), out,
                   capacity, status, error);
}

size_t rvnumedit_cobol_edit_with(const char* value, size_t value_length, const char* picture,
                                 size_t picture_length, const rvnumedit_cobol_options* options,
                                 char* out, size_t capacity, unsigned* status,
                                 rvnumedit_error* error) {
  return CobolOnce(false, value, value_length, picture, picture_length,
                   options != nullptr ? *options : FlagsOnly(0), out, capacity, status, error);
}

size_t rvnumedit_cobol_edit_with_utf8(const char* value, size_t value_length, const char* picture,
                                      size_t picture_length, const rvnumedit_cobol_options* options,
                                      char* out, size_t capacity, unsigned* status,
                                      rvnumedit_error* error) {
  return CobolOnce(true, value, value_length, picture, picture_length,
                   options != nullptr ? *options : FlagsOnly(0), out, capacity, status, error);
}

rvnumedit_cobol_picture* rvnumedit_cobol_picture_create(const char* picture, size_t picture_length,
                                                        unsigned flags, rvnumedit_error* error) {
  return Guarded(error, static_cast<rvnumedit_cobol_picture*>(nullptr), [&] {
    return CreateCobol(picture, picture_length, FlagsOnly(flags), false, error);
  });
}

rvnumedit_cobol_picture* rvnumedit_cobol_picture_create_utf8(const char* picture,
                                                             size_t picture_length, unsigned flags,
                                                             rvnumedit_error* error) {
  return Guarded(error, static_cast<rvnumedit_cobol_picture*>(nullptr), [&] {
    return CreateCobol(picture, picture_length, FlagsOnly(flags), true, error);
  });
}

rvnumedit_cobol_picture* rvnumedit_cobol_picture_create_with(const char* picture,
                                                             size_t picture_length,
                                                             const rvnumedit_cobol_options* options,
                                                             rvnumedit_error* error) {
  return Guarded(error, static_cast<rvnumedit_cobol_picture*>(nullptr), [&] {
    return CreateCobol(picture, picture_length, options != nullptr ? *options : FlagsOnly(0), false,
                       error);
  });
}

rvnumedit_cobol_picture* rvnumedit_cobol_picture_create_with_utf8(
    const char* picture, size_t picture_length, const rvnumedit_cobol_options* options,
    rvnumedit_error* error) {
  return Guarded(error, static_cast<rvnumedit_cobol_picture*>(nullptr), [&] {
    return CreateCobol(picture, picture_length, options != nullptr ? *options : FlagsOnly(0), true,
                       error);
  });
}

void rvnumedit_cobol_picture_free(rvnumedit_cobol_picture* picture) { delete picture; }

size_t rvnumedit_cobol_picture_width(const rvnumedit_cobol_picture* picture) {
  return picture == nullptr ? 0 : picture->width;
}

size_t rvnumedit_cobol_picture_edit(const rvnumedit_cobol_picture* picture, const char* value,
                                    size_t value_length, char* out, size_t capacity,
                                    unsigned* status, rvnumedit_error* error) {
  if (picture != nullptr && picture->sending) {
    return EditFromSending(picture, value, value_length, out, capacity, status, error);
  }
  // The common case first: a raw picture and a value with no NUL, edited in
  // place in `out`; a value that is not a number writes nothing there.
  std::string_view v;
  if (picture != nullptr && !picture->utf8 && View(value, value_length, v) && out != nullptr &&
      picture->width <= capacity && v.find('\0') == std::string_view::npos) {
    const std::size_t width = picture->width;
    EditStatus s;
    if (picture->raw.EditTo(v, out, s)) {
      if (width < capacity) out[width] = '\0';
      Succeed(error);
      SetStatus(status, Flags(s));
      return width;
    }
  }
  // A UTF-8 picture and a value in ASCII, as above.
  if (picture != nullptr && picture->utf8 && View(value, value_length, v) && out != nullptr &&
      PlainUtf8(v, picture->width, capacity)) {
    EditStatus s;
    if (picture->raw.EditTo(v, out, s)) {
      const std::size_t length = ShowInPlace(out, picture->width, capacity, error);
      SetStatus(status, error == nullptr || error->code == RVNUMEDIT_OK ? Flags(s) : 0u);
      return length;
    }
  }
  return EditUnderCobol(picture, value, value_length, out, capacity, status, error);
}

size_t rvnumedit_cobol_picture_edit_many(const rvnumedit_cobol_picture* picture, const char* values,
                                         size_t values_length, size_t count, char* out,
                                         size_t capacity, unsigned char* statuses, size_t* done,
                                         rvnumedit_error* error) {
  if (picture != nullptr && picture->sending &&
      picture->form == RV_COM6B::Cobol::ValueForm::kBytes) {
    return EditBatch("PICTURE", picture, Records(values, values_length, picture->sending->Size()),
                     count, out, capacity, statuses, done, error, rvnumedit_cobol_picture_edit);
  }
  return EditBatch("PICTURE", picture, NulEnded(values, values_length), count, out, capacity,
                   statuses, done, error, rvnumedit_cobol_picture_edit);
}

size_t rvnumedit_cobol_picture_edit_many_n(const rvnumedit_cobol_picture* picture,
                                           const char* values, const size_t* lengths, size_t count,
                                           char* out, size_t capacity, unsigned char* statuses,
                                           size_t* done, rvnumedit_error* error) {
  return EditBatch("PICTURE", picture, Sized(values, lengths), count, out, capacity, statuses, done,
                   error, rvnumedit_cobol_picture_edit);
}

size_t rvnumedit_cobol_lint(const char* picture, size_t picture_length, unsigned flags, char* out,
                            size_t capacity, size_t* count, rvnumedit_error* error) {
  return CobolLint(false, picture, picture_length, FlagsOnly(flags), out, capacity, count, error);
}

size_t rvnumedit_cobol_lint_utf8(const char* picture, size_t picture_length, unsigned flags,
                                 char* out, size_t capacity, size_t* count,
                                 rvnumedit_error* error) {
  return CobolLint(true, picture, picture_length, FlagsOnly(flags), out, capacity, count, error);
}

size_t rvnumedit_cobol_lint_with(const char* picture, size_t picture_length,
                                 const rvnumedit_cobol_options* options, char* out, size_t capacity,
                                 size_t* count, rvnumedit_error* error) {
  return CobolLint(false, picture, picture_length, options != nullptr ? *options : FlagsOnly(0),
                   out, capacity, count, error);
}

size_t rvnumedit_cobol_lint_with_utf8(const char* picture, size_t picture_length,
                                      const rvnumedit_cobol_options* options, char* out,
                                      size_t capacity, size_t* count, rvnumedit_error* error) {
  return CobolLint(true, picture, picture_length, options != nullptr ? *options : FlagsOnly(0), out,
                   capacity, count, error);
}

size_t rvnumedit_cobol_probe(const char* picture, size_t picture_length, unsigned flags, char* out,
                             size_t capacity, rvnumedit_cobol_limits* limits,
                             rvnumedit_error* error) {
  return CobolProbe(false, picture, picture_length, FlagsOnly(flags), out, capacity, limits, error);
}

size_t rvnumedit_cobol_probe_utf8(const char* picture, size_t picture_length, unsigned flags,
                                  char* out, size_t capacity, rvnumedit_cobol_limits* limits,
                                  rvnumedit_error* error) {
  return CobolProbe(true, picture, picture_length, FlagsOnly(flags), out, capacity, limits, error);
}

size_t rvnumedit_cobol_probe_with(const char* picture, size_t picture_length,
                                  const rvnumedit_cobol_options* options, char* out,
                                  size_t capacity, rvnumedit_cobol_limits* limits,
                                  rvnumedit_error* error) {
  return CobolProbe(false, picture, picture_length, options != nullptr ? *options : FlagsOnly(0),
                    out, capacity, limits, error);
}

size_t rvnumedit_cobol_probe_with_utf8(const char* picture, size_t picture_length,
                                       const rvnumedit_cobol_options* options, char* out,
                                       size_t capacity, rvnumedit_cobol_limits* limits,
                                       rvnumedit_error* error) {
  return CobolProbe(true, picture, picture_length, options != nullptr ? *options : FlagsOnly(0),
                    out, capacity, limits, error);
}

int rvnumedit_is_plain_number(const char* value, size_t value_length, rvnumedit_error* error) {
  return Guarded(error, 0, [&]() -> int {
    std::string_view v;
    // A 0 from this function means either "not a plain number" or an error, and `error` tells them
    // apart. A NUL inside a text of explicit length counts as a character: "12" followed by a NUL,
    // with length 3, is not a plain number.
    if (!Text("VALUE", value, value_length, v, error)) return 0;
    Succeed(error);
    return RV_COM6B::IsPlainNumber(v) ? 1 : 0;
  });
}

int rvnumedit_is_plain_number_utf8(const char* value, size_t value_length, rvnumedit_error* error) {
  return Guarded(error, 0, [&]() -> int {
    std::string_view v;
    if (!Text("VALUE", value, value_length, v, error)) return 0;
    // Invalid UTF-8 and a missing converter are errors, as in the edit; a
    // character with no code page 932 form only makes it no plain number.
    std::string storage, message;
    std::string_view bytes;
    Cp932::Problem problem = Cp932::Problem::None;
    if (!RV_COM6B::detail::ToRoutine("VALUE", v, storage, bytes, message, problem)) {
      if (problem != Cp932::Problem::NoForm) {
        Fail(error, CodeOf(problem), message);
        return 0;
      }
      // A character without a code page 932 form cannot be part of a number, so the question has
      // an answer, 0, and `error` reports success.
      Succeed(error);
      return 0;
    }
    Succeed(error);
    return RV_COM6B::IsPlainNumber(bytes) ? 1 : 0;
  });
}

size_t rvnumedit_lint(const char* pattern, size_t pattern_length, char* out, size_t capacity,
                      size_t* count, rvnumedit_error* error) {
  return Lint(false, pattern, pattern_length, out, capacity, count, error);
}

size_t rvnumedit_lint_utf8(const char* pattern, size_t pattern_length, char* out, size_t capacity,
                           size_t* count, rvnumedit_error* error) {
  return Lint(true, pattern, pattern_length, out, capacity, count, error);
}

size_t rvnumedit_probe(const char* pattern, size_t pattern_length, char* out, size_t capacity,
                       rvnumedit_limits* limits, rvnumedit_error* error) {
  return Probe(false, pattern, pattern_length, out, capacity, limits, error);
}

size_t rvnumedit_probe_utf8(const char* pattern, size_t pattern_length, char* out, size_t capacity,
                            rvnumedit_limits* limits, rvnumedit_error* error) {
  return Probe(true, pattern, pattern_length, out, capacity, limits, error);
}

}  // extern "C"
