// SPDX-License-Identifier: MIT
// The writer: output collected in one big block and handed to the file in large writes.
#include "Output.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "EscapeControls.h"
#include "Messages.h"
#include "ShownText.h"

namespace NumEditCli {

void Output::Flush() {
  if (file_ == nullptr) return;  // collecting only
  if (error_ == 0 && !buffer_.empty() &&
      std::fwrite(buffer_.data(), 1, buffer_.size(), file_) != buffer_.size()) {
    error_ = errno ? errno : EIO;
  }
  if (error_ == 0 && std::fflush(file_) != 0) error_ = errno ? errno : EIO;
  buffer_.clear();
  // One enormous result must not keep its memory for the rest of the run.
  if (buffer_.capacity() > 4 * kBlock) std::string().swap(buffer_);
}

namespace {

// Bytes of `result` up to about a block that end with a character, so that
// no pair is split: before a byte below 0x40 (never the second of a pair),
// or after two ASCII bytes; where the last half block has neither, the
// characters are counted from the start.
std::size_t BlockOf(std::string_view result, bool raw, std::size_t block) {
  if (raw || result.size() <= block) return std::min(result.size(), block);
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(result[i]); };
  for (std::size_t end = block; end > block / 2; --end) {
    if (byte(end) < 0x40 || byte(end - 1) < 0x40 ||
        (byte(end - 1) < 0x80 && byte(end - 2) < 0x80)) {
      return end;
    }
  }
  std::size_t end = 0;
  while (end < block) end += ShownLength(result, end);
  return end;
}

}  // namespace

void Output::AppendLong(std::string_view result, bool raw) {
  while (!result.empty()) {
    const std::size_t size = BlockOf(result, raw, kBlock);
    AppendShown(result.substr(0, size), raw, buffer_);
    result.remove_prefix(size);
    if (!result.empty()) Flush();
  }
}

void Output::AppendEscaped(std::string_view text) {
  // A control byte is never part of a UTF-8 or code page 932 character.
  while (!text.empty()) {
    const std::size_t size = std::min(text.size(), kBlock);
    buffer_ += EscapeControls(text.substr(0, size));
    text.remove_prefix(size);
    FlushIfFull();
  }
}

void Output::AppendShownEscaped(std::string_view result, bool raw) {
  std::string shown;
  while (!result.empty()) {
    const std::size_t size = BlockOf(result, raw, kBlock);
    shown.clear();
    AppendShown(result.substr(0, size), raw, shown);
    buffer_ += EscapeControls(shown);
    result.remove_prefix(size);
    FlushIfFull();
  }
}

int Output::Finish(std::FILE* err, int status) {
  Flush();
  if (error_ == 0) return status;
  Message(err, std::string(kWriteFailed) + ": " + std::strerror(error_));
  return 1;
}

}  // namespace NumEditCli
