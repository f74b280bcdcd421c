// Batch and check mode: what each does with one line of input.
#include "LineModes.h"

#include <new>

#include "Cp932.h"
#include "EscapeControls.h"
#include "RV_COM6B.h"

namespace NumEditCli {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kOutOfMemory = "too long to edit (out of memory)";
constexpr std::array<std::string_view, 3> kNames = {"VALUE", "PATTERN", "EXPECTED"};

}  // namespace

void LineMode::TooLong() {
  ++lineNumber_;
  Bad(kOutOfMemory);
}

std::span<char> LineMode::Begin(std::span<char> line) {
  ++lineNumber_;
  if (!line.empty() && line.back() == '\r') line = line.first(line.size() - 1);
  if (!raw_ && lineNumber_ == 1 &&
      std::string_view(line.data(), line.size()).starts_with(kByteOrderMark)) {
    line = line.subspan(kByteOrderMark.size());
  }
  return line;
}

bool LineMode::Bad(std::string_view problem) {
  output_.Flush();  // so that a shared terminal shows the message in its place
  Message(err_, "line " + std::to_string(lineNumber_) + ": " + std::string(problem));
  BadLine();
  return false;
}

bool Batch::Line(std::span<char> text) {
  text = Begin(text);
  std::string_view bytes(text.data(), text.size());
  if (!raw_) {
    // The line is ours to spoil: encode it where it is, allocating nothing.
    const std::size_t length = Cp932::FromUtf8InPlace(text, Cp932::Unmappable::Fail, error_);
    if (length == std::string::npos) return Bad(error_);
    bytes = bytes.substr(0, length);
  }
  // No byte of a double-byte character is a tab, so splitting the code page
  // 932 bytes is safe.
  const std::size_t tab = bytes.find('\t');
  std::string_view value = bytes, pattern;
  if (tab != std::string_view::npos) {
    value = bytes.substr(0, tab);
    pattern = bytes.substr(tab + 1);
  }
  // Only patterns without a tab are kept, so one found kept needs no look.
  const RV_COM6B::NumEditPattern* kept = cache_.Kept(pattern);
  if (kept == nullptr && pattern.find('\t') != std::string_view::npos) {
    return Bad("more than one tab");
  }
  std::string& out = output_.Buffer();
  const std::size_t mark = out.size();
  try {
    if (const RV_COM6B::NumEditPattern* compiled = kept ? kept : cache_.Find(pattern)) {
      compiled->EditTo(value, out);
      // Most results read the same in UTF-8; the others are converted.
      if (!raw_ && !Cp932::SameInUtf8(std::string_view(out).substr(mark))) {
        result_.assign(out, mark);
        out.resize(mark);
        Cp932::AppendUtf8(result_, out);
      }
    } else {
      // A pattern too long to keep, and as long a result: edited once and
      // handed on in blocks, so that a line needs little more memory than
      // itself and its result.
      output_.AppendLong(RV_COM6B::NumEditStr(value, pattern), raw_);
    }
  } catch (const std::bad_alloc&) {
    // Drop what the line added, unless a long result was already handed on.
    if (output_.Buffer().size() > mark) output_.Buffer().resize(mark);
    return Bad(kOutOfMemory);
  }
  output_.Buffer() += '\n';
  output_.FlushIfFull();
  return true;
}

bool Check::Line(std::span<char> text) {
  text = Begin(text);
  const std::string_view line(text.data(), text.size());
  std::array<std::string_view, 3> fields;
  std::size_t start = 0;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const std::size_t tab = line.find('\t', start);
    const bool last = i + 1 == fields.size();
    if ((tab == std::string_view::npos) != last) {
      return Bad("expected VALUE<TAB>PATTERN<TAB>EXPECTED");
    }
    fields[i] = line.substr(start, last ? std::string_view::npos : tab - start);
    start = tab + 1;
  }
  try {
    return Compare(fields);
  } catch (const std::bad_alloc&) {
    std::string().swap(bytes_);
    std::string().swap(result_);
    return Bad(kOutOfMemory);
  }
}

std::string Check::Summary() const {
  return std::to_string(lineNumber_) + " cases, " + std::to_string(differ_) + " differ, " +
         std::to_string(bad_) + " bad\n";
}

bool Check::Compare(const std::array<std::string_view, 3>& fields) {
  // The routine's bytes of the three fields, one after another.
  std::array<std::string_view, 3> bytes = fields;
  if (!raw_) {
    bytes_.clear();
    std::array<std::size_t, 4> ends{};
    for (std::size_t i = 0; i < fields.size(); ++i) {
      if (!Cp932::AppendFromUtf8(fields[i], Cp932::Unmappable::Fail, bytes_, error_)) {
        return Bad(std::string(kNames[i]) + ": " + error_);
      }
      ends[i + 1] = bytes_.size();
    }
    for (std::size_t i = 0; i < fields.size(); ++i) {
      bytes[i] = std::string_view(bytes_).substr(ends[i], ends[i + 1] - ends[i]);
    }
  }
  result_.clear();
  if (const RV_COM6B::NumEditPattern* compiled = cache_.Find(bytes[1])) {
    compiled->EditTo(bytes[0], result_);
  } else {
    result_ = RV_COM6B::NumEditStr(bytes[0], bytes[1]);
  }
  if (result_ == bytes[2]) return true;
  ++differ_;
  std::string shown;
  AppendShown(result_, raw_, shown);
  std::string& out = output_.Buffer();
  out += "line " + std::to_string(lineNumber_) + ": \xC2\xAB" + EscapeControls(fields[0]) +
         "\xC2\xBB under \xC2\xAB" + EscapeControls(fields[1]) + "\xC2\xBB: expected \xC2\xAB" +
         EscapeControls(fields[2]) + "\xC2\xBB, got \xC2\xAB" + EscapeControls(shown) +
         "\xC2\xBB\n";
  output_.FlushIfFull();
  return false;
}

}  // namespace NumEditCli
