// SPDX-License-Identifier: MIT
// numedit's one-line messages, and the quoting of texts inside messages and reports.
#include "Messages.h"

#include "Cp932.h"
#include "EscapeControls.h"

namespace NumEditCli {

std::string Quoted(std::string_view text, bool raw) {
  const QuoteMarks marks = Quotes(raw);
  std::string quoted(marks.open);
  quoted += text;
  quoted += marks.close;
  return quoted;
}

std::string NotPlainNumber(std::string_view value, bool raw) {
  return "VALUE " + Quoted(value, raw) + " is not a plain number";
}

void Message(std::FILE* err, std::string_view text) {
  // Controls are escaped before the newline is added: a line break inside `text` shows as \x0A,
  // and only the closing one ends the line.
  std::string line = "numedit: " + EscapeControls(text) + '\n';
  std::fwrite(line.data(), 1, line.size(), err);
  std::fflush(err);
}

bool PatternBytes(std::string_view text, bool raw, std::string& bytes, std::string& error,
                  std::string_view name) {
  // AppendFromUtf8 adds to its target, so bytes left from an earlier call would otherwise end up
  // in front of the pattern.
  bytes.clear();
  if (raw) {
    bytes.assign(text);
    return true;
  }
  if (Cp932::AppendFromUtf8(text, Cp932::Unmappable::Fail, bytes, error)) return true;
  // The converter's text gets the operand's name in front, as in "PATTERN: ...".
  error.insert(0, std::string(name) + ": ");
  return false;
}

// Wraps the overload above and turns its error text into a message on `err`.
bool PatternBytes(std::string_view text, bool raw, std::string& bytes, std::FILE* err,
                  std::string_view name) {
  std::string error;
  if (PatternBytes(text, raw, bytes, error, name)) return true;
  Message(err, error);
  return false;
}

}  // namespace NumEditCli
