// SPDX-License-Identifier: MIT
// The command line of numedit, read into options and operands.
#include "Options.h"

#include <utility>

#include "Messages.h"

namespace NumEditCli {
namespace {

// Sorts the words from left to right into flags, options with an argument, modes and operands.
// Parse reports nothing itself: it notes an unknown word or a missing argument in Options, and the
// caller turns that into a UsageError. Known names are tried before the test for a mistyped
// option, which would otherwise claim them.
bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

}  // namespace

Options Parse(const std::vector<std::string>& args) {
  Options options;
  bool optionsEnded = false;
  for (auto it = args.begin(); it != args.end(); ++it) {
    const std::string& arg = *it;
    if (!optionsEnded) {
      // Only the first "--" is dropped; a second one is an operand.
      if (arg == "--") {
        optionsEnded = true;
        continue;
      }
      if (bool* const flag = arg == "--raw"               ? &options.raw
                             : arg == "--strict"          ? &options.strict
                             : arg == "--status"          ? &options.status
                             : arg == "--header"          ? &options.header
                             : arg == "--cobol"           ? &options.cobol
                             : arg == "--compare"         ? &options.compare
                             : arg == "--decimal-comma"   ? &options.decimalComma
                             : arg == "--blank-when-zero" ? &options.blankWhenZero
                             : arg == "--ebcdic"          ? &options.ebcdic
                             : arg == "--help"            ? &options.help
                             : arg == "--version"         ? &options.version
                                                          : nullptr) {
        *flag = true;
        continue;
      }
      // --pattern takes the next word whatever it is, as a PATTERN may
      // start with dashes; --pattern=P takes P.
      if (arg == "--pattern") {
        // Stepping the iterator here keeps the loop from reading the argument as an option:
        // --pattern --raw makes "--raw" the pattern.
        if (it + 1 == args.end()) {
          options.patternMissing = true;
        } else {
          options.pattern = *++it;
        }
        continue;
      }
      if (arg.starts_with("--pattern=")) {
        // The view is made before substr, because substr on the string would return a temporary
        // and leave the pattern dangling. "--pattern=" gives an empty pattern, which still counts
        // as given.
        options.pattern = std::string_view(arg).substr(std::string_view("--pattern=").size());
        continue;
      }
      // So do the options of COBOL's CURRENCY SIGN IS, and of a sending item.
      bool taken = false;
      // A continue inside this loop would go on to the next name, not the next word, hence
      // `taken`. The '=' test keeps --fromage from passing as --from.
      for (const auto& [name, word] :
           {std::pair{std::string_view("--currency-sign"), &options.currencySign},
            std::pair{std::string_view("--picture-symbol"), &options.pictureSymbol},
            std::pair{std::string_view("--from"), &options.from},
            std::pair{std::string_view("--stored"), &options.stored},
            std::pair{std::string_view("--charset"), &options.charset},
            std::pair{std::string_view("--dialect"), &options.dialect}}) {
        const std::string_view given(arg);
        if (given == name) {
          if (it + 1 == args.end()) {
            if (options.missingArgument.empty()) options.missingArgument = name;
          } else {
            *word = *++it;
          }
          taken = true;
        } else if (given.starts_with(name) && given.size() > name.size() &&
                   given[name.size()] == '=') {
          *word = given.substr(name.size() + 1);
          taken = true;
        }
      }
      if (taken) continue;
      if (arg == "--batch" || arg == "--check" || arg == "--probe" || arg == "--lint") {
        // The last mode given is kept, and the count lets the caller refuse more than one.
        options.mode = arg == "--batch"   ? Mode::Batch
                       : arg == "--check" ? Mode::Check
                       : arg == "--probe" ? Mode::Probe
                                          : Mode::Lint;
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

// Returns the status so that a caller can report and leave in one statement.
int UsageError(std::FILE* err, std::string text) {
  Message(err, text.append(" (see numedit --help)"));
  return 2;
}

}  // namespace NumEditCli
