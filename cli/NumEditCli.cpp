// SPDX-License-Identifier: MIT
// numedit's entry: the options checked, then the mode they name run.
#include "NumEditCli.h"

#include <cerrno>
#include <cstring>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "Batch.h"
#include "Check.h"
#include "Cobol.h"
#include "CobolBatch.h"
#include "Cp932.h"
#include "LineReader.h"
#include "Lint.h"
#include "Messages.h"
#include "NumEditUtf8.h"
#include "Options.h"
#include "Output.h"
#include "Probe.h"
#include "RV_COM6B.h"
#include "Usage.h"

namespace NumEditCli {
namespace {

// Carries a parsed command line through to an exit status. Run calls RunOptions, which turns down
// option sets that don't fit together with status 2 before it opens an input, then picks one mode.
// A single edit ends in RunSingle, while batch and check go through RunLines, where ReadLines
// feeds a line handler. Both collect results in an Output, whose Finish flushes them and turns a
// failed write into status 1. RunSingle reads two operands without counting them, so it relies on
// the count made in RunOptions.
int RunSingle(const Options& options, std::FILE* out, std::FILE* err) {
  const std::string_view value = options.operands[0], pattern = options.operands[1];
  std::string result;
  RV_COM6B::EditStatus status;
  if (options.raw) {
    result = RV_COM6B::NumEditStr(value, pattern, status);
  } else {
    RV_COM6B::Utf8Edit edit = RV_COM6B::NumEditStrUtf8(value, pattern);
    if (!edit.ok()) {
      Message(err, edit.error);
      return 1;
    }
    result = std::move(edit.text);
    status = edit.status;
  }
  // The edit comes first, so in UTF-8 mode its own error is reported ahead of this one. No Output
  // exists yet, so a refused value leaves the output empty. Without --strict the same value is
  // printed as edited and the status stays 0.
  if (options.strict &&
      !(options.raw ? RV_COM6B::IsPlainNumber(value) : RV_COM6B::IsPlainNumberUtf8(value))) {
    Message(err, NotPlainNumber(value, options.raw));
    return 1;
  }
  Output output(out);
  output.Buffer() = std::move(result);
  if (options.status) (output.Buffer() += '\t') += RV_COM6B::StatusWord(status);
  output.Buffer() += '\n';
  return output.Finish(err);
}

// Runs batch or check mode over FILE or the standard input; `extra` goes to
// the mode's constructor.
template <typename LineHandler, typename... Extra>
int RunLines(const Options& options, std::FILE* in, std::FILE* out, std::FILE* err,
             Extra&&... extra) {
  std::string name = "standard input";
  std::FILE* file = in;
  // No operand and "-" both mean the caller's stream; a file that is really called "-" can be
  // given as "./-".
  if (!options.operands.empty() && options.operands[0] != "-") {
    // fopen needs a terminating NUL, which a string_view does not promise, hence the copy.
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
  // The handler keeps working on this Output while ReadLines flushes it, so both must live until
  // Finish below. Batch gets the pattern through `extra`, CobolBatch the pattern and the sending
  // item, and Check nothing.
  LineHandler mode(options, output, err, nullptr, std::forward<Extra>(extra)...);
  bool allGood = true;
  int readError = 0;
  // The file is a bare pointer, so an exception, such as the bad_alloc ReadLines throws when it
  // gets no first buffer, would leak it unless it were closed here. Rethrowing leaves the message
  // to Run. The caller's `in` stays open on both paths.
  try {
    readError = ReadLines(file, mode, output, allGood);
  } catch (...) {
    if (file != in) std::fclose(file);
    throw;
  }
  if (file != in) std::fclose(file);
  // The error number was returned by value, so the fclose above cannot disturb it. Results of
  // lines read before the failure are kept and still written; only the exit status turns to 1.
  if (readError) {
    Message(err, "cannot read " + name + ": " + std::strerror(readError));
    allGood = false;
  }
  // The handler's closing step is skipped once a write has failed or the mode has stopped itself.
  // The Output is finished regardless, as that is where a failed write gets reported.
  if (!output.Failed() && !mode.Stopped()) mode.Finish();
  return output.Finish(err, allGood ? 0 : 1);
}

// The checks run in order and the first that fails decides the message, so later ones may rely on
// earlier ones. They also come before --help, so --help with both --batch and --check is a usage
// error.
int RunOptions(const Options& options, std::FILE* in, std::FILE* out, std::FILE* err) {
  if (!options.unknown.empty()) {
    return UsageError(err, "unknown option '" + std::string(options.unknown) + "'");
  }
  // The count is of occurrences, so --batch given twice is refused too. Past this point
  // options.mode is the one mode given, or Single.
  if (options.modes > 1) {
    return UsageError(err, "give only one of --batch, --check, --probe and --lint");
  }
  if (options.status && options.mode != Mode::Single && options.mode != Mode::Batch) {
    return UsageError(err, "--status goes with VALUE PATTERN or --batch");
  }
  if (options.strict && (options.mode == Mode::Probe || options.mode == Mode::Lint)) {
    return UsageError(err, "--strict goes with VALUE PATTERN, --batch or --check");
  }
  if (options.patternMissing) return UsageError(err, "--pattern needs a PATTERN");
  if (!options.missingArgument.empty()) {
    const std::string_view name = options.missingArgument;
    return UsageError(err,
                      std::string(name) + (name == "--currency-sign"    ? " needs a STRING"
                                           : name == "--picture-symbol" ? " needs a CHARACTER"
                                           : name == "--from"           ? " needs a DESCRIPTION"
                                                              : " needs " + ChoiceWords(name)));
  }
  // Either spelling of the character set counts here, so the next two checks treat --ebcdic like
  // --charset and differ only in the name they report.
  const bool charset = options.charset || options.ebcdic;
  if ((options.from || options.stored || charset) && !options.cobol) {
    return UsageError(err, std::string(options.from      ? "--from"
                                       : options.stored  ? "--stored"
                                       : options.charset ? "--charset"
                                                         : "--ebcdic") +
                               " goes with --cobol");
  }
  if ((options.stored || charset) && !options.from) {
    return UsageError(err, std::string(options.stored    ? "--stored"
                                       : options.charset ? "--charset"
                                                         : "--ebcdic") +
                               " tells how a sending item's bytes are given: give --from too");
  }
  if (options.dialect && !options.cobol && !options.compare) {
    return UsageError(err, "--dialect goes with --cobol or --compare");
  }
  // Words are checked before StoredForm is called and before --charset is compared with "ebcdic"
  // below, so that code meets accepted words only.
  for (const auto& [name, word] : {std::pair{std::string_view("--stored"), options.stored},
                                   std::pair{std::string_view("--charset"), options.charset},
                                   std::pair{std::string_view("--dialect"), options.dialect}}) {
    if (word && !ChoiceValue(name, *word)) {
      return UsageError(err, std::string(name) + " takes " + ChoiceWords(name) + ", not '" +
                                 std::string(*word) + "'");
    }
  }
  // --ebcdic together with --charset ebcdic passes, since the two agree; another character set
  // contradicts it.
  if (options.ebcdic && options.charset && *options.charset != "ebcdic") {
    return UsageError(err, "--ebcdic is --charset ebcdic: give one of them");
  }
  if (options.from &&
      (options.compare || (options.mode != Mode::Single && options.mode != Mode::Batch))) {
    return UsageError(err, "--from goes with VALUE PICTURE or --batch");
  }
  if (options.from && options.mode == Mode::Batch &&
      StoredForm(options) == RV_COM6B::Cobol::ValueForm::kBytes) {
    return UsageError(err,
                      "--stored raw goes with VALUE PICTURE: a batch's lines are text, and a "
                      "record's bytes may hold a tab or a line end; give them with --stored hex");
  }
  if (options.pattern && options.mode != Mode::Batch) {
    return UsageError(err, "--pattern goes with --batch");
  }
  if (options.header && options.mode != Mode::Batch && options.mode != Mode::Check) {
    return UsageError(err, "--header goes with --batch or --check");
  }
  if (options.compare && options.cobol) {
    return UsageError(err, "--compare edits by both rules: give it without --cobol");
  }
  if (options.compare && options.mode != Mode::Single && options.mode != Mode::Batch) {
    return UsageError(err, "--compare goes with VALUE PATTERN or --batch");
  }
  if ((options.decimalComma || options.blankWhenZero) && !options.cobol && !options.compare) {
    return UsageError(err,
                      std::string(options.decimalComma ? "--decimal-comma" : "--blank-when-zero") +
                          " goes with --cobol or --compare");
  }
  if ((options.currencySign || options.pictureSymbol) && !options.cobol && !options.compare) {
    return UsageError(err,
                      std::string(options.currencySign ? "--currency-sign" : "--picture-symbol") +
                          " goes with --cobol or --compare");
  }
  if (options.pictureSymbol && !options.currencySign) {
    return UsageError(err, "--picture-symbol names the symbol of a --currency-sign: give both");
  }
  // Answered before operands are counted and the converter is tried, so help needs neither a VALUE
  // nor a working conversion. With both options given, help wins.
  if (options.help || options.version) {
    Output output(out);
    output.Buffer() =
        options.help ? std::string(Usage()) : "numedit " + std::string(NUMEDIT_VERSION) + "\n";
    return output.Finish(err);
  }
  const std::size_t operands = options.operands.size();
  // Single takes VALUE and PATTERN; batch and check take one file, probe and lint one pattern.
  // With three operands in Single, `allowed` is 2 and operands[2], the first one too many, is
  // named below.
  const std::size_t allowed = options.mode == Mode::Single ? 2 : 1;
  if (options.mode == Mode::Single && operands == 0) {
    return UsageError(err, "missing VALUE and PATTERN");
  }
  if (options.mode == Mode::Single && operands == 1) return UsageError(err, "missing PATTERN");
  // Batch and check are left out because without an operand they read the standard input.
  if ((options.mode == Mode::Probe || options.mode == Mode::Lint) && operands == 0) {
    return UsageError(err, "missing PATTERN");
  }
  if (operands > allowed) {
    return UsageError(err, "unexpected argument '" + std::string(options.operands[allowed]) + "'");
  }
  // Tried once up front, so that a converter that does not work gives one message and status 1
  // instead of trouble in the middle of a run. With --raw the bytes are used as given and the
  // check is skipped.
  if (!options.raw) {
    if (const std::string problem = Cp932::ConverterProblem(); !problem.empty()) {
      Message(err, "cannot convert text: " + problem);
      return 1;
    }
  }
  if (options.currencySign) {
    if (const std::string problem = CheckCobolOptions(options); !problem.empty()) {
      return UsageError(err, problem);
    }
  }
  switch (options.mode) {
    case Mode::Batch: {
      std::optional<std::string> pattern;  // the code page 932 bytes of --pattern
      // emplace() fills the optional only when --pattern was given, so an empty optional still
      // tells the handler that there is no common pattern. PatternBytes has written its own
      // message when it fails.
      if (options.pattern && !PatternBytes(*options.pattern, options.raw, pattern.emplace(), err,
                                           options.cobol ? "PICTURE" : "PATTERN")) {
        return 1;
      }
      if (options.cobol && pattern) {
        // One picture for every line: a refused one is refused once, here.
        if (const auto problem = RV_COM6B::Cobol::CheckPicture(*pattern, CobolOptions(options))) {
          Message(err, Refusal(*problem, *pattern, options.raw));
          return 1;
        }
      }
      if (options.cobol || options.compare) {
        std::optional<RV_COM6B::Cobol::SendingItem> item;  // every line's, from --from
        if (options.from) {
          RV_COM6B::Cobol::SendingProblem problem;
          // Parsed once for the whole batch; a description that cannot be parsed ends the run with
          // status 1 before a line is read.
          item = RV_COM6B::Cobol::SendingItem::Parse(*options.from, problem);
          if (!item) {
            Message(err, problem.Message());
            return 1;
          }
        }
        return RunLines<CobolBatch>(options, in, out, err, std::move(pattern), std::move(item));
      }
      return RunLines<Batch>(options, in, out, err, std::move(pattern));
    }
    case Mode::Check: return RunLines<Check>(options, in, out, err);
    case Mode::Probe:
      return options.cobol ? RunCobolProbe(options, out, err) : RunProbe(options, out, err);
    case Mode::Lint:
      return options.cobol ? RunCobolLint(options, out, err) : RunLint(options, out, err);
    // Single leaves the switch for the calls below. Their order decides nothing, as --cobol and
    // --compare together were refused above.
    case Mode::Single: break;
  }
  if (options.cobol) return RunCobolSingle(options, out, err);
  if (options.compare) return RunCompareSingle(options, out, err);
  return RunSingle(options, out, err);
}

}  // namespace

// The parsed options hold views into `args`, which the caller keeps alive for the whole call.
// bad_alloc must be caught before std::exception, its base, or its own message would not be
// reached. Either way the status is 1.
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
