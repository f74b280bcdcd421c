// SPDX-License-Identifier: MIT
// numedit by COBOL's own rules (--cobol), and both engines side by side (--compare).
#include "Cobol.h"

#include <utility>

#include "CobolOps.h"
#include "CobolSending.h"
#include "Cp932.h"
#include "EscapeControls.h"
#include "Facts.h"
#include "Messages.h"
#include "NumEditUtf8.h"
#include "Probe.h"
#include "ShownText.h"

namespace NumEditCli {

namespace Cobol = RV_COM6B::Cobol;

namespace {

// The options, and "" or the problem with --currency-sign or
// --picture-symbol.
Cobol::Options ReadCobolOptions(const Options& options, std::string& problem) {
  Cobol::Options cobol;
  cobol.decimalComma = options.decimalComma;
  cobol.blankWhenZero = options.blankWhenZero;
  if (options.dialect) {
    cobol.dialect =
        static_cast<Cobol::Dialect>(ChoiceValue("--dialect", *options.dialect).value_or(0));
  }
  problem.clear();
  if (options.currencySign && !PatternBytes(*options.currencySign, options.raw, cobol.currencySign,
                                            problem, "CURRENCY SIGN")) {
    return cobol;
  }
  if (options.pictureSymbol) {
    std::string symbol;
    if (!PatternBytes(*options.pictureSymbol, options.raw, symbol, problem, "PICTURE SYMBOL")) {
      return cobol;
    }
    if (symbol.size() != 1) {
      problem = "PICTURE SYMBOL: " + Quoted(*options.pictureSymbol, options.raw) +
                " is not one single-byte character";
      return cobol;
    }
    cobol.pictureSymbol = symbol[0];
  }
  if (const std::optional<std::string> refused = Cobol::CheckOptions(cobol)) problem = *refused;
  return cobol;
}

}  // namespace

Cobol::Options CobolOptions(const Options& options) {
  std::string problem;
  return ReadCobolOptions(options, problem);
}

std::string CheckCobolOptions(const Options& options) {
  std::string problem;
  ReadCobolOptions(options, problem);
  return problem;
}

namespace {

// The column of a problem as the user counts it: characters of the text as
// written (bytes under --raw). Every character before it is whole.
std::size_t ShownColumn(const Cobol::PictureProblem& problem, std::string_view picture, bool raw) {
  return raw ? problem.column : Cobol::detail::CharacterAt(picture, problem.column);
}

}  // namespace

std::string Refusal(const Cobol::PictureProblem& problem, std::string_view picture, bool raw) {
  Cobol::PictureProblem shown = problem;
  shown.column = ShownColumn(problem, picture, raw);
  shown.NameCurrencyOption(kCurrencyOption);
  return shown.Message();
}

const Cobol::Picture* FindPicture(PictureCache& cache, std::string_view picture,
                                  const Cobol::Options& options, bool raw,
                                  std::optional<Cobol::Picture>& local, std::string& refusal) {
  try {
    if (const Cobol::Picture* kept = cache.Find(picture, options)) return kept;
  } catch (const Cobol::PictureError& error) {
    refusal = Refusal(error.Problem(), picture, raw);
    return nullptr;
  }
  Cobol::PictureProblem problem;
  local = Cobol::Picture::Compile(picture, options, problem);
  if (local) return &*local;
  refusal = Refusal(problem, picture, raw);
  return nullptr;
}

bool AppendComparison(Output& output, bool raw, std::string_view routine,
                      const RV_COM6B::EditStatus& routineStatus, std::string_view cobol,
                      const RV_COM6B::EditStatus& cobolStatus, std::string_view refusal) {
  const bool agree = refusal.empty() && routine == cobol;
  output.Buffer() += agree ? "agree\t" : "differ\t";
  output.AppendShownEscaped(routine, raw);
  std::string& out = output.Buffer();
  (out += '\t') += RV_COM6B::StatusWord(routineStatus);
  out += '\t';
  if (refusal.empty()) {
    output.AppendShownEscaped(cobol, raw);
    (output.Buffer() += '\t') += RV_COM6B::StatusWord(cobolStatus);
  } else {
    (out += EscapeControls(refusal)) += "\trefused";
  }
  output.Buffer() += '\n';
  output.FlushIfFull();
  return agree;
}

namespace {

// VALUE PICTURE --from DESCRIPTION: the value read as the sending item has
// it (--stored hex or raw: its bytes; else a number moved into it), then
// edited under `picture` (code page 932 bytes); `print` prints the edit, its
// text code page 932 bytes under --raw and UTF-8 otherwise.
template <class Print>
int RunFromSending(const Options& options, const std::string& picture, const Cobol::Options& cobol,
                   Print print, std::FILE* err) {
  Cobol::SendingProblem problem;
  const std::optional<Cobol::SendingItem> item = Cobol::SendingItem::Parse(*options.from, problem);
  if (!item) {
    Message(err, problem.Message());
    return 1;
  }
  const Cobol::ValueForm form = StoredForm(options);
  // A number in UTF-8 is the routine's bytes first; stored bytes are bytes.
  std::string value(options.operands[0]);
  if (form == Cobol::ValueForm::kNumber &&
      !PatternBytes(options.operands[0], options.raw, value, err, "VALUE")) {
    return 1;
  }
  Cobol::Cp932Edit edit = Cobol::EditSending(value, *item, form, StoredCharset(options),
                                             Cobol::Picture(picture, cobol));
  if (options.raw || !edit.ok()) return print(std::move(edit));
  RV_COM6B::Utf8Edit shown;
  shown.text = Cp932::ToUtf8(edit.text);
  shown.status = edit.status;
  return print(std::move(shown));
}

}  // namespace

namespace {

const RvNumEditFacts::CobolChoiceOption* ChoiceOption(std::string_view cli) {
  for (const RvNumEditFacts::CobolChoiceOption& option : RvNumEditFacts::kCobolChoices) {
    if (cli == option.cli) return &option;
  }
  return nullptr;
}

}  // namespace

std::optional<unsigned> ChoiceValue(std::string_view cli, std::string_view word) {
  if (const RvNumEditFacts::CobolChoiceOption* option = ChoiceOption(cli)) {
    for (unsigned i = 0; i < option->count; ++i) {
      if (word == option->choices[i].word) return option->choices[i].value;
    }
  }
  return std::nullopt;
}

std::string ChoiceWords(std::string_view cli) {
  std::string words;
  if (const RvNumEditFacts::CobolChoiceOption* option = ChoiceOption(cli)) {
    for (unsigned i = 0; i < option->count; ++i) {
      if (i > 0) words += i + 1 == option->count ? " or " : ", ";
      words += option->choices[i].word;
    }
  }
  return words;
}

Cobol::ValueForm StoredForm(const Options& options) {
  return static_cast<Cobol::ValueForm>(
      options.stored ? ChoiceValue("--stored", *options.stored).value_or(0) : 0);
}

Cobol::Charset StoredCharset(const Options& options) {
  if (options.ebcdic) return Cobol::Charset::kEbcdic;
  return static_cast<Cobol::Charset>(
      options.charset ? ChoiceValue("--charset", *options.charset).value_or(0) : 0);
}

int RunCobolSingle(const Options& options, std::FILE* out, std::FILE* err) {
  const std::string_view value = options.operands[0], picture = options.operands[1];
  const Cobol::Options cobol = CobolOptions(options);
  // The text as printed: code page 932 bytes under --raw (a Cp932Edit),
  // else UTF-8 (a Utf8Edit).
  const auto print = [&](auto edit) {
    if (!edit.ok()) {
      Message(err, edit.error);
      return 1;
    }
    Output output(out);
    output.Buffer() = std::move(edit.text);
    if (options.status) (output.Buffer() += '\t') += RV_COM6B::StatusWord(edit.status);
    output.Buffer() += '\n';
    return output.Finish(err);
  };
  // A refused picture is refused as numedit names its options.
  std::string bytes, unused;
  Cobol::PictureProblem problem;
  const bool converted = PatternBytes(picture, options.raw, bytes, unused, "PICTURE");
  if (converted && !Cobol::Picture::Compile(bytes, cobol, problem)) {
    Message(err, Refusal(problem, bytes, options.raw));
    return 1;
  }
  if (options.from && converted) return RunFromSending(options, bytes, cobol, print, err);
  return options.raw ? print(Cobol::Edit(value, picture, cobol))
                     : print(Cobol::EditUtf8(value, picture, cobol));
}

int RunCompareSingle(const Options& options, std::FILE* out, std::FILE* err) {
  std::string value(options.operands[0]), pattern(options.operands[1]);
  if (options.strict &&
      !(options.raw ? RV_COM6B::IsPlainNumber(value) : RV_COM6B::IsPlainNumberUtf8(value))) {
    Message(err, NotPlainNumber(value, options.raw));
    return 1;
  }
  if (!options.raw) {
    // A text the routine cannot take is bad input, with its own message.
    if (const RV_COM6B::Utf8Edit edit = RV_COM6B::NumEditStrUtf8(value, pattern); !edit.ok()) {
      Message(err, edit.error);
      return 1;
    }
    value = Cp932::FromUtf8(value, Cp932::Unmappable::Fail).bytes;
    pattern = Cp932::FromUtf8(pattern, Cp932::Unmappable::Fail).bytes;
  }
  RV_COM6B::EditStatus routineStatus, cobolStatus;
  const std::string routine = RV_COM6B::NumEditStr(value, pattern, routineStatus);
  std::string cobol, refusal;
  Cobol::PictureProblem problem;
  const std::optional<Cobol::Picture> picture =
      Cobol::Picture::Compile(pattern, CobolOptions(options), problem);
  if (!picture) {
    refusal = Refusal(problem, pattern, options.raw);
  } else if (!picture->EditTo(value, cobol, cobolStatus)) {
    refusal = Cobol::NotANumberMessage(value);
  }
  Output output(out);
  const bool agree =
      AppendComparison(output, options.raw, routine, routineStatus, cobol, cobolStatus, refusal);
  return output.Finish(err, agree ? 0 : 1);
}

int RunCobolProbe(const Options& options, std::FILE* out, std::FILE* err) {
  std::string picture;
  if (!PatternBytes(options.operands[0], options.raw, picture, err, "PICTURE")) return 1;
  Cobol::PictureProblem problem;
  const std::optional<Cobol::Picture> compiled =
      Cobol::Picture::Compile(picture, CobolOptions(options), problem);
  if (!compiled) {
    Message(err, Refusal(problem, picture, options.raw));
    return 1;
  }
  const Cobol::PictureLimits limits = Cobol::ProbePicture(*compiled);
  Output output(out);
  AppendProbeRows(limits.rows, options.raw, output);
  std::string& text = output.Buffer();
  text += "width " + std::to_string(limits.width) + ", digit positions " +
          std::to_string(limits.integerDigits) + " integer and " +
          std::to_string(limits.fractionDigits) + " fraction";
  if (limits.scaling > 0) text += ", scaled by " + std::to_string(limits.scaling) + " P";
  text += '\n';
  return output.Finish(err);
}

int RunCobolLint(const Options& options, std::FILE* out, std::FILE* err) {
  std::string picture;
  if (!PatternBytes(options.operands[0], options.raw, picture, err, "PICTURE")) return 1;
  std::optional<Cobol::PictureProblem> problem =
      Cobol::CheckPicture(picture, CobolOptions(options));
  Output output(out);
  if (problem) {
    problem->NameCurrencyOption(kCurrencyOption);
    output.Buffer() = "error: column " +
                      std::to_string(ShownColumn(*problem, picture, options.raw)) + ": " +
                      problem->rule + '\n';
  }
  return output.Finish(err, problem ? 1 : 0);
}

}  // namespace NumEditCli
