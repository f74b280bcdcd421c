#include "NumEditCli.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "Cp932.h"
#include "EscapeControls.h"
#include "RV_COM6B.h"

namespace NumEditCli {
namespace {

constexpr std::string_view kUsage =
    "Usage: numedit [--raw] VALUE PATTERN\n"
    "  or:  numedit [--raw] --batch [FILE]\n"
    "  or:  numedit [--raw] --check [FILE]\n"
    "  or:  numedit [--raw] --probe PATTERN\n"
    "Edits VALUE under the numeric edit PATTERN and prints the result, exactly as\n"
    "wide as the pattern.\n"
    "\n"
    "  --batch    read cases from FILE (standard input when FILE is absent or -),\n"
    "             one VALUE<TAB>PATTERN a line, and print one result a line\n"
    "  --check    read VALUE<TAB>PATTERN<TAB>EXPECTED lines from FILE (or standard\n"
    "             input), print each line whose result differs from EXPECTED\n"
    "             (compared byte for byte, spaces included) and a summary\n"
    "  --probe    show PATTERN on 0, 1, -1, its smallest fraction, the largest\n"
    "             values that fit and the smallest that overflows, then its width,\n"
    "             digit positions and floating signs\n"
    "  --raw      read and print code page 932 bytes unchanged instead of UTF-8\n"
    "  --help     print this help and exit\n"
    "  --version  print the version and exit\n"
    "  --         end the options; a VALUE or PATTERN such as -12, ---9 or --9.99\n"
    "             needs none, but one that starts with -- and a letter does\n"
    "\n"
    "Pattern characters: 9 digit; Z digit, a leading zero blank; - and + digit,\n"
    "a leading zero blank, and a floating sign; \\ or \xC2\xA5 digit and a floating\n"
    "currency sign; , comma; . point; any other character is a digit. An empty\n"
    "PATTERN means ---------9. A result that does not fit is all *.\n"
    "\n"
    "In batch and check mode, CRLF line ends and a UTF-8 byte-order mark at the\n"
    "start are accepted, and text after the last newline is a line of its own.\n"
    "In batch mode a line without a tab is a VALUE with the empty PATTERN, and an\n"
    "empty line is the value 0 under ---------9. A bad line (invalid UTF-8, a\n"
    "character with no code page 932 form, a tab too many, a line too long for\n"
    "the memory) gives a message naming its line number and, in batch mode, an\n"
    "empty result line; the rest goes on. Every complete line read is answered\n"
    "before numedit waits for more input, so a program may write cases through\n"
    "a pipe and wait for their results. numedit stops at the first failed write.\n"
    "\n"
    "Exit status: 0 all good, 1 bad input, a result that differs in check mode or\n"
    "a failed write, 2 usage error.\n"
    "\n"
    "Examples:\n"
    "  numedit 1234567 Z,ZZZ,ZZ9      prints 1,234,567\n"
    "  numedit -12 ---9               prints  -12\n"
    "  printf '12.5\\tZZ9.99\\n' | numedit --batch\n"
    "  printf '12.5\\tZZ9.99\\t 12.50\\n' | numedit --check\n"
    "  numedit --probe ZZ,ZZ9.99\n";

constexpr std::string_view kTryHelp = " (see numedit --help)";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kOutOfMemory = "too long to edit (out of memory)";

// Appends a result of the routine as the user sees it.
void AppendShown(std::string_view result, bool raw, std::string& out) {
  if (raw) {
    out += result;
  } else {
    Cp932::AppendUtf8(result, out);
  }
}

// Collects output in one big block and hands it to stdio in large writes;
// remembers the first failure so that it can be reported once.
class Output {
 public:
  explicit Output(std::FILE* file) : file_(file) {}

