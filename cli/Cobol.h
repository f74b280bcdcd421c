// SPDX-License-Identifier: MIT
// numedit by COBOL's own rules (--cobol), and both engines side by side (--compare).
#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "CobolPicture.h"
#include "CobolSending.h"
#include "Options.h"
#include "Output.h"
#include "PatternCache.h"
#include "RV_COM6B.h"

namespace NumEditCli {

/// COBOL's compiled pictures, as batch and check mode keep them.
using PictureCache = CompiledCache<RV_COM6B::Cobol::Picture>;

/// What the command line says outside the picture: DECIMAL-POINT IS COMMA,
/// BLANK WHEN ZERO and CURRENCY SIGN IS (its texts in code page 932). The
/// options must have passed CheckCobolOptions.
RV_COM6B::Cobol::Options CobolOptions(const Options& options);

/// Whether --currency-sign and --picture-symbol are ones the language takes
/// (and have a code page 932 form): "" when they are, else the message.
std::string CheckCobolOptions(const Options& options);

/// The value of the word `word` of the facts table's option named `cli` on
/// the command line ("--stored", "--charset"), or nothing for a word it
/// does not have.
std::optional<unsigned> ChoiceValue(std::string_view cli, std::string_view word);

/// The words of that option, "a, b or c", for a message.
std::string ChoiceWords(std::string_view cli);

/// What --stored says each value is, and the character set of --charset
/// or --ebcdic; the options must have passed numedit's checks.
RV_COM6B::Cobol::ValueForm StoredForm(const Options& options);
RV_COM6B::Cobol::Charset StoredCharset(const Options& options);

/// How numedit names CURRENCY SIGN IS in a picture's refusal.
inline constexpr std::string_view kCurrencyOption = "numedit --currency-sign";

/// The message for a refused picture, "PICTURE: column N: RULE": the column
/// counts characters of the text as the user wrote it (bytes under --raw).
std::string Refusal(const RV_COM6B::Cobol::PictureProblem& problem, std::string_view picture,
                    bool raw);

/// The compiled form of `picture` (code page 932 bytes): kept in `cache`, or
/// compiled into `local` when too long to keep; nullptr, with the message
/// in `refusal`, when the language refuses it.
const RV_COM6B::Cobol::Picture* FindPicture(PictureCache& cache, std::string_view picture,
                                            const RV_COM6B::Cobol::Options& options, bool raw,
                                            std::optional<RV_COM6B::Cobol::Picture>& local,
                                            std::string& refusal);

/// Appends one line of --compare: "agree" or "differ", the routine's result
/// and status word, COBOL's result and status word, tab-separated; where
/// COBOL refused the picture or the value, its message and "refused" stand
/// for its result and word. Results are code page 932 bytes, shown as the
/// output shows them, with control characters as \xNN so the line keeps its
/// five fields. Returns whether the two agree: COBOL edited, to the same
/// text.
bool AppendComparison(Output& output, bool raw, std::string_view routine,
                      const RV_COM6B::EditStatus& routineStatus, std::string_view cobol,
                      const RV_COM6B::EditStatus& cobolStatus, std::string_view refusal);

/// VALUE PATTERN under --cobol: prints COBOL's edit; a refused picture or a
/// value that is not a number is bad input, exit status 1.
int RunCobolSingle(const Options& options, std::FILE* out, std::FILE* err);
/// VALUE PATTERN under --compare: prints the comparison line; exit status 1
/// when the two differ.
int RunCompareSingle(const Options& options, std::FILE* out, std::FILE* err);
/// --probe --cobol: the picture on 0, 1, -1, its smallest unit, the largest
/// values it holds and the smallest it does not, then its figures.
int RunCobolProbe(const Options& options, std::FILE* out, std::FILE* err);
/// --lint --cobol: "error: column N: RULE" for a picture the language
/// refuses, exit status 1; nothing for one it takes.
int RunCobolLint(const Options& options, std::FILE* out, std::FILE* err);

}  // namespace NumEditCli
