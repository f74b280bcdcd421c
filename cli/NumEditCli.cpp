#include "NumEditCli.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string_view>
#include <utility>

#include "Cp932.h"
#include "RV_COM6B.h"

namespace NumEditCli {
namespace {

constexpr std::string_view kUsage =
    "Usage: numedit [--raw] VALUE PATTERN\n"
    "  or:  numedit [--raw] --batch [FILE]\n"
    "Edits VALUE under the numeric edit PATTERN and prints the result, exactly as\n"
    "wide as the pattern.\n"
    "\n"
    "  --batch    read cases from FILE (standard input when FILE is absent or -),\n"
    "             one VALUE<TAB>PATTERN a line, and print one result a line\n"
    "  --raw      read and print code page 932 bytes unchanged instead of UTF-8\n"
    "  --help     print this help and exit\n"
    "  --version  print the version and exit\n"
    "  --         end the options; a VALUE or PATTERN such as -12 or ---9 needs\n"
    "             none unless it is one of the options above\n"
    "\n"
    "Pattern characters: 9 digit; Z digit, a leading zero blank; - and + digit,\n"
    "a leading zero blank, and a floating sign; \\ or \xC2\xA5 digit and a floating\n"
    "currency sign; , comma; . point; any other character is a digit. An empty\n"
    "PATTERN means ---------9. A result that does not fit is all *.\n"
    "\n"
    "In batch mode a line without a tab is a VALUE with the empty PATTERN, CRLF\n"
    "line ends are accepted, an empty line is the value 0 under ---------9 and\n"
    "text after the last newline is a line of its own. A bad line (invalid\n"
    "UTF-8, a character with no code page 932 form, a second tab) gives an empty\n"
    "result line and a message naming its line number; the rest goes on.\n"
    "\n"
    "Exit status: 0 all good, 1 bad input, 2 usage error.\n"
    "\n"
    "Examples:\n"
    "  numedit 1234567 Z,ZZZ,ZZ9      prints 1,234,567\n"
    "  numedit -12 ---9               prints  -12\n"
    "  printf '12.5\\tZZ9.99\\n' | numedit --batch\n";

constexpr std::string_view kTryHelp = " (see numedit --help)";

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
  }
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
  std::string line = "numedit: ";
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) {
      char escaped[5];
      std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
      line += escaped;
    } else {
      line += c;
    }
  }
  line += '\n';
  std::fwrite(line.data(), 1, line.size(), err);
  std::fflush(err);
}

struct Options {
  bool raw = false;
  bool batch = false;
  bool help = false;
  bool version = false;
  std::vector<std::string_view> operands;
};

