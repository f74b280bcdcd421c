// SPDX-License-Identifier: MIT
// What batch and check mode share: the line count, the start of input, line ends and bad lines.
#include "LineMode.h"

#include <cstring>

#include "Cp932.h"
#include "Messages.h"
#include "RV_COM6B.h"
#include "ShownText.h"

namespace NumEditCli {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16 =
    "input looks like UTF-16; convert it to UTF-8 (iconv -f UTF-16 -t UTF-8)";

// Text in UTF-16 starts with its byte-order mark, or, being mostly ASCII,
// has a NUL as every other byte.
bool LooksLikeUtf16(std::string_view start) {
  if (start.starts_with("\xFF\xFE") || start.starts_with("\xFE\xFF")) return true;
  start = start.substr(0, 16);
  if (start.size() < 2) return false;
  for (const std::size_t nulAt : {0, 1}) {  // big-endian, little-endian
    bool alternates = true;
    for (std::size_t i = 0; i < start.size() && alternates; ++i) {
      alternates = (start[i] == '\0') == (i % 2 == nulAt);
    }
    if (alternates) return true;
  }
  return false;
}

}  // namespace

void LineMode::TooLong() {
  ++lineNumber_;
  Bad(kOutOfMemory);
}

bool LineMode::Opening(std::span<char> line) {
  const std::string_view text(line.data(), line.size());
  if (LooksLikeUtf16(text)) return Utf16();
  opening_ = text.empty();
  if (lineNumber_ == 1 && header_) {
    headings_ = 1;
    return true;
  }
  if (lineNumber_ == 1 && !raw_ && text.starts_with(kByteOrderMark)) {
    line = line.subspan(kByteOrderMark.size());
  }
  return Line(line);
}

bool LineMode::Utf16() {
  output_.Flush();
  if (errors_) {
    errors_->push_back({0, std::string(kUtf16)});
  } else {
    Message(err_, kUtf16);
  }
  stopped_ = true;
  return false;
}

bool LineMode::NulLine(std::size_t offset) {
  return Bad("NUL at byte offset " + std::to_string(offset) +
             " (only --raw takes a NUL, as the end of a text)");
}

bool LineMode::Bad(std::string_view problem) {
  output_.Flush();  // so that a shared terminal shows the message in its place
  if (errors_) {
    errors_->push_back({lineNumber_, std::string(problem)});
  } else {
    Message(err_, "line " + std::to_string(lineNumber_) + ": " + std::string(problem));
  }
  BadLine(problem);
  return false;
}

bool LineMode::ToRoutine(std::size_t field, std::span<char> text, std::string_view& bytes) {
  if (raw_) {
    bytes = std::string_view(text.data(), text.size());
    return true;
  }
  // The line is ours to spoil: encode it where it is, allocating nothing.
  const std::size_t length = Cp932::FromUtf8InPlace(text, Cp932::Unmappable::Fail, error_);
  if (length == std::string::npos)
    return Bad(ConversionProblem(field == 0 ? "VALUE" : patternName_));
  bytes = std::string_view(text.data(), length);
  return true;
}

std::string LineMode::ConversionProblem(std::string_view field) const {
  std::string problem = std::string(field) + ": " + error_;
  if (suggestRaw_ && error_.starts_with("invalid UTF-8")) {
    problem += " (for code page 932 input, try --raw)";
  }
  return problem;
}

bool LineMode::PlainIfStrict(std::string_view value) {
  if (!strict_ || RV_COM6B::IsPlainNumber(value)) return true;
  std::string shown;
  AppendShown(value, raw_, shown);
  return Bad(NotPlainNumber(shown, raw_));
}

}  // namespace NumEditCli