  std::string& Buffer() { return buffer_; }
  void FlushIfFull() {
    if (buffer_.size() >= kBlock) Flush();
  }
  /// Hands the collected output to the file, right through stdio's buffer.
  void Flush() {
    if (error_ == 0 && !buffer_.empty() &&
        std::fwrite(buffer_.data(), 1, buffer_.size(), file_) != buffer_.size()) {
      error_ = errno ? errno : EIO;
    }
    if (error_ == 0 && std::fflush(file_) != 0) error_ = errno ? errno : EIO;
    buffer_.clear();
    // One enormous result must not keep its memory for the rest of the run.
    if (buffer_.capacity() > 4 * kBlock) std::string().swap(buffer_);
  }
  /// Appends a long result as shown, a block at a time, so that it is never
  /// held twice.
  void AppendLong(std::string_view result, bool raw) {
    while (!result.empty()) {
      std::size_t size = std::min(result.size(), kBlock);
      // A block of code page 932 ends before a byte that cannot be the second
      // of a pair, so that no pair is split.
      while (!raw && size < result.size() && static_cast<unsigned char>(result[size]) >= 0x40) {
        ++size;
      }
      AppendShown(result.substr(0, size), raw, buffer_);
      result.remove_prefix(size);
      if (!result.empty()) Flush();
    }
  }
  /// True once a write has failed: nothing more reaches the file.
  bool Failed() const { return error_ != 0; }
  /// Flushes everything; returns the error number of the first failed write, or 0.
  int Finish() {
    Flush();
    return error_;
  }

 private:
  static constexpr std::size_t kBlock = std::size_t{1} << 16;
  std::FILE* file_;
  std::string buffer_;
  int error_ = 0;
};

// Writes one line to stderr; control characters of names and arguments are
// shown as \xNN so that the message stays one line.
void Message(std::FILE* err, std::string_view text) {
  std::string line = "numedit: " + EscapeControls(text) + '\n';
  std::fwrite(line.data(), 1, line.size(), err);
  std::fflush(err);
}

// Flushes `output` and returns `status`, or 1 after the message "PROBLEM:
// reason" when a write failed.
int Finish(Output& output, std::FILE* err, std::string_view problem, int status = 0) {
  if (const int error = output.Finish()) {
    Message(err, std::string(problem) + ": " + std::strerror(error));
    return 1;
  }
  return status;
}

enum class Mode { Single, Batch, Check, Probe };

struct Options {
  Mode mode = Mode::Single;
  int modes = 0;  // how many of --batch, --check and --probe were given
  bool raw = false;
  bool help = false;
  bool version = false;
  std::string_view unknown;  // the first word that looks like an option but is none
  std::vector<std::string_view> operands;
};

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

Options Parse(const std::vector<std::string>& args) {
  Options options;
  bool optionsEnded = false;
  for (const std::string& arg : args) {
    if (!optionsEnded) {
      if (arg == "--") {
        optionsEnded = true;
        continue;
      }
      if (arg == "--raw" || arg == "--help" || arg == "--version") {
        (arg == "--raw" ? options.raw : arg == "--help" ? options.help : options.version) = true;
        continue;
      }
      if (arg == "--batch" || arg == "--check" || arg == "--probe") {
        options.mode = arg == "--batch"   ? Mode::Batch
                       : arg == "--check" ? Mode::Check
                                          : Mode::Probe;
        ++options.modes;
        continue;
      }
      // Values and patterns may start with dashes (-12, --9.99, --,--9), but
      // none goes on with a letter after two: that is a mistyped option.
      if (arg.size() > 2 && arg.starts_with("--") && IsAsciiLetter(arg[2])) {
        if (options.unknown.empty()) options.unknown = arg;
        continue;
      }
    }
    options.operands.push_back(arg);
  }
  return options;
}

int UsageError(std::FILE* err, std::string text) {
  Message(err, text.append(kTryHelp));
  return 2;
}

// Text of the routine from a command-line text; false with the problem in
// `error` when it has no code page 932 form.
bool ToRoutine(std::string_view text, bool raw, std::string& bytes, std::string& error) {
  bytes.clear();
  if (raw) {
    bytes.assign(text);
    return true;
  }
  return Cp932::AppendFromUtf8(text, Cp932::Unmappable::Fail, bytes, error);
}

int RunSingle(const Options& options, std::FILE* out, std::FILE* err) {
  std::string value, pattern, error;
  if (!ToRoutine(options.operands[0], options.raw, value, error)) {
    Message(err, "VALUE: " + error);
    return 1;
  }
  if (!ToRoutine(options.operands[1], options.raw, pattern, error)) {
    Message(err, "PATTERN: " + error);
    return 1;
  }
  Output output(out);
  AppendShown(RV_COM6B::NumEditStr(value, pattern), options.raw, output.Buffer());
  output.Buffer() += '\n';
  return Finish(output, err, "cannot write the result");
}

// The compiled forms of the patterns met last. A file with a handful of
// patterns compiles each once; one with a new pattern on every line replaces
// them in turn, so the cache never holds more than kSets * kWays patterns of
// at most kLongest bytes. A pattern can only sit in the kWays places of the
// set its hash names; a miss there replaces the one used longest ago.
class PatternCache {
 public:
  /// The compiled form of `pattern` when it is kept, else nullptr.
  const RV_COM6B::NumEditPattern* Kept(std::string_view pattern) {
    return pattern.size() > kLongest ? nullptr : InSet(SetOf(pattern), pattern);
  }

