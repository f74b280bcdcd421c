// SPDX-License-Identifier: MIT
// numedit's one-line messages, and the quoting of texts inside messages and reports.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace NumEditCli {

/// The marks that quote a text in a message or report: guillemets in UTF-8,
/// ASCII double quotes under --raw, as code page 932 has no guillemets.
struct QuoteMarks {
  std::string_view open;
  std::string_view close;
};
constexpr QuoteMarks Quotes(bool raw) {
  return raw ? QuoteMarks{"\"", "\""} : QuoteMarks{"\xC2\xAB", "\xC2\xBB"};
}

/// `text` between the marks of Quotes(raw).
std::string Quoted(std::string_view text, bool raw);

/// The message for a VALUE (its bytes as given) that is not a plain number.
std::string NotPlainNumber(std::string_view value, bool raw);

/// Writes "numedit: TEXT" as one line to `err`: control characters are shown
/// as \xNN.
void Message(std::FILE* err, std::string_view text);

/// The message for a failed write, in every mode, before the reason.
inline constexpr std::string_view kWriteFailed = "cannot write the output";

/// The code page 932 bytes of the PATTERN operand; false, after the message
/// "PATTERN: …" (or `name`: …) on `err`, when it has no code page 932 form.
bool PatternBytes(std::string_view text, bool raw, std::string& bytes, std::FILE* err,
                  std::string_view name = "PATTERN");
/// The same, with the problem in `error` instead of a message.
bool PatternBytes(std::string_view text, bool raw, std::string& bytes, std::string& error,
                  std::string_view name = "PATTERN");

}  // namespace NumEditCli