Options Parse(const std::vector<std::string>& args) {
  Options options;
  bool optionsEnded = false;
  for (const std::string& arg : args) {
    if (!optionsEnded) {
      if (arg == "--") {
        optionsEnded = true;
        continue;
      }
      bool* flag = arg == "--raw"       ? &options.raw
                   : arg == "--batch"   ? &options.batch
                   : arg == "--help"    ? &options.help
                   : arg == "--version" ? &options.version
                                        : nullptr;
      if (flag) {
        *flag = true;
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

// Text of the routine from a command-line or batch text; false with the
// problem in `error` when it has no code page 932 form.
bool ToRoutine(std::string_view text, bool raw, std::string& bytes, std::string& error) {
  if (raw) {
    bytes.assign(text);
    return true;
  }
  Cp932::Encoded encoded = Cp932::FromUtf8(text, Cp932::Unmappable::Fail);
  if (!encoded.ok()) {
    error = std::move(encoded.error);
    return false;
  }
  bytes = std::move(encoded.bytes);
  return true;
}

void AppendResult(std::string_view result, bool raw, std::string& out) {
  if (raw) {
    out += result;
  } else {
    out += Cp932::ToUtf8(result);
  }
  out += '\n';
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
  AppendResult(RV_COM6B::NumEditStr(value, pattern), options.raw, output.Buffer());
  if (const int error = output.Finish()) {
    Message(err, std::string("cannot write the result: ") + std::strerror(error));
    return 1;
  }
  return 0;
}

// Edits the cases of one batch, a line at a time, into `output`.
class Batch {
 public:
  Batch(bool raw, Output& output, std::FILE* err) : raw_(raw), output_(output), err_(err) {}

  /// Handles one line, without its line end; returns false for a bad line.
  bool Line(std::string_view line) {
    ++lineNumber_;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    std::string& out = output_.Buffer();
    std::string_view bytes = line;
    if (!raw_) {
      Cp932::Encoded encoded = Cp932::FromUtf8(line, Cp932::Unmappable::Fail);
      if (!encoded.ok()) return Bad(encoded.error);
      encoded_ = std::move(encoded.bytes);
      bytes = encoded_;
    }
    // No byte of a double-byte character is a tab, so splitting the code page
    // 932 bytes is safe.
    const std::size_t tab = bytes.find('\t');
    std::string_view value = bytes, pattern;
    if (tab != std::string_view::npos) {
      value = bytes.substr(0, tab);
      pattern = bytes.substr(tab + 1);
      if (pattern.find('\t') != std::string_view::npos) return Bad("more than one tab");
    }
    AppendResult(RV_COM6B::NumEditStr(value, pattern), raw_, out);
    output_.FlushIfFull();
    return true;
  }

 private:
  bool Bad(std::string_view problem) {
    output_.Flush();  // so that a shared terminal shows the message in its place
    Message(err_, "line " + std::to_string(lineNumber_) + ": " + std::string(problem));
    output_.Buffer() += '\n';
    return false;
  }

  bool raw_;
  Output& output_;
  std::FILE* err_;
  unsigned long long lineNumber_ = 0;
  std::string encoded_;
};

// Reads what is there, up to size bytes: straight from the descriptor when
// there is one, so that a pipe's lines are answered as they come.
std::size_t ReadSome(std::FILE* in, char* data, std::size_t size, int& error) {
  const int fd = fileno(in);
  if (fd < 0) {
    const std::size_t got = std::fread(data, 1, size, in);
    if (got == 0 && std::ferror(in)) error = errno ? errno : EIO;
    return got;
  }
  for (;;) {
    const ssize_t got = ::read(fd, data, size);
    if (got >= 0) return static_cast<std::size_t>(got);
    if (errno != EINTR) {
      error = errno;
      return 0;
    }
  }
}

// Feeds every line of `in` to `batch`, reading in big blocks. Returns the
// error number of a failed read, or 0; `allGood` turns false on a bad line.
int ReadLines(std::FILE* in, Batch& batch, Output& output, bool& allGood) {
  // Small inputs get a small buffer; big ones soon read a quarter MiB a time.
  constexpr std::size_t kBigBlock = std::size_t{1} << 18;
  std::string buffer(std::size_t{1} << 12, '\0');
  std::size_t start = 0, end = 0;  // the unfinished line
  for (;;) {
    if (end == buffer.size()) {
      if (start > 0 && buffer.size() >= kBigBlock) {
        std::memmove(buffer.data(), buffer.data() + start, end - start);
        end -= start;
        start = 0;
      } else {
        buffer.resize(buffer.size() * 2);
      }
    }
    int error = 0;
    const std::size_t got = ReadSome(in, buffer.data() + end, buffer.size() - end, error);
    if (error) return error;
    if (got == 0) break;
    const char* data = buffer.data();
    std::size_t scan = end;
    end += got;
    while (const void* newline = std::memchr(data + scan, '\n', end - scan)) {
      const std::size_t at = static_cast<std::size_t>(static_cast<const char*>(newline) - data);
      allGood &= batch.Line(std::string_view(data + start, at - start));
      start = scan = at + 1;
    }
    if (end < buffer.size()) output.Flush();  // the writer may be waiting for these
  }
  if (start < end) allGood &= batch.Line(std::string_view(buffer.data() + start, end - start));
  return 0;
}

int RunBatch(const Options& options, std::FILE* in, std::FILE* out, std::FILE* err) {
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
  Batch batch(options.raw, output, err);
  bool allGood = true;
  const int readError = ReadLines(file, batch, output, allGood);
  if (file != in) std::fclose(file);
  if (readError) {
    Message(err, "cannot read " + name + ": " + std::strerror(readError));
    allGood = false;
  }
  if (const int writeError = output.Finish()) {
    Message(err, std::string("cannot write the results: ") + std::strerror(writeError));
    return 1;
  }
  return allGood ? 0 : 1;
}

}  // namespace

int Run(const std::vector<std::string>& args, std::FILE* in, std::FILE* out, std::FILE* err) {
  const Options options = Parse(args);
  if (options.help || options.version) {
    Output output(out);
    output.Buffer() =
        options.help ? std::string(kUsage) : "numedit " + std::string(NUMEDIT_VERSION) + "\n";
    if (const int error = output.Finish()) {
      Message(err, std::string("cannot write: ") + std::strerror(error));
      return 1;
    }
    return 0;
  }
  const std::size_t operands = options.operands.size();
  if (options.batch) {
    if (operands > 1) {
      return UsageError(err, "unexpected argument '" + std::string(options.operands[1]) + "'");
    }
    return RunBatch(options, in, out, err);
  }
  if (operands == 0) return UsageError(err, "missing VALUE and PATTERN");
  if (operands == 1) return UsageError(err, "missing PATTERN");
  if (operands > 2) {
    return UsageError(err, "unexpected argument '" + std::string(options.operands[2]) + "'");
  }
  return RunSingle(options, out, err);
}

}  // namespace NumEditCli