  /// The compiled form of `pattern`, compiled now when it is not kept, or
  /// nullptr when it is too long to keep.
  const RV_COM6B::NumEditPattern* Find(std::string_view pattern) {
    if (pattern.size() > kLongest) return nullptr;
    Slot* const set = SetOf(pattern);
    if (const RV_COM6B::NumEditPattern* kept = InSet(set, pattern)) return kept;
    Slot* const oldest = std::min_element(
        set, set + kWays, [](const Slot& a, const Slot& b) { return a.used < b.used; });
    // In this order a failure leaves the slot empty, never mismatched.
    oldest->compiled.reset();
    oldest->key.assign(pattern);
    oldest->compiled.emplace(pattern);
    oldest->used = ++clock_;
    return &*oldest->compiled;
  }

 private:
  static constexpr std::size_t kSets = 16;
  static constexpr std::size_t kWays = 4;
  static constexpr std::size_t kLongest = 256;

  struct Slot {
    std::string key;
    std::optional<RV_COM6B::NumEditPattern> compiled;
    unsigned long long used = 0;  // clock_ when last found
  };

  // Patterns are short and this runs for every line: the length and two
  // overlapping loads, from the front and the back, cover a pattern of up to
  // sixteen bytes whole; a longer one adds its middle a word at a time.
  static std::size_t Hash(std::string_view text) {
    constexpr std::uint64_t kMultiplier = 0x9E3779B97F4A7C15ull;
    const char* const data = text.data();
    const std::size_t size = text.size();
    std::uint64_t front = 0, back = 0;
    if (size >= 8) {
      std::memcpy(&front, data, 8);
      std::memcpy(&back, data + size - 8, 8);
    } else if (size >= 4) {
      std::uint32_t front4, back4;
      std::memcpy(&front4, data, 4);
      std::memcpy(&back4, data + size - 4, 4);
      front = front4;
      back = back4;
    } else if (size > 0) {
      front = static_cast<unsigned char>(data[0]) |
              static_cast<unsigned char>(data[size / 2]) << 8 |
              static_cast<unsigned char>(data[size - 1]) << 16;
    }
    std::uint64_t hash = ((size * kMultiplier) ^ front) * kMultiplier ^ back;
    for (std::size_t i = 8; i + 8 < size; i += 8) {
      std::uint64_t word;
      std::memcpy(&word, data + i, 8);
      hash = (hash * kMultiplier) ^ word;
    }
    hash *= kMultiplier;
    return static_cast<std::size_t>(hash >> 40);
  }

  Slot* SetOf(std::string_view pattern) { return &slots_[Hash(pattern) % kSets * kWays]; }

  const RV_COM6B::NumEditPattern* InSet(Slot* set, std::string_view pattern) {
    for (Slot* slot = set; slot != set + kWays; ++slot) {
      if (slot->compiled && slot->key == pattern) {
        slot->used = ++clock_;
        return &*slot->compiled;
      }
    }
    return nullptr;
  }

  std::array<Slot, kSets * kWays> slots_;
  unsigned long long clock_ = 0;
};

// What batch and check mode share: the line count, CRLF, the byte-order
// mark, and a message for a bad line.
class LineMode {
 public:
  LineMode(bool raw, Output& output, std::FILE* err) : raw_(raw), output_(output), err_(err) {}

  /// Reports a line that did not fit in memory, without its text.
  void TooLong() {
    ++lineNumber_;
    Bad(kOutOfMemory);
  }

 protected:
  /// Counts a line and takes off its line end and, on the first line of
  /// UTF-8 input, a byte-order mark.
  std::span<char> Begin(std::span<char> line) {
    ++lineNumber_;
    if (!line.empty() && line.back() == '\r') line = line.first(line.size() - 1);
    if (!raw_ && lineNumber_ == 1 &&
        std::string_view(line.data(), line.size()).starts_with(kByteOrderMark)) {
      line = line.subspan(kByteOrderMark.size());
    }
    return line;
  }

