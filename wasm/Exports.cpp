// SPDX-License-Identifier: MIT
// What the WebAssembly module exports beside the C interface (rvnumedit.h):
// calls made for JavaScript, which pays for each crossing of the boundary,
// so that a whole array is edited in one call.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "Cp932.h"
#include "RV_COM6B.h"
#include "rvnumedit.h"

namespace {

// The text the last call below made, for JavaScript to read.
std::string lastText;

void Fail(rvnumedit_error* error, int code, std::string_view message) {
  error->code = code;
  const std::size_t length = std::min(message.size(), sizeof error->message - 1);
  std::memcpy(error->message, message.data(), length);
  error->message[length] = '\0';
}

// The edits of `count` values under one compiled pattern or picture: what
// rvnumedit_wasm_edit_many and rvnumedit_wasm_cobol_edit_many do, with the
// engine's width and edit calls.
template <typename Compiled, typename Width, typename Edit>
std::size_t EditMany(const Compiled* pattern, const Compiled* raw, const char* values,
                     std::size_t values_length, std::size_t count, char* out, std::size_t capacity,
                     std::uint8_t* statuses, std::size_t* failed_index, int* ascii,
                     rvnumedit_error* error, Width width, Edit edit) {
  const std::size_t rawWidth = width(raw);
  std::string shown;
  bool allAscii = true;
  std::size_t written = 0;
  std::size_t at = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const void* end = std::memchr(values + at, '\0', values_length - at);
    if (end == nullptr) {
      *failed_index = count;
      Fail(error, RVNUMEDIT_NULL_ARGUMENT, "the values do not match their count");
      return SIZE_MAX;
    }
    const std::string_view value(values + at, static_cast<const char*>(end) - (values + at));
    unsigned status = 0;
    std::size_t result;
    if (raw != nullptr && 3 * rawWidth < capacity - written && Cp932::SameInCp932(value)) {
      result =
          edit(raw, value.data(), value.size(), out + written, capacity - written, &status, error);
      const std::string_view bytes(out + written, result);
      if (error->code == RVNUMEDIT_OK && !Cp932::SameInUtf8(bytes)) {
        shown.clear();
        Cp932::AppendUtf8(bytes, shown);
        std::memcpy(out + written, shown.data(), shown.size());
        result = shown.size();
        allAscii = false;
      }
    } else {
      result = edit(pattern, value.data(), value.size(), out + written, capacity - written, &status,
                    error);
      allAscii = allAscii && Cp932::SameInCp932(std::string_view(out + written, result));
    }
    if (error->code != RVNUMEDIT_OK || written + result >= capacity) {
      *failed_index = i;
      if (error->code == RVNUMEDIT_OK) Fail(error, RVNUMEDIT_BUFFER_TOO_SMALL, "out of room");
      return SIZE_MAX;
    }
    written += result;
    out[written++] = '\0';
    statuses[i] = static_cast<std::uint8_t>(status);
    at += value.size() + 1;
  }
  if (at != values_length) {
    *failed_index = count;
    Fail(error, RVNUMEDIT_NULL_ARGUMENT, "the values do not match their count");
    return SIZE_MAX;
  }
  *ascii = allAscii;
  return written;
}

}  // namespace

extern "C" {

/// Edits `count` values under `pattern`. The values are at `values`, each
/// ended by a NUL; the results go to `out` (of `capacity` bytes) the same
/// way, and each edit's status flags to statuses[i]. `raw`, when not null, is
/// a UTF-8 `pattern`'s code page 932 form: values in ASCII are edited under
/// it, in place, and only a result that needs it is shown in UTF-8. Returns
/// the bytes written, and in *ascii whether every byte of them is ASCII; on a
/// failure returns SIZE_MAX with the error, and the value's index in
/// *failed_index (`count` when the values do not match their count).
std::size_t rvnumedit_wasm_edit_many(const rvnumedit_pattern* pattern, const rvnumedit_pattern* raw,
                                     const char* values, std::size_t values_length,
                                     std::size_t count, char* out, std::size_t capacity,
                                     std::uint8_t* statuses, std::size_t* failed_index, int* ascii,
                                     rvnumedit_error* error) {
  return EditMany(pattern, raw, values, values_length, count, out, capacity, statuses, failed_index,
                  ascii, error, rvnumedit_pattern_width, rvnumedit_pattern_edit);
}

/// rvnumedit_wasm_edit_many under a compiled COBOL picture (and `raw`, its
/// code page 932 form).
std::size_t rvnumedit_wasm_cobol_edit_many(const rvnumedit_cobol_picture* picture,
                                           const rvnumedit_cobol_picture* raw, const char* values,
                                           std::size_t values_length, std::size_t count, char* out,
                                           std::size_t capacity, std::uint8_t* statuses,
                                           std::size_t* failed_index, int* ascii,
                                           rvnumedit_error* error) {
  return EditMany(picture, raw, values, values_length, count, out, capacity, statuses, failed_index,
                  ascii, error, rvnumedit_cobol_picture_width, rvnumedit_cobol_picture_edit);
}

/// The code page 932 form of a UTF-8 text, in rvnumedit_wasm_text; 0, or -1
/// when it has none.
int rvnumedit_wasm_to_cp932(const char* text, std::size_t length) {
  std::string error;
  lastText.clear();
  return Cp932::AppendFromUtf8(std::string_view(text, length), Cp932::Unmappable::Fail, lastText,
                               error)
             ? 0
             : -1;
}

/// The warnings about a pattern (UTF-8 when `utf8`, else code page 932), one
/// "COLUMN<TAB>TEXT\n" line each; see rvnumedit_wasm_text for the text.
/// Returns the number of warnings, or -1 with the error.
int rvnumedit_wasm_lint(const char* pattern, std::size_t length, int utf8, rvnumedit_error* error) {
  std::string_view bytes(pattern, length);
  Cp932::Encoded encoded;
  if (utf8) {
    encoded = Cp932::FromUtf8(bytes, Cp932::Unmappable::Fail);
    if (!encoded.ok()) {
      Fail(error,
           encoded.problem == Cp932::Problem::InvalidUtf8 ? RVNUMEDIT_INVALID_UTF8
                                                          : RVNUMEDIT_NO_CP932_FORM,
           "PATTERN: " + encoded.error);
      return -1;
    }
    bytes = encoded.bytes;
  }
  lastText.clear();
  const auto warnings = RV_COM6B::LintPattern(bytes);
  for (const auto& warning : warnings) {
    lastText += std::to_string(warning.column) + '\t' + warning.text + '\n';
  }
  error->code = RVNUMEDIT_OK;
  error->message[0] = '\0';
  return static_cast<int>(warnings.size());
}

/// The text the last rvnumedit_wasm_lint made, and its length.
const char* rvnumedit_wasm_text(std::size_t* length) {
  *length = lastText.size();
  return lastText.data();
}

}  // extern "C"
