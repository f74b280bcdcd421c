// SPDX-License-Identifier: MIT
// The writer: output collected in one big block and handed to the file in large writes.
#pragma once

#include <cstddef>
#include <cstdio>
#include <limits>
#include <string>
#include <string_view>

namespace NumEditCli {

/// Collects output in one big block and hands it to stdio in large writes;
/// remembers the first failure so that it can be reported once. Without a
/// file it only collects, and the caller takes the whole output from Buffer().
class Output {
 public:
  explicit Output(std::FILE* file)
      : file_(file), flushAt_(file ? kBlock : std::numeric_limits<std::size_t>::max()) {}

  std::string& Buffer() { return buffer_; }
  void FlushIfFull() {
    if (buffer_.size() >= flushAt_) Flush();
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
  /// The error number of the first failed write, or 0.
  int Error() const { return error_; }
  /// Flushes everything and returns `status`; after a failed write, reports
  /// it on `err` (kWriteFailed: reason) and returns 1.
  int Finish(std::FILE* err, int status = 0);

  /// Bytes of one block: output is handed on when it reaches this size.
  static constexpr std::size_t kBlock = std::size_t{1} << 16;

 private:
  std::FILE* file_;
  std::size_t flushAt_;
  std::string buffer_;
  int error_ = 0;
};

}  // namespace NumEditCli
