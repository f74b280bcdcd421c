// SPDX-License-Identifier: MIT
// Batch and check mode: what each does with one line of input.
#pragma once

#include <array>
#include <cstdio>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "Options.h"
#include "Output.h"
#include "PatternCache.h"

namespace NumEditCli {

/// What batch and check mode share: the line count, CRLF, the byte-order
/// mark, and a message for a bad line.
class LineMode {
 public:
  LineMode(const Options& options, Output& output, std::FILE* err)
      : raw_(options.raw),
        strict_(options.strict),
        status_(options.status),
        output_(output),
        err_(err) {}
  virtual ~LineMode() = default;

  /// Handles one line, without its line end; returns false for a bad line or,
  /// in check mode, one that differs. The line is the mode's to spoil.
  virtual bool Line(std::span<char> text) = 0;
  /// Reports a line that did not fit in memory, without its text.
  void TooLong();
  /// True when the input is no text to read on in (UTF-16).
  bool Stopped() const { return stopped_; }

 protected:
  /// Counts a line and takes off its line end and, on the first line of
  /// UTF-8 input, a byte-order mark; false, after the message, for a line
  /// of UTF-8 input with a NUL, or for input in UTF-16, which stops the run.
  bool Begin(std::span<char>& line);
  /// Stops the run with the message for UTF-16 input; always false.
  [[gnu::cold]] bool Utf16();
  /// Reports a line with a NUL at `offset`; always false.
  [[gnu::cold]] bool NulLine(std::size_t offset);
  /// Reports a bad line on stderr; always false.
  bool Bad(std::string_view problem);
  /// What a mode does with a bad line besides the message.
  virtual void BadLine(std::string_view problem) = 0;
  /// The routine's bytes of field 0 (VALUE) or 1 (PATTERN), converted where
  /// they are; false, after the message, when they have none.
  bool ToRoutine(std::size_t field, std::span<char> text, std::string_view& bytes);
  /// False, after the message, for a value that --strict refuses.
  bool PlainIfStrict(std::string_view value);

  bool raw_;
  bool strict_;
  bool status_;
  Output& output_;
  std::FILE* err_;
  std::string error_;
  unsigned long long lineNumber_ = 0;
  bool stopped_ = false;
  bool sawText_ = false;  // a line before this one had text
  PatternCache cache_;
};

/// Edits the cases of one batch, a line at a time, into the output.
class Batch final : public LineMode {
 public:
  using LineMode::LineMode;
  bool Line(std::span<char> text) override;

 private:
  void BadLine(std::string_view problem) override;

  std::string result_;  // the routine's bytes before they become UTF-8
};

/// Compares the results of lines VALUE<TAB>PATTERN<TAB>EXPECTED with EXPECTED.
class Check final : public LineMode {
 public:
  using LineMode::LineMode;
  bool Line(std::span<char> text) override;
  /// The closing summary line.
  std::string Summary() const;

 private:
  bool Compare(const std::array<std::span<char>, 3>& fields);
  /// EXPECTED's code page 932 bytes into bytes_, and the places of its
  /// U+FFFD into replaced_; false with the problem in error_.
  bool ExpectedBytes(std::string_view expected);
  /// Whether result_ is `expected`, where each place in replaced_ matches a
  /// byte that the result shows as U+FFFD.
  bool Agrees(std::string_view expected) const;
  void ReleaseBig();
  void BadLine(std::string_view) override { ++bad_; }

  unsigned long long differ_ = 0;
  unsigned long long bad_ = 0;
  std::string bytes_;  // EXPECTED in code page 932
  std::vector<std::size_t> replaced_;
  std::string result_;                    // the routine's bytes
  std::size_t mark_ = std::string::npos;  // where the report being written starts
};

}  // namespace NumEditCli
