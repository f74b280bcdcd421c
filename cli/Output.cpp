// Text on its way out: results as the user sees them, the output block and one-line messages.
#include "Output.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "Cp932.h"
#include "EscapeControls.h"

namespace NumEditCli {

void AppendShown(std::string_view result, bool raw, std::string& out) {
  if (raw) {
    out += result;
  } else {
    Cp932::AppendUtf8(result, out);
  }
}

bool PatternBytes(std::string_view text, bool raw, std::string& bytes, std::FILE* err) {
  bytes.clear();
  if (raw) {
    bytes.assign(text);
    return true;
  }
  std::string error;
  if (Cp932::AppendFromUtf8(text, Cp932::Unmappable::Fail, bytes, error)) return true;
  Message(err, "PATTERN: " + error);
  return false;
}

std::string Quoted(std::string_view text, bool raw) {
  const std::string_view open = raw ? "\"" : "\xC2\xAB", close = raw ? "\"" : "\xC2\xBB";
  std::string quoted(open);
  quoted += text;
  quoted += close;
  return quoted;
}

std::string NotPlainNumber(std::string_view value, bool raw) {
  return "VALUE " + Quoted(value, raw) + " is not a plain number";
}

void Message(std::FILE* err, std::string_view text) {
  std::string line = "numedit: " + EscapeControls(text) + '\n';
  std::fwrite(line.data(), 1, line.size(), err);
  std::fflush(err);
}

void Output::Flush() {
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

// Bytes of `result` up to a block, ending before a byte that cannot be the
// second of a pair, so that no pair is split.
std::size_t BlockOf(std::string_view result, bool raw, std::size_t block) {
  std::size_t size = std::min(result.size(), block);
  while (!raw && size < result.size() && static_cast<unsigned char>(result[size]) >= 0x40) {
    ++size;
  }
  return size;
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
