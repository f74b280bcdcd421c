// SPDX-License-Identifier: MIT
// What batch and check mode share: the line count, the start of input, line ends and bad lines.
#pragma once

#include <cstdio>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "Options.h"
#include "Output.h"
#include "PatternCache.h"

namespace NumEditCli {

/// A problem with one line of input; line 0 is the input as a whole.
struct LineError {
  unsigned long long line;
  std::string message;
};

/// One way of answering lines of input: each line goes to Take, and Finish
/// follows the last. Problems go to `err` as messages, or, when `errors` is
/// given, into it (without the line number, which is kept beside).
class LineMode {
 public:
  LineMode(const Options& options, Output& output, std::FILE* err,
           std::vector<LineError>* errors = nullptr)
      : raw_(options.raw),
        strict_(options.strict),
        status_(options.status),
        header_(options.header),
        patternName_(options.cobol ? "PICTURE" : "PATTERN"),
        output_(output),
        err_(err),
        errors_(errors) {}
  virtual ~LineMode() = default;

  /// Handles one line, without its newline; returns false for a bad line
  /// or, in check mode, one that differs. The line is the mode's to spoil.
  bool Take(std::span<char> line) {
    ++lineNumber_;
    if (opening_) [[unlikely]]
      return Opening(line);
    return Line(line);
  }
  /// Reports a line that did not fit in memory, without its text.
  void TooLong();
  /// True when the input is no text to read on in (UTF-16).
  bool Stopped() const { return stopped_; }
  /// Whatever the mode writes after the last line; not called once the
  /// input was refused or a write failed.
  virtual void Finish() = 0;
  /// Reads on in input whose start was read elsewhere: no look for UTF-16
  /// and no byte-order mark.
  void StartMidInput() { opening_ = false; }
  /// Lines read so far.
  unsigned long long Lines() const { return lineNumber_; }
  /// Lines read so far that are cases: all but a heading.
  unsigned long long Cases() const { return lineNumber_ - headings_; }

 protected:
  static constexpr std::string_view kOutOfMemory = "too long to edit (out of memory)";

  /// The mode's work on one line, without its newline.
  virtual bool Line(std::span<char> text) = 0;
  /// What a mode does with a bad line besides the message.
  virtual void BadLine(std::string_view problem) = 0;

  /// Takes off a CR line end; false, after the message, for a line of UTF-8
  /// input with a NUL.
  bool Prepare(std::span<char>& line) {
    if (!line.empty() && line.back() == '\r') line = line.first(line.size() - 1);
    if (raw_) return true;  // a NUL ends the routine's text, as documented
    if (const void* nul = std::memchr(line.data(), '\0', line.size())) [[unlikely]] {
      return NulLine(static_cast<std::size_t>(static_cast<const char*>(nul) - line.data()));
    }
    return true;
  }
  /// Reports a bad line; always false.
  bool Bad(std::string_view problem);
  /// The code page 932 bytes of field 0 (VALUE) or 1 (PATTERN, or PICTURE
  /// under --cobol), converted where they are; false, after the message, when
  /// they have none.
  bool ToRoutine(std::size_t field, std::span<char> text, std::string_view& bytes);
  /// The problem "FIELD: error_", with advice for invalid UTF-8 where the
  /// mode gives it.
  std::string ConversionProblem(std::string_view field) const;
  /// False, after the message, for a value that --strict refuses.
  bool PlainIfStrict(std::string_view value);

  bool raw_;
  bool strict_;
  bool status_;
  bool header_;                   // the first line is a heading, skipped
  std::string_view patternName_;  // what messages call the second field
  bool suggestRaw_ = false;       // invalid UTF-8 may be code page 932 read without --raw
  Output& output_;
  std::FILE* err_;
  std::vector<LineError>* errors_;
  std::string error_;
  unsigned long long lineNumber_ = 0;
  PatternCache cache_;

 private:
  /// A line at the start of input, up to the first with text: UTF-16 is
  /// looked for there (it may start with empty lines), and the first line
  /// is skipped as a heading or loses a UTF-8 byte-order mark.
  [[gnu::cold]] bool Opening(std::span<char> line);
  /// Stops the run with the message for UTF-16 input; always false.
  [[gnu::cold]] bool Utf16();
  /// Reports a line with a NUL at `offset`; always false.
  [[gnu::cold]] bool NulLine(std::size_t offset);

  unsigned long long headings_ = 0;  // lines skipped as a heading
  bool opening_ = true;
  bool stopped_ = false;
};

}  // namespace NumEditCli
