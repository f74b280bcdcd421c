// SPDX-License-Identifier: MIT
// Text as the user sees it: conversion at the edges, the output block, one-line messages.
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

bool IsLeadByte(char c) {
  const auto b = static_cast<unsigned char>(c);
  return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

bool ShownAsReplacement(std::string_view bytes, std::size_t at) {
  const auto b = static_cast<unsigned char>(bytes[at]);
  if (b < 0x80 || (b >= 0xA1 && b <= 0xDF)) return false;
  return Cp932::ToUtf8(bytes.substr(at, 2)).starts_with("\xEF\xBF\xBD");
}

std::size_t ShownLength(std::string_view bytes, std::size_t at) {
  if (!IsLeadByte(bytes[at]) || at + 1 == bytes.size()) return 1;
  return ShownAsReplacement(bytes, at) ? 1 : 2;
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
