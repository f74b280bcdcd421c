// SPDX-License-Identifier: MIT
// Batch and check mode: what each does with one line of input.
#include "LineModes.h"

#include <cstring>
#include <new>
#include <vector>

#include "Cp932.h"
#include "EscapeControls.h"
#include "RV_COM6B.h"

namespace NumEditCli {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16 =
    "input looks like UTF-16; convert it to UTF-8 (iconv -f UTF-16 -t UTF-8)";
constexpr std::string_view kOutOfMemory = "too long to edit (out of memory)";
constexpr std::array<std::string_view, 2> kNames = {"VALUE", "PATTERN"};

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

bool LineMode::Begin(std::span<char>& line) {
  ++lineNumber_;
  const std::string_view text(line.data(), line.size());
  // Up to the first line with text: UTF-16 input may start with empty lines.
  if (!sawText_) [[unlikely]] {
    if (LooksLikeUtf16(text)) return Utf16();
    sawText_ = !text.empty();
  }
  if (!line.empty() && line.back() == '\r') line = line.first(line.size() - 1);
  if (raw_) return true;  // a NUL ends the routine's text, as documented
  if (lineNumber_ == 1 && text.starts_with(kByteOrderMark)) {
    line = line.subspan(kByteOrderMark.size());
  }
  if (const void* nul = std::memchr(line.data(), '\0', line.size())) [[unlikely]] {
    return NulLine(static_cast<std::size_t>(static_cast<const char*>(nul) - line.data()));
  }
  return true;
}

bool LineMode::Utf16() {
  output_.Flush();
  Message(err_, kUtf16);
  stopped_ = true;
  return false;
}

bool LineMode::NulLine(std::size_t offset) {
  return Bad("NUL at byte offset " + std::to_string(offset) +
             " (only --raw takes a NUL, as the end of a text)");
}

bool LineMode::Bad(std::string_view problem) {
  output_.Flush();  // so that a shared terminal shows the message in its place
  Message(err_, "line " + std::to_string(lineNumber_) + ": " + std::string(problem));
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
  if (length == std::string::npos) return Bad(std::string(kNames[field]) + ": " + error_);
  bytes = std::string_view(text.data(), length);
  return true;
}

bool LineMode::PlainIfStrict(std::string_view value) {
  if (!strict_ || RV_COM6B::IsPlainNumber(value)) return true;
  std::string shown;
  AppendShown(value, raw_, shown);
  return Bad(NotPlainNumber(shown, raw_));
}

bool Batch::Line(std::span<char> text) {
  if (!Begin(text)) return false;
  // The tab is found before the conversion: no byte of a UTF-8 character
  // other than the tab itself is a tab, nor of a code page 932 one.
  const std::string_view line(text.data(), text.size());
  const std::size_t tab = line.find('\t');
  std::string_view value, pattern;
  if (raw_ || Cp932::SameInCp932(line)) {  // most lines: nothing to convert
    value = line.substr(0, tab);
    if (tab != std::string_view::npos) pattern = line.substr(tab + 1);
  } else if (!ToRoutine(0, text.first(std::min(tab, text.size())), value) ||
             (tab != std::string_view::npos && !ToRoutine(1, text.subspan(tab + 1), pattern))) {
    return false;
  }
  // Only patterns without a tab are kept, so one found kept needs no look.
  const RV_COM6B::NumEditPattern* kept = cache_.Kept(pattern);
  if (kept == nullptr && pattern.find('\t') != std::string_view::npos) {
    return Bad("more than one tab");
  }
  if (!PlainIfStrict(value)) return false;
  std::string& out = output_.Buffer();
  const std::size_t mark = out.size();
  RV_COM6B::EditStatus status;
  try {
    if (const RV_COM6B::NumEditPattern* compiled = kept ? kept : cache_.Find(pattern)) {
      if (status_) {
        compiled->EditTo(value, out, status);
      } else {
        compiled->EditTo(value, out);
      }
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
      output_.AppendLong(RV_COM6B::NumEditStr(value, pattern, status), raw_);
    }
  } catch (const std::bad_alloc&) {
    // Drop what the line added, unless a long result was already handed on.
    if (output_.Buffer().size() > mark) output_.Buffer().resize(mark);
    return Bad(kOutOfMemory);
  }
  if (status_) (output_.Buffer() += '\t') += RV_COM6B::StatusWord(status);
  output_.Buffer() += '\n';
  output_.FlushIfFull();
  return true;
}

void Batch::BadLine(std::string_view problem) {
  std::string& out = output_.Buffer();
  if (status_) ((out += "\tbad\t") += EscapeControls(problem));
  out += '\n';
}

bool Check::Line(std::span<char> text) {
  if (!Begin(text)) return false;
  std::array<std::span<char>, 3> fields;
  std::size_t start = 0;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const std::string_view rest(text.data() + start, text.size() - start);
    const std::size_t tab = rest.find('\t');
    const bool last = i + 1 == fields.size();
    if ((tab == std::string_view::npos) != last) {
      return Bad("expected VALUE<TAB>PATTERN<TAB>EXPECTED");
    }
    fields[i] = text.subspan(start, last ? rest.size() : tab);
    start += tab + 1;
  }
  try {
    const bool agrees = Compare(fields);
    ReleaseBig();
    return agrees;
  } catch (const std::bad_alloc&) {
    // Drop what the line added to the output, unless some was handed on.
    if (output_.Buffer().size() > mark_) output_.Buffer().resize(mark_);
    std::string().swap(bytes_);
    std::string().swap(result_);
    return Bad(kOutOfMemory);
  }
}

