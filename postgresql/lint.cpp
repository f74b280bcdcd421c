// SPDX-License-Identifier: MIT
// The library's pattern warnings, converted from UTF-8 and handed to C as one
// malloc'd text, so that no C++ object is left behind when the server's error
// handling jumps out of the C code that reads them.
#include "lint.h"

#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "Cp932.h"
#include "RV_COM6B.h"

namespace {

// Takes a view and copies with memcpy, so it allocates nothing and can report from inside a catch
// handler. A message longer than RVNUMEDIT_MESSAGE_SIZE - 1 bytes is cut there, leaving room for
// the NUL.
void Fail(rvnumedit_error* error, int code, std::string_view message) {
  if (error == nullptr) return;
  error->code = code;
  const std::size_t n =
      message.size() < RVNUMEDIT_MESSAGE_SIZE - 1 ? message.size() : RVNUMEDIT_MESSAGE_SIZE - 1;
  std::memcpy(error->message, message.data(), n);
  error->message[n] = '\0';
}

// None, which the caller does not pass after a failed conversion, ends as an internal error.
int CodeOf(Cp932::Problem problem) {
  switch (problem) {
    case Cp932::Problem::InvalidUtf8: return RVNUMEDIT_INVALID_UTF8;
    case Cp932::Problem::NoForm: return RVNUMEDIT_NO_CP932_FORM;
    case Cp932::Problem::NoConverter: return RVNUMEDIT_NO_CONVERTER;
    case Cp932::Problem::None: break;
  }
  return RVNUMEDIT_INTERNAL_ERROR;
}

}  // namespace

extern "C" char* rvnumedit_pg_lint(const char* pattern, size_t length, rvnumedit_error* error) {
  try {
    std::string bytes, message;
    Cp932::Problem problem = Cp932::Problem::None;
    // Fail refuses an unmappable character instead of linting a '?' in its place.
    if (!Cp932::AppendFromUtf8(std::string_view(pattern, length), Cp932::Unmappable::Fail, bytes,
                               message, problem)) {
      Fail(error, CodeOf(problem), "PATTERN: " + message);
      return nullptr;
    }
    std::string lines;
    for (const RV_COM6B::PatternWarning& warning : RV_COM6B::LintPattern(bytes)) {
      // A warning at column 3 becomes "3", a tab, its text and a newline.
      lines += std::to_string(warning.column) + '\t' + warning.text + '\n';
    }
    // The extra byte holds the NUL, so a pattern without warnings gives an empty string and NULL
    // is left to mean failure.
    char* text = static_cast<char*>(std::malloc(lines.size() + 1));
    if (text == nullptr) {
      Fail(error, RVNUMEDIT_OUT_OF_MEMORY, "out of memory");
      return nullptr;
    }
    std::memcpy(text, lines.c_str(), lines.size() + 1);
    if (error != nullptr) {
      error->code = RVNUMEDIT_OK;
      error->message[0] = '\0';
    }
    return text;
  } catch (const std::bad_alloc&) {
    // Both handlers fall through to the final NULL, since no exception may reach the C caller.
    Fail(error, RVNUMEDIT_OUT_OF_MEMORY, "out of memory");
  } catch (...) {
    Fail(error, RVNUMEDIT_INTERNAL_ERROR, "internal error");
  }
  return nullptr;
}
