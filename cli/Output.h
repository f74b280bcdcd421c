// SPDX-License-Identifier: MIT
// Text as the user sees it: conversion at the edges, the output block, one-line messages.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

namespace NumEditCli {

/// Appends a result of the routine as the user sees it: code page 932 bytes
/// unchanged when `raw`, else UTF-8.
void AppendShown(std::string_view result, bool raw, std::string& out);

/// Whether a byte starts a double-byte character of code page 932.
bool IsLeadByte(char c);
/// Bytes of the character at `at` (a character's start) as
/// Cp932::AppendUtf8 reads it: a lead byte and the next when together they
/// form a character, else one.
std::size_t ShownLength(std::string_view bytes, std::size_t at);
/// Whether Cp932::AppendUtf8 shows the character that starts at `at` as U+FFFD.
bool ShownAsReplacement(std::string_view bytes, std::size_t at);

/// The routine's bytes of the PATTERN operand; false, after the message
/// "PATTERN: …" on `err`, when it has no code page 932 form.
bool PatternBytes(std::string_view text, bool raw, std::string& bytes, std::FILE* err);

/// `text` quoted for a message or report: in guillemets in UTF-8, in ASCII
/// double quotes under --raw, as code page 932 has no guillemets.
std::string Quoted(std::string_view text, bool raw);

/// The message for a VALUE (its bytes as given) that is not a plain number.
std::string NotPlainNumber(std::string_view value, bool raw);

/// Writes "numedit: TEXT" as one line to `err`: control characters are shown
/// as \xNN.
void Message(std::FILE* err, std::string_view text);

/// The message for a failed write, in every mode, before the reason.
inline constexpr std::string_view kWriteFailed = "cannot write the output";

/// Collects output in one big block and hands it to stdio in large writes;
/// remembers the first failure so that it can be reported once.
class Output {
 public:
  explicit Output(std::FILE* file) : file_(file) {}

  std::string& Buffer() { return buffer_; }
  void FlushIfFull() {
    if (buffer_.size() >= kBlock) Flush();
  }
  /// Hands the collected output to the file, right through stdio's buffer.
  void Flush();
  /// Appends a long result as shown, a block at a time, so that it is never
  /// held twice.
  void AppendLong(std::string_view result, bool raw);
  /// Appends `text` with its control characters shown as \xNN, a block at
  /// a time.
  void AppendEscaped(std::string_view text);
  /// Appends a result as shown, with its control characters shown as \xNN,
  /// a block at a time.
  void AppendShownEscaped(std::string_view result, bool raw);
  /// True once a write has failed: nothing more reaches the file.
  bool Failed() const { return error_ != 0; }
  /// Flushes everything and returns `status`; after a failed write, reports
  /// it on `err` (kWriteFailed: reason) and returns 1.
  int Finish(std::FILE* err, int status = 0);

  /// Bytes of one block: output is handed on when it reaches this size.
  static constexpr std::size_t kBlock = std::size_t{1} << 16;

 private:
  std::FILE* file_;
  std::string buffer_;
  int error_ = 0;
};

}  // namespace NumEditCli