std::string Check::Summary() const {
  return std::to_string(lineNumber_) + (lineNumber_ == 1 ? " case, " : " cases, ") +
         std::to_string(differ_) + " differ, " + std::to_string(bad_) + " bad\n";
}

void Check::ReleaseBig() {
  // One enormous line must not keep its memory for the rest of the run.
  constexpr std::size_t kBig = std::size_t{1} << 20;
  if (bytes_.capacity() > kBig) std::string().swap(bytes_);
  if (result_.capacity() > kBig) std::string().swap(result_);
}

bool Check::Compare(const std::array<std::span<char>, 3>& fields) {
  std::string_view value(fields[0].data(), fields[0].size());
  std::string_view pattern(fields[1].data(), fields[1].size());
  const std::string_view expected(fields[2].data(), fields[2].size());
  replaced_.clear();
  if (!raw_) {
    // VALUE and PATTERN become code page 932 where they are, so that a long
    // line is not held twice; EXPECTED is kept as written, for the report.
    if (!ToRoutine(0, fields[0], value) || !ToRoutine(1, fields[1], pattern)) return false;
    if (!ExpectedBytes(expected)) return Bad("EXPECTED: " + error_);
  }
  if (!PlainIfStrict(value)) return false;
  result_.clear();
  if (const RV_COM6B::NumEditPattern* compiled = cache_.Find(pattern)) {
    compiled->EditTo(value, result_);
  } else {
    result_ = RV_COM6B::NumEditStr(value, pattern);
  }
  if (Agrees(raw_ ? expected : std::string_view(bytes_))) return true;

  // The report is written a block at a time, so that it is never held whole.
  std::string& out = output_.Buffer();
  mark_ = out.size();
  // In UTF-8 the texts are quoted in guillemets; code page 932 has none, so
  // a raw report quotes in ASCII and stays all code page 932.
  const std::string_view open = raw_ ? "\"" : "\xC2\xAB", close = raw_ ? "\"" : "\xC2\xBB";
  // A text as the routine read it (or, for EXPECTED, as written), quoted.
  const auto quoted = [&](std::string_view text, bool shown) {
    out += open;
    if (shown) {
      output_.AppendShownEscaped(text, raw_);
    } else {
      output_.AppendEscaped(text);
    }
    out += close;
  };
  out += "line " + std::to_string(lineNumber_) + ": ";
  quoted(value, true);
  out += " under ";
  quoted(pattern, true);
  out += ": expected ";
  quoted(expected, false);
  out += ", got ";
  quoted(result_, true);
  out += '\n';
  ++differ_;
  mark_ = std::string::npos;
  output_.FlushIfFull();
  return false;
}

bool Check::ExpectedBytes(std::string_view expected) {
  // Each U+FFFD stands for a byte that the result shows as U+FFFD. It has
  // no code page 932 form, so it is converted as a stand-in of as many
  // bytes, U+FF61, whose place in the bytes is found by counting characters.
  constexpr std::string_view kReplacement = "\xEF\xBF\xBD", kStandIn = "\xEF\xBD\xA1";
  bytes_.assign(expected);
  std::vector<std::size_t>& characters = replaced_;  // character numbers first
  std::size_t counted = 0, characterNumber = 0;
  for (std::size_t at = bytes_.find(kReplacement); at != std::string::npos;
       at = bytes_.find(kReplacement, at + kReplacement.size())) {
    for (; counted < at; ++counted) {
      if ((static_cast<unsigned char>(bytes_[counted]) & 0xC0) != 0x80) ++characterNumber;
    }
    characters.push_back(characterNumber);
    bytes_.replace(at, kStandIn.size(), kStandIn);
  }
  const std::size_t length =
      Cp932::FromUtf8InPlace(std::span<char>(bytes_), Cp932::Unmappable::Fail, error_);
  if (length == std::string::npos) return false;
  bytes_.resize(length);
  // Character number to byte place: every character that starts with a lead
  // byte takes two bytes.
  std::size_t place = 0, character = 0;
  for (std::size_t& entry : characters) {
    for (; character < entry; ++character) place += IsLeadByte(bytes_[place]) ? 2 : 1;
    entry = place;
  }
  return true;
}

bool Check::Agrees(std::string_view expected) const {
  if (result_.size() != expected.size()) return false;
  std::size_t from = 0, walked = 0;
  for (const std::size_t place : replaced_) {
    if (std::string_view(result_).substr(from, place - from) != expected.substr(from, place - from))
      return false;
    // Where the result's characters start, up to `place`, as ToUtf8 reads them.
    while (walked < place) walked += ShownLength(result_, walked);
    if (walked != place || !ShownAsReplacement(result_, place)) return false;
    from = place + 1;
  }
  return std::string_view(result_).substr(from) == expected.substr(from);
}

}  // namespace NumEditCli