  /// Reports a bad line on stderr; always false.
  bool Bad(std::string_view problem) {
    output_.Flush();  // so that a shared terminal shows the message in its place
    Message(err_, "line " + std::to_string(lineNumber_) + ": " + std::string(problem));
    BadLine();
    return false;
  }
  virtual void BadLine() {}

  bool raw_;
  Output& output_;
  std::FILE* err_;
  unsigned long long lineNumber_ = 0;
  PatternCache cache_;
};

// Edits the cases of one batch, a line at a time, into the output.
class Batch : public LineMode {
 public:
  using LineMode::LineMode;

  /// Handles one line, without its line end; returns false for a bad line.
  bool Line(std::span<char> text) {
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

 private:
  void BadLine() override { output_.Buffer() += '\n'; }

  std::string result_;  // the routine's bytes before they become UTF-8
  std::string error_;
};

// Compares the results of lines VALUE<TAB>PATTERN<TAB>EXPECTED with EXPECTED.
class Check : public LineMode {
 public:
  using LineMode::LineMode;

  /// Handles one line, without its line end; returns false unless it agrees.
  bool Line(std::span<char> text) {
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

  /// The closing summary line.
  std::string Summary() const {
    return std::to_string(lineNumber_) + " cases, " + std::to_string(differ_) + " differ, " +
           std::to_string(bad_) + " bad\n";
  }

 private:
  static constexpr std::array<std::string_view, 3> kNames = {"VALUE", "PATTERN", "EXPECTED"};

  bool Compare(const std::array<std::string_view, 3>& fields) {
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

  void BadLine() override { ++bad_; }

  unsigned long long differ_ = 0;
  unsigned long long bad_ = 0;
  std::string bytes_;
  std::string result_;
  std::string error_;
};

// A buffer that grows in place where it can (realloc), so that a long line
// never needs its old and new copies at once, and that reports running out of
// memory instead of throwing.
class LineBuffer {
 public:
  LineBuffer() = default;
  LineBuffer(const LineBuffer&) = delete;
  LineBuffer& operator=(const LineBuffer&) = delete;
  ~LineBuffer() { std::free(data_); }

  char* data() { return data_; }
  std::size_t capacity() const { return capacity_; }
  /// Grows to `capacity` bytes, keeping the contents; false when out of memory.
  bool Grow(std::size_t capacity) {
    void* grown = std::realloc(data_, capacity);
    if (!grown) return false;
    data_ = static_cast<char*>(grown);
    capacity_ = capacity;
    return true;
  }

 private:
  char* data_ = nullptr;
  std::size_t capacity_ = 0;
};

// Reads what is there, up to size bytes: first what the stream has buffered,
// then straight from its descriptor, so that a pipe's lines are answered as
// they come instead of after a full block.
std::size_t ReadSome(std::FILE* in, char* data, std::size_t size, int& error) {
  std::size_t wanted = size;
#if defined(__GLIBC__)
  // Bytes that the stream has read from its file but not yet handed out.
  const auto buffered = static_cast<std::size_t>(in->_IO_read_end - in->_IO_read_ptr);
  const int fd = fileno(in);
  if (fd >= 0 && buffered == 0) {
    for (;;) {
      const ssize_t got = ::read(fd, data, size);
      if (got >= 0) return static_cast<std::size_t>(got);
      if (errno != EINTR) {
        error = errno;
        return 0;
      }
    }
  }
  if (fd >= 0) wanted = std::min(size, buffered);  // served from the buffer alone
#endif
  const std::size_t got = std::fread(data, 1, wanted, in);
  if (got == 0 && std::ferror(in)) error = errno ? errno : EIO;
  return got;
}

// Feeds every line of `in` to `mode` (its Line and TooLong), reading in big
// blocks, and hands the output on after each read: a writer may be waiting
// for the answers before it writes more. Stops at the first failed write.
// Returns the error number of a failed read, or 0; `allGood` turns false on
// a bad line.
template <typename LineHandler>
int ReadLines(std::FILE* in, LineHandler& mode, Output& output, bool& allGood) {
  // Small inputs get a small buffer; big ones soon read a quarter MiB a time.
  // A huge line grows the buffer by a quarter at a time (realloc moves no
  // bytes at these sizes), so that it takes little more than its length.
  constexpr std::size_t kFirstBlock = std::size_t{1} << 12;
  constexpr std::size_t kBigBlock = std::size_t{1} << 18;
  constexpr std::size_t kHugeLine = std::size_t{1} << 24;
  LineBuffer buffer;
  if (!buffer.Grow(kFirstBlock)) throw std::bad_alloc();
  std::size_t start = 0, end = 0;  // the unfinished line
  bool skipping = false;           // the rest of a line too long for the memory
  const auto moveLineDown = [&] {
    std::memmove(buffer.data(), buffer.data() + start, end - start);
    end -= start;
    start = 0;
  };
  while (!output.Failed()) {
    if (end == buffer.capacity()) {
      const std::size_t capacity = buffer.capacity();
      if (skipping) {
        start = end = 0;
      } else if (start > 0 && capacity >= kBigBlock) {
        moveLineDown();
      } else if (!buffer.Grow(capacity < kBigBlock   ? 2 * capacity
                              : capacity < kHugeLine ? capacity + capacity / 2
                                                     : capacity + capacity / 4)) {
        if (start > 0) {  // moving the line down makes room
          moveLineDown();
        } else {
          mode.TooLong();
          allGood = false;
          skipping = true;
          start = end = 0;
        }
      }
    }
    int error = 0;
    const std::size_t got = ReadSome(in, buffer.data() + end, buffer.capacity() - end, error);
    if (error) return error;
    if (got == 0) break;
    char* data = buffer.data();
    std::size_t scan = end;
    end += got;
    while (const void* newline = std::memchr(data + scan, '\n', end - scan)) {
      const std::size_t at = static_cast<std::size_t>(static_cast<const char*>(newline) - data);
      if (skipping) {
        skipping = false;
      } else {
        allGood &= mode.Line(std::span<char>(data + start, at - start));
      }
      start = scan = at + 1;
    }
    if (skipping) start = end;
    output.Flush();
  }
  if (!skipping && start < end && !output.Failed()) {
    allGood &= mode.Line(std::span<char>(buffer.data() + start, end - start));
  }
  return 0;
}

// Runs batch or check mode over FILE or the standard input.
template <typename LineHandler>
int RunLines(const Options& options, std::FILE* in, std::FILE* out, std::FILE* err) {
  std::string name = "standard input";
  std::FILE* file = in;
  if (!options.operands.empty() && options.operands[0] != "-") {
    const std::string path(options.operands[0]);
    name = '\'';
    name += path;
    name += '\'';
    file = std::fopen(path.c_str(), "rb");
    if (!file) {
      Message(err, "cannot open " + name + ": " + std::strerror(errno));
      return 1;
    }
  }
  Output output(out);
  LineHandler mode(options.raw, output, err);
  bool allGood = true;
  int readError = 0;
  try {
    readError = ReadLines(file, mode, output, allGood);
  } catch (...) {
    if (file != in) std::fclose(file);
    throw;
  }
  if (file != in) std::fclose(file);
  if (readError) {
    Message(err, "cannot read " + name + ": " + std::strerror(readError));
    allGood = false;
  }
  if constexpr (std::is_same_v<LineHandler, Check>) {
    if (!output.Failed()) output.Buffer() += mode.Summary();
  }
  return Finish(output, err, "cannot write the results", allGood ? 0 : 1);
}

// Shows the pattern at its limits. Every figure comes from editing values
// with the routine: a limit is where a lengthening run of digits first
// overflows (shows '*').
int RunProbe(const Options& options, std::FILE* out, std::FILE* err) {
  std::string pattern, error;
  if (!ToRoutine(options.operands[0], options.raw, pattern, error)) {
    Message(err, "PATTERN: " + error);
    return 1;
  }
  const RV_COM6B::NumEditPattern compiled(pattern);
  const std::size_t width = compiled.Width();
  const auto overflows = [](const std::string& result) {
    return result.find('*') != std::string::npos;
  };

  // Fraction digits: the longest .0…01 whose result differs from that of 0.
  const std::string zero = compiled.Edit("0");
  std::size_t fraction = 0;
  while (fraction < width && compiled.Edit("." + std::string(fraction, '0') + "1") != zero) {
    ++fraction;
  }
  const std::string fractionNines = fraction > 0 ? "." + std::string(fraction, '9') : "";

  // Integer digits: the longest run of 9s that still fits and shows; then
  // the longest negative run that fits.
  std::size_t integer = 0;
  while (integer <= width) {
    const std::string nines(integer + 1, '9');
    if (overflows(compiled.Edit(nines + fractionNines)) || compiled.Edit(nines) == zero) break;
    ++integer;
  }
  std::optional<std::size_t> negative;
  for (std::size_t digits = integer + 1; digits-- > 0;) {
    if (digits == 0 && fraction == 0) break;  // no value to try
    std::string value = "-";
    value.append(digits, '9') += fractionNines;
    if (!overflows(compiled.Edit(value))) {
      negative = digits;
      break;
    }
  }

  std::vector<std::string> values = {"0", "1", "-1"};
  const auto show = [&](std::string value) {
    if (std::find(values.begin(), values.end(), value) == values.end()) values.push_back(value);
  };
  if (fraction > 0) {
    const std::string smallest = "." + std::string(fraction - 1, '0') + "1";
    show(smallest);
    show("-" + smallest);
  }
  if (integer > 0 || fraction > 0) show(std::string(integer, '9') + fractionNines);
  if (negative) show("-" + std::string(*negative, '9') + fractionNines);
  const std::string firstOverflow = "1" + std::string(integer, '0');
  if (overflows(compiled.Edit(firstOverflow))) show(firstOverflow);

  // A sign or currency sign floats when it moves with the number of digits.
  const auto floats = [&](std::string_view sign, char mark, std::optional<std::size_t> digits) {
    if (!digits || *digits < 2) return false;  // one place only
    const std::size_t one = compiled.Edit(std::string(sign) + "1").find(mark);
    const std::size_t many =
        compiled.Edit(std::string(sign) + "1" + std::string(*digits - 1, '0')).find(mark);
    return one != std::string::npos && many != std::string::npos && one != many;
  };
  const bool floatingSign = floats("-", '-', negative);
  const bool floatingCurrency = floats("", '\x5C', integer);

  std::size_t column = 0;
  for (const std::string& value : values) column = std::max(column, value.size());
  Output output(out);
  std::string& text = output.Buffer();
  for (const std::string& value : values) {
    text += value;
    text.append(column + 2 - value.size(), ' ');
    AppendShown(compiled.Edit(value), options.raw, text);
    text += '\n';
  }
  text += "width " + std::to_string(width) + ", digit positions " + std::to_string(integer) +
          " integer and " + std::to_string(fraction) + " fraction, floating sign " +
          (floatingSign ? "yes" : "no") + ", floating currency sign " +
          (floatingCurrency ? "yes" : "no") + "\n";
  return Finish(output, err, "cannot write the results");
}

int RunOptions(const Options& options, std::FILE* in, std::FILE* out, std::FILE* err) {
  if (!options.unknown.empty()) {
    return UsageError(err, "unknown option '" + std::string(options.unknown) + "'");
  }
  if (options.modes > 1) return UsageError(err, "give only one of --batch, --check and --probe");
  if (options.help || options.version) {
    Output output(out);
    output.Buffer() =
        options.help ? std::string(kUsage) : "numedit " + std::string(NUMEDIT_VERSION) + "\n";
    return Finish(output, err, "cannot write");
  }
  const std::size_t operands = options.operands.size();
  const std::size_t allowed = options.mode == Mode::Single ? 2 : 1;
  if (options.mode == Mode::Single && operands == 0) {
    return UsageError(err, "missing VALUE and PATTERN");
  }
  if (options.mode == Mode::Single && operands == 1) return UsageError(err, "missing PATTERN");
  if (options.mode == Mode::Probe && operands == 0) return UsageError(err, "missing PATTERN");
  if (operands > allowed) {
    return UsageError(err, "unexpected argument '" + std::string(options.operands[allowed]) + "'");
  }
  if (!options.raw) {
    if (const std::string problem = Cp932::ConverterProblem(); !problem.empty()) {
      Message(err, "cannot convert text: " + problem);
      return 1;
    }
  }
  switch (options.mode) {
    case Mode::Batch: return RunLines<Batch>(options, in, out, err);
    case Mode::Check: return RunLines<Check>(options, in, out, err);
    case Mode::Probe: return RunProbe(options, out, err);
    case Mode::Single: break;
  }
  return RunSingle(options, out, err);
}

}  // namespace

int Run(const std::vector<std::string>& args, std::FILE* in, std::FILE* out, std::FILE* err) {
  try {
    return RunOptions(Parse(args), in, out, err);
  } catch (const std::bad_alloc&) {
    Message(err, "out of memory");
  } catch (const std::exception& error) {
    Message(err, error.what());
  }
  return 1;
}

}  // namespace NumEditCli
