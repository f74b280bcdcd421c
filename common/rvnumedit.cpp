// SPDX-License-Identifier: MIT
// The C interface of rvnumedit.h over the library's C++ interface: texts and
// buffers in, error codes out, and no exception across.

#include "rvnumedit.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <new>
#include <string>
#include <string_view>
#include <utility>

#include "Cp932.h"
#include "Cp932Bytes.h"
#include "NumEditUtf8.h"
#include "RV_COM6B.h"
#include "RoutineText.h"

struct rvnumedit_pattern {
  RV_COM6B::NumEditPattern raw;
  std::size_t width;  // raw.Width()
  bool utf8;          // takes and gives UTF-8
};

namespace {

using RV_COM6B::EditStatus;

// Sets `error`, when there is one, to `code` and `message`.
void Fail(rvnumedit_error* error, int code, std::string_view message) {
  if (error == nullptr) return;
  error->code = code;
  // Cut to fit, between characters.
  std::size_t n = std::min(message.size(), std::size_t{RVNUMEDIT_MESSAGE_SIZE - 1});
  while (n > 0 && n < message.size() && (static_cast<unsigned char>(message[n]) & 0xC0) == 0x80) {
    --n;
  }
  std::memcpy(error->message, message.data(), n);
  error->message[n] = '\0';
}

void Succeed(rvnumedit_error* error) {
  if (error == nullptr) return;
  error->code = RVNUMEDIT_OK;
  error->message[0] = '\0';
}

// The text at `text` of `length` bytes (RVNUMEDIT_NUL_TERMINATED: up to its
// NUL); false for a null pointer with a length.
bool View(const char* text, std::size_t length, std::string_view& view) {
  if (text == nullptr) {
    view = {};
    return length == 0;
  }
  view =
      length == RVNUMEDIT_NUL_TERMINATED ? std::string_view(text) : std::string_view(text, length);
  return true;
}

// The error for a null text `name` given with `length`.
void NullText(const char* name, std::size_t length, rvnumedit_error* error) {
  Fail(error, RVNUMEDIT_NULL_ARGUMENT,
       std::string(name) + ": a null pointer" +
           (length == RVNUMEDIT_NUL_TERMINATED ? "" : " with length " + std::to_string(length)));
}

// View, and the error for a null pointer with a length.
bool Text(const char* name, const char* text, std::size_t length, std::string_view& view,
          rvnumedit_error* error) {
  if (View(text, length, view)) return true;
  NullText(name, length, error);
  return false;
}

// False, with the error set, for a null buffer that is said to have room.
bool Buffer(const char* out, std::size_t capacity, rvnumedit_error* error) {
  if (out != nullptr || capacity == 0) return true;
  Fail(error, RVNUMEDIT_NULL_ARGUMENT,
       "the result's buffer: a null pointer with capacity " + std::to_string(capacity));
  return false;
}

int CodeOf(Cp932::Problem problem) {
  switch (problem) {
    case Cp932::Problem::InvalidUtf8: return RVNUMEDIT_INVALID_UTF8;
    case Cp932::Problem::NoForm: return RVNUMEDIT_NO_CP932_FORM;
    case Cp932::Problem::NoConverter: return RVNUMEDIT_NO_CONVERTER;
    case Cp932::Problem::None: break;
  }
  return RVNUMEDIT_INTERNAL_ERROR;
}

unsigned Flags(const EditStatus& status) {
  return (status.overflow ? RVNUMEDIT_OVERFLOW : 0u) |
         (status.noSignRoom ? RVNUMEDIT_NO_SIGN_ROOM : 0u) |
         (status.truncated ? RVNUMEDIT_TRUNCATED : 0u);
}

// Storage of this thread for the texts of one call, kept between calls so
// that editing allocates nothing once it has grown; given back when a
// very long text has made it large.
struct Scratch {
  std::string value, pattern, result, shown;
  void Trim() {
    constexpr std::size_t kKeep = 64 * 1024;
    for (std::string* s : {&value, &pattern, &result, &shown}) {
      if (s->capacity() > kKeep) std::string().swap(*s);
    }
  }
};

Scratch& ThreadScratch() {
  thread_local Scratch scratch;
  return scratch;
}

// The error for a result of `length` bytes that does not fit; returns the
// length.
std::size_t TooSmall(std::size_t length, std::size_t capacity, rvnumedit_error* error) {
  Fail(error, RVNUMEDIT_BUFFER_TOO_SMALL,
       "the result needs " + std::to_string(length) + " bytes; the buffer holds " +
           std::to_string(capacity));
  return length;
}

// Hands `result` to the caller by the buffer protocol; returns its length.
std::size_t Deliver(std::string_view result, char* out, std::size_t capacity,
                    rvnumedit_error* error) {
  if (result.size() > capacity) return TooSmall(result.size(), capacity, error);
  std::memcpy(out, result.data(), result.size());
  if (result.size() < capacity) out[result.size()] = '\0';
  Succeed(error);
  return result.size();
}

// Delivers the routine's `result` in UTF-8.
std::size_t DeliverUtf8(std::string_view result, Scratch& scratch, char* out, std::size_t capacity,
                        rvnumedit_error* error) {
  if (Cp932::detail::SameInUtf8(result)) return Deliver(result, out, capacity, error);
  scratch.shown.clear();
  Cp932::AppendUtf8(result, scratch.shown);
  return Deliver(scratch.shown, out, capacity, error);
}

// Runs `body`; an exception becomes an error code and `failed` is returned.
template <class Result, class Body>
Result Guarded(rvnumedit_error* error, Result failed, Body body) noexcept {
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

void SetStatus(unsigned* status, unsigned flags) {
  if (status != nullptr) *status = flags;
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
    if (utf8) {
      std::string message;
      Cp932::Problem problem;
      scratch.value.clear();
      scratch.pattern.clear();
      if (!RV_COM6B::detail::ToRoutine("VALUE", v, scratch.value, v, message, problem) ||
          !RV_COM6B::detail::ToRoutine("PATTERN", p, scratch.pattern, p, message, problem)) {
        Fail(error, CodeOf(problem), message);
        return 0;
      }
    }
    EditStatus s;
    const std::string result = RV_COM6B::NumEditStr(v, p, s);
    const std::size_t length = utf8 ? DeliverUtf8(result, scratch, out, capacity, error)
                                    : Deliver(result, out, capacity, error);
    if (length <= capacity) SetStatus(status, Flags(s));
    scratch.Trim();
    return length;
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
    std::string message;
    Cp932::Problem problem;
    std::string_view bytes;
    scratch.value.clear();
    if (!RV_COM6B::detail::ToRoutine("VALUE", v, scratch.value, bytes, message, problem)) {
      Fail(error, CodeOf(problem), message);
      return 0;
    }
    EditStatus s;
    scratch.result.clear();
    pattern->raw.EditTo(bytes, scratch.result, s);
    const std::size_t length = DeliverUtf8(scratch.result, scratch, out, capacity, error);
    if (length <= capacity) SetStatus(status, Flags(s));
    scratch.Trim();
    return length;
  });
}

