// SPDX-License-Identifier: MIT
// The help text of numedit, which its manual page is made from. The status
// words, and their order, are the library's (Facts.h); the paragraphs that
// name them are filled at run time, so that they stay within a terminal's width.
#include "Usage.h"

#include <cstddef>
#include <iterator>
#include <string>

#include "Facts.h"

namespace NumEditCli {
namespace {

// The word of the status RVNUMEDIT_<name>.
constexpr std::string_view Word(std::string_view name) {
  for (const RvNumEditFacts::Status& status : RvNumEditFacts::kStatuses) {
    if (status.name == name) return status.word;
  }
  return {};
}
static_assert(!Word("OVERFLOW").empty() && !Word("SIGN_LOST").empty() && !Word("TRUNCATED").empty(),
              "the help names these statuses");

// Every status word in the order of precedence, between `separator`s, the
// last one after `last`.
std::string Words(std::string_view separator, std::string_view last) {
  std::string words;
  const std::size_t count = std::size(RvNumEditFacts::kStatuses);
  for (std::size_t i = 0; i < count; ++i) {
    if (i > 0) words += i + 1 == count ? last : separator;
    words += RvNumEditFacts::kStatuses[i].word;
  }
  return words;
}

// The words of the facts table's option `cli` ("--stored"), between '|'.
std::string ChoiceWords(std::string_view cli) {
  std::string words;
  for (const RvNumEditFacts::CobolChoiceOption& option : RvNumEditFacts::kCobolChoices) {
    if (cli != option.cli) continue;
    for (unsigned i = 0; i < option.count; ++i) {
      if (i > 0) words += '|';
      words += option.choices[i].word;
    }
  }
  return words;
}

// Characters of a UTF-8 text.
std::size_t Characters(std::string_view text) {
  std::size_t count = 0;
  for (const char byte : text) count += (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
  return count;
}

// Appends `text`, words between single spaces, filled into lines of at most
// 76 characters: the first after `lead`, the others after as many spaces.
void AppendFilled(std::string& out, std::string_view lead, std::string_view text) {
  constexpr std::size_t kColumns = 76;
  const std::size_t indent = Characters(lead);
  out += lead;
  std::size_t column = indent;
  bool first = true;
  while (!text.empty()) {
    const std::size_t space = text.find(' ');
    const std::string_view word = text.substr(0, space);
    text.remove_prefix(space == std::string_view::npos ? text.size() : space + 1);
    if (!first && column + 1 + Characters(word) > kColumns) {
      (out += '\n').append(indent, ' ');
      column = indent;
    } else if (!first) {
      out += ' ';
      ++column;
    }
    out += word;
    column += Characters(word);
    first = false;
  }
  out += '\n';
}

std::string Build() {
  const std::string overflow(Word("OVERFLOW")), truncated(Word("TRUNCATED"));
  const std::string stored = ChoiceWords("--stored"), charset = ChoiceWords("--charset");
  const std::string dialect = ChoiceWords("--dialect");
  std::string text =
      "Usage: numedit [--raw] [--strict] [--status] VALUE PATTERN\n"
      "  or:  numedit [--raw] [--strict] [--status] [--header] --batch [FILE]\n"
      "  or:  numedit [--raw] [--strict] [--status] [--header] --pattern PATTERN\n"
      "               --batch [FILE]\n"
      "  or:  numedit [--raw] [--strict] [--header] --check [FILE]\n"
      "  or:  numedit [--raw] --probe PATTERN\n"
      "  or:  numedit [--raw] --lint PATTERN\n"
      "  or:  numedit --cobol [COBOL-OPTION]... ... (as above)\n"
      "  or:  numedit --cobol [COBOL-OPTION]... --from DESCRIPTION\n"
      "               [--stored " +
      stored + "] [--charset " + charset +
      "]\n"
      "               [--status] VALUE PICTURE\n"
      "  or:  numedit --cobol [COBOL-OPTION]... --from DESCRIPTION [--stored hex]\n"
      "               [--charset " +
      charset +
      "] [--raw] [--strict]\n"
      "               [--status] [--header] [--pattern PICTURE] --batch [FILE]\n"
      "  or:  numedit --compare [COBOL-OPTION]... VALUE PATTERN\n"
      "  or:  numedit --compare [COBOL-OPTION]... [--raw] [--strict] [--header]\n"
      "               [--pattern PATTERN] --batch [FILE]\n"
      "COBOL-OPTION: --decimal-comma, --blank-when-zero,\n"
      "              --currency-sign STRING [--picture-symbol CHARACTER],\n"
      "              --dialect " +
      dialect +
      "\n"
      "Edits VALUE under the numeric edit PATTERN and prints the result, exactly as\n"
      "wide as the pattern.\n"
      "\n"
      "  --batch    read cases from FILE (standard input when FILE is absent or -),\n"
      "             one VALUE<TAB>PATTERN a line, and print one result a line\n"
      "  --pattern PATTERN, --pattern=PATTERN\n"
      "             in batch mode, read one VALUE a line and edit each under\n"
      "             PATTERN; a tab in a line is then bad input\n"
      "  --header   in batch and check mode, skip the first line (a heading): it\n"
      "             gets no result and is no case, but keeps its line number\n"
      "  --check    read VALUE<TAB>PATTERN<TAB>EXPECTED lines from FILE (or standard\n"
      "             input), print each line whose result differs from EXPECTED\n"
      "             (compared byte for byte, spaces included) and a summary\n"
      "  --probe    show PATTERN on 0, 1, -1, its smallest fraction, the largest\n"
      "             values that fit and the smallest that overflows, each with its\n"
      "             status word unless ok; then its width, digit positions,\n"
      "             floating signs and the --lint warnings\n"
      "  --lint     print \"warning: column N: ...\" for each place where PATTERN does\n"
      "             not mean what it seems (a COBOL symbol that is a plain digit\n"
      "             position here, a trailing sign, ...); exit 1 when there is any\n"
      "  --strict   take a VALUE that is not a plain number as bad input (not\n"
      "             with --probe or --lint, which take no VALUE)\n";
  AppendFilled(text, "  --status   ",
               "print after each result a tab and one word: " +
                   std::string(RvNumEditFacts::kOk.word) + ", " + Words(", ", " or ") +
                   "; in batch mode a bad line gets an empty result, a tab, bad, a tab and the "
                   "reason");
  text +=
      "  --cobol    edit by COBOL's own rules for a MOVE into a numeric-edited\n"
      "             PICTURE, in every mode, instead of the routine's: PATTERN is a\n"
      "             PICTURE; a VALUE that is not a plain number, or a PICTURE that\n"
      "             the language refuses, is bad input with the reason; --lint\n"
      "             prints \"error: column N: RULE\" for a refused PICTURE\n"
      "  --decimal-comma\n"
      "             with --cobol or --compare: DECIMAL-POINT IS COMMA, so , is the\n"
      "             picture's point and . its grouping symbol (the VALUE keeps .)\n"
      "  --blank-when-zero\n"
      "             with --cobol or --compare: BLANK WHEN ZERO, a zero edits to\n"
      "             spaces\n"
      "  --currency-sign STRING, --currency-sign=STRING\n"
      "             with --cobol or --compare: CURRENCY SIGN IS STRING, one\n"
      "             character that is then the picture's only currency symbol\n"
      "             (case-sensitive) and shows itself; not a digit, a space, a\n"
      "             picture symbol (A B C D E N P R S V X Z, in either case,\n"
      "             * + - , . /) nor ; ( ) \" ' =\n"
      "  --picture-symbol CHARACTER, --picture-symbol=CHARACTER\n"
      "             with --currency-sign: WITH PICTURE SYMBOL, the 2002 form:\n"
      "             CHARACTER (by the same rules) stands for STRING in the\n"
      "             picture, and STRING, which holds no digit, + - , or ., may\n"
      "             be longer: its columns are all in the result, so UUU9 under\n"
      "             --currency-sign 'EUR ' --picture-symbol U is 7 columns\n"
      "  --dialect " +
      dialect + ", --dialect=" + dialect +
      "\n"
      "             with --cobol or --compare: whose editing: the language's rules\n"
      "             (standard, the default), or exactly what GnuCOBOL 3.1's MOVE\n"
      "             prints, its departures from the language included (a NUL it\n"
      "             prints shows as a space); in every mode\n"
      "  --from DESCRIPTION, --from=DESCRIPTION\n"
      "             with --cobol, and VALUE PICTURE or --batch: the value (each\n"
      "             line's VALUE) is that of the numeric sending item\n"
      "             DESCRIPTION, its PICTURE (9, S, V, P) and USAGE as a program\n"
      "             declares them: 'S9(5)V99 COMP-3', '9(7)', 'S9(4) BINARY',\n"
      "             'S9(3) SIGN LEADING SEPARATE', '9(5) COMP-5'; VALUE is a\n"
      "             number moved into it first (digits it has no place for are\n"
      "             lost: the status says so), or with --stored its bytes\n"
      "  --stored " +
      stored + ", --stored=" + stored +
      "\n"
      "             with --from: VALUE is a number (number, the default), or the\n"
      "             bytes the item stores as hexadecimal text (hex: 0012345C) or\n"
      "             as they are (raw: a DISPLAY item's 001234N; a command line\n"
      "             holds no NUL byte, so packed and binary bytes go in hex; not\n"
      "             with --batch, whose lines are text); bytes that are no value\n"
      "             of the item are bad input, naming the byte\n"
      "  --charset " +
      charset + ", --charset=" + charset +
      "\n"
      "             with --stored: a DISPLAY item's bytes are ASCII (the default)\n"
      "             or EBCDIC (digits 0xF0-0xF9)\n"
      "  --ebcdic   --charset ebcdic\n"
      "  --compare  with VALUE PATTERN or --batch: edit each case by both rules and\n"
      "             print one line of five tab-separated fields: agree or differ,\n"
      "             the routine's result, its status word, COBOL's result, its\n"
      "             status word; where COBOL refuses the PICTURE or the VALUE, its\n"
      "             message and the word refused stand for its result and word\n"
      "  --raw      read and print code page 932 bytes unchanged instead of UTF-8\n"
      "  --help     print this help and exit\n"
      "  --version  print the version and exit\n"
      "  --         end the options; a VALUE or PATTERN such as -12, ---9 or --9.99\n"
      "             needs none, but one that starts with -- and a letter does\n"
      "\n"
      "Pattern characters: 9 digit; Z digit, a leading zero blank; - and + digit,\n"
      "a leading zero blank, and a floating sign; \\ or \xC2\xA5 digit and a floating\n"
      "currency sign; , comma (it also takes the room of one integer digit, after\n"
      "the point too); . point; any other character is a plain digit position, so\n"
      "COBOL's CR, DB, B, 0, /, *, $, S, V and P insert or sign nothing here, and a\n"
      "- or + after the last digit is no trailing sign. An empty PATTERN means\n"
      "---------9.\n"
      "\n"
      "Value characters: leading spaces and zeros are skipped; + and - give the\n"
      "sign (the last one counts); the first . is the point, later ones are\n"
      "dropped; , and \\ or \xC2\xA5 are dropped; every other character is a digit,\n"
      "letters, spaces and each byte of a double-byte character included. A plain\n"
      "number is: leading spaces, at most one sign (- or +) before or right after\n"
      "the number, an optional currency sign (\\ or \xC2\xA5) before the digits, ASCII\n"
      "digits with optional , grouping in threes, and at most one point with\n"
      "digits after it. Other values are edited all the same, by the rules above;\n"
      "--strict refuses them.\n"
      "\n";
  AppendFilled(text, "",
               "Overflow: when the integer digits do not fit, the integer positions show * and, "
               "under a floating sign, the point shows the sign (\"*** 00\" for 1234 under "
               "--9.99); when the sign has no room the result is all *. A pattern with no integer "
               "positions (one that starts with its point) loses the integer digits without * "
               "(.45 for 123.45 under .99). Fraction digits that do not fit are dropped, never "
               "rounded. A value below zero (not -0, nor one whose digits are all 0) under a "
               "pattern with no -, + or \\ shows no sign: " +
                   std::string(Word("SIGN_LOST")) +
                   ". --status names each case, and when several hold, the first of " +
                   Words(", ", ", ") + ".");
  text +=
      "\n"
      "In batch and check mode, CRLF line ends and a UTF-8 byte-order mark at the\n"
      "start are accepted, and text after the last newline is a line of its own.\n"
      "In batch mode a line without a tab is a VALUE with the empty PATTERN, and an\n"
      "empty line is the value 0 under ---------9 (under --pattern P, every line\n"
      "is a VALUE, an empty one 0, under P). A bad line (invalid UTF-8, a\n"
      "character with no code page 932 form, a NUL, a tab too many, a line too long\n"
      "for the memory, a value --strict refuses) gives a message naming its line\n"
      "number and, in batch mode, an empty result line; the rest goes on. Input in\n"
      "UTF-16 is refused as a whole. Under --raw a NUL ends the VALUE or PATTERN,\n"
      "as it does for the routine. Every complete line read is answered before\n"
      "numedit waits for more input, so a program may write cases through a pipe\n"
      "and wait for their results.\n"
      "\n"
      "In check mode each line counts once, as agreeing, differing or bad. A\n"
      "differing line gives its result's status word in parentheses, and says so\n"
      "where the other engine (COBOL's rules, or under --cobol the routine) gives\n"
      "EXPECTED: the column came from the other kind of program. A U+FFFD\n"
      "in EXPECTED matches a byte that the result shows as U+FFFD: a byte of a\n"
      "double-byte character that the edit split. A differing line shows VALUE and\n"
      "PATTERN as the routine read them (0x5C as \xC2\xA5) and EXPECTED as written, in\n"
      "guillemets, or in ASCII double quotes under --raw, so that a raw report is\n"
      "all code page 932. Invalid UTF-8 in check mode is often a file in code page\n"
      "932: its message says to try --raw.\n"
      "\n";
  AppendFilled(text, "",
               "Under --cobol the currency symbol is \\ (\xC2\xA5) or $, the result showing the "
               "one the picture used, or the one --currency-sign names; integer digits that do not "
               "fit are lost from the left (" +
                   overflow + ") and surplus fraction digits dropped (" + truncated +
                   "), as COBOL's MOVE does. --probe shows 0, 1, -1, the smallest unit, the "
                   "largest values that fit and the smallest that does not, then the width, digit "
                   "positions and P scaling. Under --compare the two agree when COBOL edits the "
                   "case to the same text, whatever the status words say; control characters in "
                   "a result are shown as \\xNN; a bad line prints bad, a tab and the reason.");
  text +=
      "\n"
      "numedit stops at the first failed write with the message\n"
      "\"cannot write the output: REASON\", in every mode.\n"
      "\n"
      "Exit status: 0 all good; 1 bad input, a result that differs in check mode,\n"
      "a case whose engines differ under --compare, a --lint warning or refusal,\n"
      "or a failed write; 2 usage error.\n"
      "\n"
      "Examples:\n"
      "  numedit 1234567 Z,ZZZ,ZZ9                      prints 1,234,567\n"
      "  numedit -12 ---9                               prints  -12\n"
      "  numedit --status 123.45 .99                    prints .45<TAB>" +
      overflow +
      "\n"
      "  printf '12.5\\tZZ9.99\\n' | numedit --batch      prints  12.50\n"
      "  printf '7\\n' | numedit --batch --pattern ZZ9.99  prints   7.00\n"
      "  printf '12.5\\tZZ9.99\\t 12.50\\n' | numedit --check  prints its summary\n"
      "  numedit --probe ZZ,ZZ9.99                      shows its limits\n"
      "  numedit --lint 99/99/99                        warns that / is a digit here\n"
      "  numedit --cobol 1234.5 '***,**9.99'            prints **1,234.50\n"
      "  numedit --cobol -- -12 ZZ9CR                   prints  12CR\n"
      "  numedit --compare 251231 99/99/99              prints differ, both results\n"
      "  numedit --lint --cobol Z9Z                     names the rule Z9Z breaks\n"
      "  numedit --cobol --currency-sign F 5 FFF9.99    prints   F5.00\n"
      "  numedit --cobol --from 'S9(3)V99' --stored raw 1234N ZZ9.99-  prints 123.45-\n"
      "  numedit --cobol --batch --from 'S9(7) COMP' --stored hex F  F: HEX<TAB>PICTURE\n";
  return text;
}

}  // namespace

std::string_view Usage() {
  static const std::string text = Build();
  return text;
}

}  // namespace NumEditCli