// A compiled pattern of code page 932 bytes, or of UTF-8 when `utf8`.
rvnumedit_pattern* Create(const char* pattern, size_t pattern_length, bool utf8,
                          rvnumedit_error* error) {
  return Guarded(error, static_cast<rvnumedit_pattern*>(nullptr), [&]() -> rvnumedit_pattern* {
    std::string_view p;
    if (!Text("PATTERN", pattern, pattern_length, p, error)) return nullptr;
    std::string storage, message;
    std::string_view bytes = p;
    Cp932::Problem problem;
    if (utf8 && !RV_COM6B::detail::ToRoutine("PATTERN", p, storage, bytes, message, problem)) {
      Fail(error, CodeOf(problem), message);
      return nullptr;
    }
    RV_COM6B::NumEditPattern raw(bytes);
    const std::size_t width = raw.Width();
    rvnumedit_pattern* compiled = new rvnumedit_pattern{std::move(raw), width, utf8};
    Succeed(error);
    return compiled;
  });
}

}  // namespace

extern "C" {

const char* rvnumedit_version(void) { return NUMEDIT_VERSION; }

const char* rvnumedit_strerror(int code) {
  switch (code) {
    case RVNUMEDIT_OK: return "no error";
    case RVNUMEDIT_BUFFER_TOO_SMALL: return "the buffer is too small for the result";
    case RVNUMEDIT_NULL_ARGUMENT: return "a null pointer where a text, buffer or pattern must be";
    case RVNUMEDIT_INVALID_UTF8: return "invalid UTF-8";
    case RVNUMEDIT_NO_CP932_FORM: return "a character with no code page 932 form";
    case RVNUMEDIT_NO_CONVERTER: return "no code page 932 converter";
    case RVNUMEDIT_OUT_OF_MEMORY: return "out of memory";
    case RVNUMEDIT_INTERNAL_ERROR: return "internal error";
  }
  return "unknown error code";
}

const char* rvnumedit_status_word(unsigned status) {
  const EditStatus s{.overflow = (status & RVNUMEDIT_OVERFLOW) != 0,
                     .noSignRoom = (status & RVNUMEDIT_NO_SIGN_ROOM) != 0,
                     .truncated = (status & RVNUMEDIT_TRUNCATED) != 0};
  return RV_COM6B::StatusWord(s).data();  // the words are literals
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

void rvnumedit_pattern_free(rvnumedit_pattern* pattern) { delete pattern; }

size_t rvnumedit_pattern_width(const rvnumedit_pattern* pattern) {
  return pattern == nullptr ? 0 : pattern->width;
}

size_t rvnumedit_pattern_edit(const rvnumedit_pattern* pattern, const char* value,
                              size_t value_length, char* out, size_t capacity, unsigned* status,
                              rvnumedit_error* error) {
  // The common case first, with nothing to report: a raw pattern, whose
  // results all have its width, edited in place in `out`.
  std::string_view v;
  if (pattern != nullptr && !pattern->utf8 && View(value, value_length, v) && out != nullptr) {
    const std::size_t width = pattern->width;
    if (width <= capacity) {
      if (width < capacity) out[width] = '\0';  // the edit writes only before it
      Succeed(error);
      if (status != nullptr) {
        EditStatus s;
        pattern->raw.EditTo(v, out, s);
        *status = Flags(s);
      } else {
        pattern->raw.EditTo(v, out);
      }
      return width;
    }
  }
  return EditUnderPattern(pattern, value, value_length, out, capacity, status, error);
}

int rvnumedit_is_plain_number(const char* value, size_t value_length, rvnumedit_error* error) {
  return Guarded(error, 0, [&]() -> int {
    std::string_view v;
    if (!Text("VALUE", value, value_length, v, error)) return 0;
    Succeed(error);
    return RV_COM6B::IsPlainNumber(v) ? 1 : 0;
  });
}

int rvnumedit_is_plain_number_utf8(const char* value, size_t value_length, rvnumedit_error* error) {
  return Guarded(error, 0, [&]() -> int {
    std::string_view v;
    if (!Text("VALUE", value, value_length, v, error)) return 0;
    const bool plain = RV_COM6B::IsPlainNumberUtf8(v);
    Succeed(error);
    return plain ? 1 : 0;
  });
}

}  // extern "C"
