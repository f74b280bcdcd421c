// SPDX-License-Identifier: MIT
// Tests of the numedit command, run in-process and, a little, as a program.

#include "NumEditCli.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "BatchBlock.h"
#include "CobolPicture.h"
#include "Cp932.h"
#include "Facts.h"
#include "RV_COM6B.h"

using namespace std::string_literals;

namespace {

struct Outcome {
  int status;
  std::string out;
  std::string err;
};

// Runs the command with `input` as its standard input.
Outcome RunCommand(const std::vector<std::string>& args, const std::string& input = "") {
  std::FILE* in = std::tmpfile();
  std::fwrite(input.data(), 1, input.size(), in);
  std::rewind(in);
  char* outData = nullptr;
  char* errData = nullptr;
  std::size_t outSize = 0, errSize = 0;
  std::FILE* out = open_memstream(&outData, &outSize);
  std::FILE* err = open_memstream(&errData, &errSize);
  const int status = NumEditCli::Run(args, in, out, err);
  std::fclose(in);
  std::fclose(out);
  std::fclose(err);
  Outcome outcome{status, std::string(outData, outSize), std::string(errData, errSize)};
  std::free(outData);
  std::free(errData);
  return outcome;
}

struct Row {
  int line;
  std::vector<std::string> args;
  std::string input;
  Outcome expected;
};

void CheckRows(const std::vector<Row>& rows) {
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << "row at line " << row.line);
    const Outcome outcome = RunCommand(row.args, row.input);
    EXPECT_EQ(outcome.out, row.expected.out);
    EXPECT_EQ(outcome.err, row.expected.err);
    EXPECT_EQ(outcome.status, row.expected.status);
  }
}

const std::string kYen = "\xC2\xA5";
const std::string kFffd = "\xEF\xBF\xBD";

TEST(NumEditCli, SingleCase) {
  CheckRows({
      {__LINE__, {"-12", "---9"}, "", {0, " -12\n", ""}},  // '-'-leading operands
      {__LINE__, {"1234567", "Z,ZZZ,ZZ9"}, "", {0, "1,234,567\n", ""}},
      {__LINE__, {"", ""}, "", {0, "         0\n", ""}},  // empty operands are legal
      {__LINE__, {"-", "-"}, "", {0, " \n", ""}},
      {__LINE__, {"--", "--raw", "ZZZZ9"}, "", {0, "  raw\n", ""}},  // '--' ends the options
      {__LINE__, {"-12", "--", "---9"}, "", {0, " -12\n", ""}},
      {__LINE__, {"12", "---9", "--raw"}, "", {0, "  12\n", ""}},  // options anywhere before '--'
      // Values and patterns that start with dashes are operands, not options.
      {__LINE__, {"-.5", "--9.99"}, "", {0, "  -.50\n", ""}},
      {__LINE__, {"-1234", "--,--9"}, "", {0, "-1,234\n", ""}},
      {__LINE__, {"-12", "-ZZ9"}, "", {0, " -12\n", ""}},
      {__LINE__, {"--", "--Z9", "ZZZZ9"}, "", {0, "   Z9\n", ""}},  // after '--', anything
      // '\' and '¥' are both the currency sign; the result shows '¥'.
      {__LINE__, {"12", "\\\\\\9"}, "", {0, " " + kYen + "12\n", ""}},
      {__LINE__, {"1" + kYen + "2", kYen + kYen + kYen + "9"}, "", {0, " " + kYen + "12\n", ""}},
      {__LINE__, {"1\u3042", "ZZZZ9"}, "", {0, "  1\u3042\n", ""}},
      // A double-byte character split by the edit: one U+FFFD per byte.
      {__LINE__, {"1.\u3042", "ZZ9.9"}, "", {0, "  1." + kFffd + "\n", ""}},
      {__LINE__, {"\u3042", "9"}, "", {0, "*\n", ""}},
      {__LINE__,
       {"1\u20AC", "ZZ9"},
       "",
       {1, "",
        "numedit: VALUE: U+20AC \u00AB\u20AC\u00BB at character 2 has no code page 932 form\n"}},
      {__LINE__, {"1", "Z\xFF"}, "", {1, "", "numedit: PATTERN: invalid UTF-8 at byte offset 1\n"}},
  });
}

TEST(NumEditCli, RawPassesBytesThrough) {
  CheckRows({
      {__LINE__, {"--raw", "1\x82\xA0", "ZZZZ9"}, "", {0, "  1\x82\xA0\n", ""}},
      {__LINE__, {"--raw", "12", "\\\\\\9"}, "", {0, " \\12\n", ""}},
      {__LINE__, {"--raw", "\xFF\x80", "ZZZ9"}, "", {0, "  \xFF\x80\n", ""}},
      {__LINE__, {"--raw", "1.\x82\xA0", "ZZ9.9"}, "", {0, "  1.\x82\n", ""}},
      {__LINE__, {"--raw", "--batch"}, "\xFE\t\xFD\xFC\n", {0, " \xFE\n", ""}},
  });
}

TEST(NumEditCli, UsageErrors) {
  const std::string help = " (see numedit --help)\n";
  CheckRows({
      {__LINE__, {}, "", {2, "", "numedit: missing VALUE and PATTERN" + help}},
      {__LINE__, {"--raw"}, "", {2, "", "numedit: missing VALUE and PATTERN" + help}},
      {__LINE__, {"12"}, "", {2, "", "numedit: missing PATTERN" + help}},
      {__LINE__, {"--", "--help"}, "", {2, "", "numedit: missing PATTERN" + help}},
      {__LINE__, {"1", "2", "3"}, "", {2, "", "numedit: unexpected argument '3'" + help}},
      {__LINE__, {"--batch", "a", "b"}, "", {2, "", "numedit: unexpected argument 'b'" + help}},
      // A mistyped option is named, never taken as a value.
      {__LINE__, {"--bacth", "cases.tsv"}, "", {2, "", "numedit: unknown option '--bacth'" + help}},
      {__LINE__, {"--Batch"}, "", {2, "", "numedit: unknown option '--Batch'" + help}},
      {__LINE__, {"--rwa", "1", "9"}, "", {2, "", "numedit: unknown option '--rwa'" + help}},
      {__LINE__, {"--versoin"}, "", {2, "", "numedit: unknown option '--versoin'" + help}},
      {__LINE__, {"--help", "--hlep"}, "", {2, "", "numedit: unknown option '--hlep'" + help}},
      {__LINE__, {"--batch=x"}, "", {2, "", "numedit: unknown option '--batch=x'" + help}},
      {__LINE__, {"--probe"}, "", {2, "", "numedit: missing PATTERN" + help}},
      {__LINE__, {"--probe", "9", "9"}, "", {2, "", "numedit: unexpected argument '9'" + help}},
      {__LINE__,
       {"--batch", "--check"},
       "",
       {2, "", "numedit: give only one of --batch, --check, --probe and --lint" + help}},
      // Options that the mode given would ignore.
      {__LINE__,
       {"--strict", "--lint", "9"},
       "",
       {2, "", "numedit: --strict goes with VALUE PATTERN, --batch or --check" + help}},
      {__LINE__,
       {"--probe", "9", "--strict"},
       "",
       {2, "", "numedit: --strict goes with VALUE PATTERN, --batch or --check" + help}},
      {__LINE__,
       {"--pattern", "9", "1", "9"},
       "",
       {2, "", "numedit: --pattern goes with --batch" + help}},
      {__LINE__,
       {"--check", "--pattern=9"},
       "",
       {2, "", "numedit: --pattern goes with --batch" + help}},
      {__LINE__,
       {"--batch", "--pattern"},
       "",
       {2, "", "numedit: --pattern needs a PATTERN" + help}},
      {__LINE__,
       {"--header", "1", "9"},
       "",
       {2, "", "numedit: --header goes with --batch or --check" + help}},
      {__LINE__,
       {"--header", "--lint", "9"},
       "",
       {2, "", "numedit: --header goes with --batch or --check" + help}},
  });
}

// --pattern makes every batch line one VALUE; --header skips a heading line
// in batch and check mode, which still counts in line numbers.
TEST(NumEditCli, PatternAndHeader) {
  CheckRows({
      {__LINE__,
       {"--batch", "--pattern", "ZZ,ZZ9.99", "--status"},
       "1234.5\n\n7\r\n1\t2\n1\u20AC\n12"s,
       {1,
        " 1,234.50\tok\n     0.00\tok\n     7.00\tok"
        "\n\tbad\ta tab in VALUE (under --pattern a line is one VALUE)\n"
        "\tbad\tVALUE: U+20AC \u00AB\u20AC\u00BB at character 2 has no code page 932 form\n"
        "    12.00\tok\n",
        "numedit: line 4: a tab in VALUE (under --pattern a line is one VALUE)\n"
        "numedit: line 5: VALUE: U+20AC \u00AB\u20AC\u00BB at character 2 has no code page 932 "
        "form\n"}},
      // The PATTERN is taken whatever it starts with; a line may look like an option.
      {__LINE__, {"--batch", "--pattern", "---9"}, "-5\n--help\n", {0, "  -5\n****\n", ""}},
      {__LINE__, {"--pattern=\\\\9", "--batch"}, "5\n", {0, " " + kYen + "5\n", ""}},
      {__LINE__, {"--batch", "--pattern="}, "5\n", {0, "         5\n", ""}},
      {__LINE__,
       {"--raw", "--batch", "--pattern", "Z\x82\xA0"},
       "\x82\xA0\n",
       {0, " \x82\xA0\n", ""}},
      {__LINE__,
       {"--strict", "--batch", "--pattern", "Z9"},
       "1\n1e3\n",
       {1, " 1\n\n", "numedit: line 2: VALUE \u00AB1e3\u00BB is not a plain number\n"}},
      {__LINE__,
       {"--batch", "--pattern", "\u20AC9"},
       "5\n",
       {1, "",
        "numedit: PATTERN: U+20AC \u00AB\u20AC\u00BB at character 1 has no code page 932 form\n"}},
      // A long PATTERN, longer than the kept ones, on every line.
      {__LINE__,
       {"--batch", "--pattern", std::string(300, '9')},
       "1\n2\n",
       {0, std::string(299, '0') + "1\n" + std::string(299, '0') + "2\n", ""}},
      // --header: the first line is skipped, whatever it holds, but counted.
      {__LINE__,
       {"--batch", "--header"},
       "value\tpattern\n12\tZZ9\n\xFF\n",
       {1, " 12\n\n", "numedit: line 3: VALUE: invalid UTF-8 at byte offset 0\n"}},
      {__LINE__,
       {"--batch", "--header", "--pattern", "Z9"},
       "\xEF\xBB\xBF"
       "amount\t\0\n7\n"s,
       {0, " 7\n", ""}},
      {__LINE__, {"--batch", "--header"}, "", {0, "", ""}},
      {__LINE__, {"--batch", "--header"}, "only a heading", {0, "", ""}},
      {__LINE__,
       {"--check", "--header"},
       "value\tpattern\texpected\n12\tZZ9\t 12\n1\t9\t2\n",
       {1,
        "line 3: \u00AB1\u00BB under \u00AB9\u00BB: expected \u00AB2\u00BB, got \u00AB1\u00BB "
        "(ok)\n2 "
        "cases, 1 differ, 0 bad\n",
        ""}},
      {__LINE__, {"--check", "--header"}, "v\tp\te\n", {0, "0 cases, 0 differ, 0 bad\n", ""}},
      // A UTF-16 heading still refuses the input.
      {__LINE__,
       {"--batch", "--header"},
       "v\0\n\0"s,
       {1, "",
        "numedit: input looks like UTF-16; convert it to UTF-8 (iconv -f UTF-16 -t UTF-8)\n"}},
      // Code page 932 read as UTF-8: check mode suggests --raw; batch mode names the byte.
      {__LINE__,
       {"--check"},
       "1\x82\xA0\tZZZ9\t 1\x82\xA0\n",
       {1, "1 case, 0 differ, 1 bad\n",
        "numedit: line 1: VALUE: invalid UTF-8 at byte offset 1 (for code page 932 input, try "
        "--raw)\n"}},
      {__LINE__,
       {"--check"},
       "1\tZZZ\x82\xA0\t   1\n",
       {1, "1 case, 0 differ, 1 bad\n",
        "numedit: line 1: PATTERN: invalid UTF-8 at byte offset 3 (for code page 932 input, try "
        "--raw)\n"}},
      {__LINE__,
       {"--raw", "--check"},
       "1\x82\xA0\tZZZ9\t 1\x82\xA0\n",
       {0, "1 case, 0 differ, 0 bad\n", ""}},
      // A character with no code page 932 form is no sign of the wrong code page.
      {__LINE__,
       {"--check"},
       "1\u20AC\tZZ9\t 1\n",
       {1, "1 case, 0 differ, 1 bad\n",
        "numedit: line 1: VALUE: U+20AC \u00AB\u20AC\u00BB at character 2 has no code page 932 "
        "form\n"}},
  });
}

TEST(NumEditCli, HelpAndVersion) {
  const Outcome help = RunCommand({"12", "--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.out.rfind("Usage: numedit [--raw] [--strict] [--status] VALUE PATTERN\n", 0), 0u)
      << help.out;
  EXPECT_EQ(help.err, "");
  CheckRows({{__LINE__, {"--version"}, "", {0, "numedit " NUMEDIT_VERSION "\n", ""}}});
  // Each example is a command, two spaces or more and what it does, so that
  // the manual page (help2man) shows one example a line, not a paragraph.
  const std::size_t examples = help.out.find("\nExamples:\n");
  ASSERT_NE(examples, std::string::npos);
  std::istringstream lines(help.out.substr(examples + 11));
  int count = 0;
  for (std::string line; std::getline(lines, line); ++count) {
    EXPECT_TRUE(line.starts_with("  ") && line.find("  ", 2) != std::string::npos &&
                line.find_last_not_of(' ') > line.find("  ", 2))
        << line;
  }
  EXPECT_GE(count, 5);
  // No line is wider than a terminal.
  std::istringstream all(help.out);
  for (std::string line; std::getline(all, line);) EXPECT_LE(line.size(), 80u) << line;
  // The status words, and their order, are the library's table's.
  std::string words;
  for (const RvNumEditFacts::Status& status : RvNumEditFacts::kStatuses) {
    (words += words.empty() ? "" : ", ") += status.word;
  }
  std::string prose = help.out;
  std::replace(prose.begin(), prose.end(), '\n', ' ');
  for (std::size_t at; (at = prose.find("  ")) != std::string::npos;) prose.erase(at, 1);
  EXPECT_NE(prose.find("the first of " + words + "."), std::string::npos) << prose;
  const std::size_t last = words.rfind(", ");
  EXPECT_NE(prose.find("one word: " + std::string(RvNumEditFacts::kOk.word) + ", " +
                       words.substr(0, last) + " or " + words.substr(last + 2) + ";"),
            std::string::npos)
      << prose;
}

TEST(NumEditCli, BatchKeepsGoingPastBadLines) {
  CheckRows({{__LINE__,
              {"--batch"},
              "12\tZZZ9\n"
              "1\u20AC\tZZ9\n"
              "-12\t---9\r\n"
              "1\t2\t3\n"
              "\xFF\n"
              "1.\u3042\tZZ9.9",
              {1,
               "  12\n"
               "\n"
               " -12\n"
               "\n"
               "\n"
               "  1." +
                   kFffd + "\n",
               "numedit: line 2: VALUE: U+20AC \u00AB\u20AC\u00BB at character 2 has no code page "
               "932 form\n"
               "numedit: line 4: more than one tab\n"
               "numedit: line 5: VALUE: invalid UTF-8 at byte offset 0\n"}}});
}

// Batch lines have one grammar whatever the engine: the same bad lines get
// the same messages, a line's tabs judged before its text is converted.
TEST(NumEditCli, BatchLineGrammarIsEveryEnginesOwn) {
  const std::string lines =
      "1\u20AC\t9\t9\n"  // VALUE has no code page 932 form, and two tabs
      "1\t\xFF\t9\n"     // PATTERN is invalid UTF-8, and two tabs
      "\xFF\t9\n"
      "1\t\xFF\n"
      "1\u20AC\t9\n";
  const std::string values = "1\t2\n\xFF\n";
  for (const auto& [mode, field] : std::vector<std::pair<std::string, std::string>>{
           {"", "PATTERN"}, {"--cobol", "PICTURE"}, {"--compare", "PATTERN"}}) {
    SCOPED_TRACE(mode);
    std::vector<std::string> args = {"--batch"};
    if (!mode.empty()) args.push_back(mode);
    Outcome outcome = RunCommand(args, lines);
    EXPECT_EQ(outcome.err,
              "numedit: line 1: more than one tab\n"
              "numedit: line 2: more than one tab\n"
              "numedit: line 3: VALUE: invalid UTF-8 at byte offset 0\n"
              "numedit: line 4: " +
                  field +
                  ": invalid UTF-8 at byte offset 0\n"
                  "numedit: line 5: VALUE: U+20AC \u00AB\u20AC\u00BB at character 2 has no code "
                  "page 932 form\n");
    EXPECT_EQ(outcome.status, 1);
    args.insert(args.end(), {"--pattern", "ZZ9"});
    outcome = RunCommand(args, values);
    EXPECT_EQ(outcome.err,
              "numedit: line 1: a tab in VALUE (under --pattern a line is one VALUE)\n"
              "numedit: line 2: VALUE: invalid UTF-8 at byte offset 0\n");
    EXPECT_EQ(outcome.status, 1);
  }
}

TEST(NumEditCli, BatchLines) {
  const std::vector<std::string> batch = {"--batch"};
  const std::string zero = "         0\n";
  CheckRows({
      {__LINE__, batch, "", {0, "", ""}},      // no line, no result
      {__LINE__, batch, "\n", {0, zero, ""}},  // an empty line is 0
      {__LINE__, batch, "5\n\n", {0, "         5\n" + zero, ""}},
      {__LINE__, batch, "5", {0, "         5\n", ""}},  // no newline at the end
      {__LINE__, batch, "5\r\n-6\r\n", {0, "         5\n        -6\n", ""}},
      {__LINE__, batch, "5\r", {0, "         5\n", ""}},
      {__LINE__, batch, "12\t\n\t999\n", {0, "        12\n000\n", ""}},  // empty fields
      {__LINE__, batch, "-\t-\n", {0, " \n", ""}},
      {__LINE__, {"--batch", "-"}, "7\tZ9\n", {0, " 7\n", ""}},  // '-' is standard input
      {__LINE__, {"--raw", "--batch"}, "1\r\r\n", {0, "        1\r\n", ""}},  // only one CR goes
      {__LINE__, {"--raw", "--batch"}, "1\0\t9\0\n"s, {0, "1\n", ""}},        // NUL ends a text
      // One UTF-8 byte-order mark at the very start is skipped, as editors write it.
      {__LINE__,
       batch,
       "\xEF\xBB\xBF"
       "5\r\n6\r\n",
       {0, "         5\n         6\n", ""}},
      {__LINE__, batch, "\xEF\xBB\xBF", {0, zero, ""}},
      {__LINE__,
       batch,
       "5\n\xEF\xBB\xBF"
       "6\n",
       {1, "         5\n\n",
        "numedit: line 2: VALUE: U+FEFF at character 1 has no code page 932 form\n"}},
      {__LINE__, {"--raw", "--batch"}, "\xEF\xBB\xBF\tZZZ9\n", {0, " \xEF\xBB\xBF\n", ""}},
  });
}

// UTF-16 input is named once and never edited; a NUL in UTF-8 input makes a
// bad line, while under --raw it ends a text.
TEST(NumEditCli, NulAndUtf16Input) {
  const std::string nul =
      "numedit: line 1: NUL at byte offset 3 (only --raw takes a NUL, as the end of a text)\n";
  const std::string utf16 =
      "numedit: input looks like UTF-16; convert it to UTF-8 (iconv -f UTF-16 -t UTF-8)\n";
  const std::string little =
      "1\0"
      "2\0\t\0Z\0Z\0"
      "9\0\n\0"
      "1\0"
      "3\0\t\0Z\0Z\0"
      "9\0\n\0"s;
  const std::string big =
      "\0"
      "1\0"
      "2\0\t\0Z\0Z\0"
      "9\0\n"s;
  CheckRows({
      {__LINE__, {"--batch"}, "12\t\0ZZ9\n13\tZZ9\n"s, {1, "\n 13\n", nul}},
      {__LINE__, {"--raw", "--batch"}, "12\t\0ZZ9\n13\tZZ9\n"s, {0, "\n 13\n", ""}},
      {__LINE__, {"--batch"}, little, {1, "", utf16}},
      {__LINE__, {"--batch"}, "\xFF\xFE" + little, {1, "", utf16}},
      {__LINE__, {"--batch"}, big, {1, "", utf16}},
      {__LINE__, {"--batch"}, "\xFE\xFF" + big, {1, "", utf16}},
      {__LINE__, {"--raw", "--batch"}, little, {1, "", utf16}},
      {__LINE__, {"--check"}, "\xFF\xFE" + little, {1, "", utf16}},
      {__LINE__, {"--batch"}, "5\0"s, {1, "", utf16}},
      // Empty lines first: the first line with text tells.
      {__LINE__, {"--raw", "--batch"}, "\n\0" + little, {1, "         0\n", utf16}},
      {__LINE__,
       {"--batch"},
       "\n\n5\n\0"
       "1\0"s,
       {1, "         0\n         0\n         5\n\n",
        "numedit: line 4: NUL at byte offset 0 (only --raw takes a NUL, as the end of a text)\n"}},
      // Not UTF-16: NULs in other places, and a raw text cut by a NUL.
      {__LINE__, {"--raw", "--batch"}, "1\0\tZZ9\n"s, {0, "  1\n", ""}},
  });
}

// --status names what a result does not show by itself; --strict refuses a
// value that is not a plain number, in every mode.
TEST(NumEditCli, StatusAndStrict) {
  const std::string notPlain = "numedit: line 1: VALUE «abc» is not a plain number\n";
  CheckRows({
      {__LINE__,
       {"--batch", "--status"},
       "12\t999\n123.45\t.99\n1234\t--9.99\n-1234\t\\\\9\n1.239\t9.99\n1e+16\tZZZ,ZZ9.99\n",
       {0,
        "012\tok\n"
        ".45\toverflow\n"  // high digits lost where the pattern has no integer positions
        "*** 00\toverflow\n"
        "***\toverflow\n"
        "1.23\ttruncated\n"
        "  1,e16.00\tok\n",  // not a plain number, yet nothing lost: --strict is for that
        ""}},
      // A bad line: an empty result, the word and the reason in-band, and the message.
      {__LINE__,
       {"--batch", "--status"},
       "1\u20AC\t9\n1\t9\t9\n",
       {1,
        "\tbad\tVALUE: U+20AC «€» at character 2 has no code page 932 form\n\tbad\tmore than one "
        "tab\n",
        "numedit: line 1: VALUE: U+20AC «€» at character 2 has no code page 932 form\n"
        "numedit: line 2: more than one tab\n"}},
      {__LINE__,
       {"--raw", "--batch", "--status"},
       "1\t9\t\x01\n",
       {1, "\tbad\tmore than one tab\n", "numedit: line 1: more than one tab\n"}},
      // A pattern too long for the cache gives its status too.
      {__LINE__,
       {"--batch", "--status"},
       "1234\t" + std::string(300, 'Z') + ".\n",
       {0, std::string(296, ' ') + "1234.\tok\n", ""}},
      {__LINE__,
       {"--batch", "--status"},
       "1.5\t" + std::string(300, 'Z') + "\n",
       {0, std::string(299, ' ') + "1\ttruncated\n", ""}},
      {__LINE__, {"--status", "1.239", "9.99"}, "", {0, "1.23\ttruncated\n", ""}},
      // A sign with no place to show: the result alone reads as a positive value.
      {__LINE__, {"--status", "-1", "ZZ9"}, "", {0, "  1\tsign-lost\n", ""}},
      {__LINE__,
       {"--batch", "--status"},
       "-1\tZZ9\n-1\t-Z9\n-0\tZZ9\n-1234.5\tZZ9.9\n-1.25\tZ9.9\n",
       {0,
        "  1\tsign-lost\n"
        " -1\tok\n"
        "  0\tok\n"          // -0 is no value below zero
        "***.5\toverflow\n"  // overflow comes first, then sign-lost, then truncated
        " 1.2\tsign-lost\n",
        ""}},
      {__LINE__, {"--raw", "--status", "12345", "99"}, "", {0, "**\toverflow\n", ""}},
      {__LINE__,
       {"--strict", "abc", "---,--9.99"},
       "",
       {1, "", "numedit: VALUE «abc» is not a plain number\n"}},
      {__LINE__,
       {"--strict", "\uFF11\uFF12\uFF13", "---,--9.99"},
       "",
       {1, "", "numedit: VALUE «\uFF11\uFF12\uFF13» is not a plain number\n"}},
      {__LINE__,
       {"--strict", "--raw", "1\x82\xA0", "ZZ9"},
       "",
       {1, "", "numedit: VALUE \"1\x82\xA0\" is not a plain number\n"}},
      {__LINE__, {"--strict", "-1,234.50", "---,--9.99"}, "", {0, " -1,234.50\n", ""}},
      {__LINE__, {"--strict", "\\1,234-", "ZZ,ZZ9"}, "", {0, " 1,234\n", ""}},
      {__LINE__,
       {"--strict", "--batch"},
       "abc\t---,--9.99\n 12\t999\n12 \t999\n",
       {1, "\n012\n\n", notPlain + "numedit: line 3: VALUE «12 » is not a plain number\n"}},
      {__LINE__,
       {"--strict", "--batch", "--status"},
       "abc\t999\n",
       {1, "\tbad\tVALUE «abc» is not a plain number\n", notPlain}},
      {__LINE__,
       {"--strict", "--check"},
       "abc\t999\t000\n1\t9\t1\n",
       {1, "2 cases, 0 differ, 1 bad\n", notPlain}},
      {__LINE__,
       {"--status", "--check"},
       "",
       {2, "", "numedit: --status goes with VALUE PATTERN or --batch (see numedit --help)\n"}},
      {__LINE__,
       {"--status", "--probe", "9"},
       "",
       {2, "", "numedit: --status goes with VALUE PATTERN or --batch (see numedit --help)\n"}},
  });
}

// --lint prints the library's warnings about a pattern, one a line with its
// column, and exits 1 when there is any.
TEST(NumEditCli, Lint) {
  CheckRows({
      {__LINE__, {"--lint", "ZZ,ZZ9.99"}, "", {0, "", ""}},
      {__LINE__, {"--lint", ""}, "", {0, "", ""}},
      {__LINE__,
       {"--lint", "99/99/99"},
       "",
       {1,
        "warning: column 3: '/' is a plain digit position here, not COBOL's insertion character\n"
        "warning: column 6: '/' is a plain digit position here, not COBOL's insertion character\n",
        ""}},
      {__LINE__, {"--lint"}, "", {2, "", "numedit: missing PATTERN (see numedit --help)\n"}},
      {__LINE__,
       {"--lint", "Z\u20AC"},
       "",
       {1, "", "numedit: PATTERN: U+20AC «€» at character 2 has no code page 932 form\n"}},
  });
  // Each warning names a column; the table of findings is the library's.
  for (const std::string pattern : {"ZZZ,ZZ9-", "9.999,99", ".99", "zz9",
                                    "\u8868"
                                    "9",
                                    "999CR", "$$9"}) {
    SCOPED_TRACE(pattern);
    const Outcome outcome = RunCommand({"--lint", pattern});
    const std::vector<RV_COM6B::PatternWarning> warnings =
        RV_COM6B::LintPattern(Cp932::FromUtf8(pattern, Cp932::Unmappable::Fail).bytes);
    ASSERT_FALSE(warnings.empty());
    std::string expected;
    for (const auto& warning : warnings) {
      expected += "warning: column " + std::to_string(warning.column) + ": " + warning.text + "\n";
    }
    EXPECT_EQ(outcome.out, expected);
    EXPECT_EQ(outcome.status, 1);
  }
}

TEST(NumEditCli, BatchFiles) {
  const std::filesystem::path dir = testing::TempDir();
  const std::string path = (dir / "numedit-cli-test-batch.txt").string();
  std::ofstream(path, std::ios::binary) << "-1234\t--,--9\n12.5\tZZ9.99\n";
  CheckRows({
      {__LINE__, {"--batch", path}, "ignored\n", {0, "-1,234\n 12.50\n", ""}},
      {__LINE__,
       {"--batch", "/nonexistent/cases.txt"},
       "",
       {1, "", "numedit: cannot open '/nonexistent/cases.txt': No such file or directory\n"}},
      {__LINE__, {"--batch", "/"}, "", {1, "", "numedit: cannot read '/': Is a directory\n"}},
      // A name with a line end still gives a message of one line.
      {__LINE__,
       {"--batch", "/nonexistent/a\nb"},
       "",
       {1, "", "numedit: cannot open '/nonexistent/a\\x0ab': No such file or directory\n"}},
  });
  std::filesystem::remove(path);
}

TEST(NumEditCli, ReportsWriteErrors) {
  std::FILE* full = std::fopen("/dev/full", "w");
  ASSERT_NE(full, nullptr);
  char* errData = nullptr;
  std::size_t errSize = 0;
  std::FILE* err = open_memstream(&errData, &errSize);
  const int status = NumEditCli::Run({"1", "9"}, stdin, full, err);
  std::fclose(full);
  std::fclose(err);
  EXPECT_EQ(std::string(errData, errSize),
            "numedit: cannot write the output: No space left on device\n");
  EXPECT_EQ(status, 1);
  std::free(errData);
}

// Batch results agree with the routine, line for line, also across the
// reader's block boundaries and for a line longer than a block.
TEST(NumEditCli, BatchAgreesWithTheRoutine) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"", ""},
      {"-1234567", ""},
      {"12.5", "999.99"},
      {"-0,001,234", "Z,ZZZ,ZZ9"},
      {"12.3456", "99.99,99"},
      {"-12345.5", "--9.99"},
      {"-.5", "--9.99"},
      {"12", "ZZ9.++"},
      {"-1234", "\\\\\\\\,\\\\9"},
      {"1\x82\xA0", "ZZZZ9"},
      {"\x82\xA0"
       "1",
       "ZZ9.9"},
      {"1\x95\x5C", "ZZZ9"},
      {"\xB1\xDF", "---9"},
      {"12\0"
       "34"s,
       "ZZZ9"},
      {std::string(3000000, '7'), std::string(2999999, 'Z') + "9"},
  };
  for (const bool raw : {true, false}) {
    SCOPED_TRACE(raw ? "raw" : "UTF-8");
    std::string input, expected;
    for (int round = 0; round < 10000; ++round) {
      for (const auto& [value, pattern] : cases) {
        if (round > 0 && value.size() > 100) continue;
        if (!raw && value.find('\0') != std::string::npos) continue;  // a bad line in UTF-8
        input += (raw ? value : Cp932::ToUtf8(value)) + "\t" +
                 (raw ? pattern : Cp932::ToUtf8(pattern)) + "\n";
        const std::string result = RV_COM6B::NumEditStr(value, pattern);
        expected += (raw ? result : Cp932::ToUtf8(result)) + "\n";
      }
    }
    const Outcome outcome = RunCommand(
        raw ? std::vector<std::string>{"--raw", "--batch"} : std::vector<std::string>{"--batch"},
        input);
    EXPECT_EQ(outcome.err, "");
    EXPECT_EQ(outcome.status, 0);
    EXPECT_TRUE(outcome.out == expected) << "the outputs differ";
  }
}

// About a hundred patterns, cycled so that the batch's cache of compiled
// patterns evicts and compiles again; every line agrees with the routine, in
// batch and in check mode.
TEST(NumEditCli, BatchAgreesAcrossCacheEvictions) {
  const std::vector<std::string> stems = {"9",  "Z",   "-",    "+",  "\\",  "ZZ,ZZ", "--,--",
                                          "99", "9,9", "\\\\", "++", "ZZ9", "-Z9",   "9.9"};
  std::vector<std::string> patterns;
  for (std::size_t i = 0; patterns.size() < 100; ++i) {
    std::string pattern = stems[i % stems.size()] + std::string(1 + i / stems.size(), '9');
    if (i % 3 == 1) pattern += ".99";
    if (i % 5 == 2) pattern += "-";
    patterns.push_back(pattern);
  }
  const std::vector<std::string> values = {"0",     "-1",   "12.345", "-1234567.5", "\\1,234",
                                           "99999", "-.05", "7-",     "1\x82\xA0",  "abc"};
  for (const bool raw : {true, false}) {
    SCOPED_TRACE(raw ? "raw" : "UTF-8");
    std::string batchInput, checkInput, expected;
    std::size_t lines = 0;
    for (int round = 0; round < 5; ++round) {
      for (std::size_t i = 0; i < patterns.size(); ++i, ++lines) {
        const std::string& value = values[(i + round) % values.size()];
        const std::string result = RV_COM6B::NumEditStr(value, patterns[i]);
        const auto shown = [&](const std::string& bytes) {
          return raw ? bytes : Cp932::ToUtf8(bytes);
        };
        batchInput += shown(value) + "\t" + shown(patterns[i]) + "\n";
        checkInput += shown(value) + "\t" + shown(patterns[i]) + "\t" + shown(result) + "\n";
        expected += shown(result) + "\n";
      }
    }
    const std::vector<std::string> rawOption =
        raw ? std::vector<std::string>{"--raw"} : std::vector<std::string>{};
    std::vector<std::string> batch = rawOption, check = rawOption;
    batch.push_back("--batch");
    check.push_back("--check");
    const Outcome edited = RunCommand(batch, batchInput);
    EXPECT_EQ(edited.err, "");
    EXPECT_TRUE(edited.out == expected) << "the outputs differ";
    EXPECT_EQ(RunCommand(check, checkInput).out,
              std::to_string(lines) + " cases, 0 differ, 0 bad\n");
  }
}

// Results of patterns too long for the cache: handed on a block at a time,
// never splitting a double-byte character across the 64 KiB blocks; and in
// check mode compared like any other.
TEST(NumEditCli, LongPatternResults) {
  const std::string kanji = "\x82\xA0";  // one double-byte character
  const std::vector<std::pair<std::string, std::string>> cases = {
      // A pair across the first block's end, after ASCII.
      {std::string(65535, '1') + kanji + "22", std::string(65539, 'Z')},
      {std::string(65534, '1') + kanji + "22", std::string(65538, 'Z')},
      // Nothing but pairs, for two blocks and more.
      {[&] {
         std::string value;
         for (int i = 0; i < 70000; ++i) value += kanji;
         return value;
       }(),
       std::string(140001, 'Z')},
      // A pair split by the edit, and a result of letters longer than a block.
      {"1." + kanji, std::string(300, 'Z') + ".9"},
      {std::string(200000, 'A'), std::string(200000, '9')},
  };
  for (const bool raw : {true, false}) {
    SCOPED_TRACE(raw ? "raw" : "UTF-8");
    std::string batchInput, checkInput, differInput, expected;
    for (const auto& [value, pattern] : cases) {
      const auto shown = [&](const std::string& bytes) {
        return raw ? bytes : Cp932::ToUtf8(bytes);
      };
      const std::string result = RV_COM6B::NumEditStr(value, pattern);
      ASSERT_GT(pattern.size(), 256u);
      batchInput += shown(value) + "\t" + shown(pattern) + "\n";
      checkInput += shown(value) + "\t" + shown(pattern) + "\t" + shown(result) + "\n";
      differInput += shown(value) + "\t" + shown(pattern) + "\t" + shown(result) + "x\n";
      expected += shown(result) + "\n";
    }
    const std::vector<std::string> batch =
        raw ? std::vector<std::string>{"--raw", "--batch"} : std::vector<std::string>{"--batch"};
    const std::vector<std::string> check =
        raw ? std::vector<std::string>{"--raw", "--check"} : std::vector<std::string>{"--check"};
    const Outcome edited = RunCommand(batch, batchInput);
    EXPECT_EQ(edited.err, "");
    EXPECT_TRUE(edited.out == expected) << "the outputs differ";
    EXPECT_EQ(RunCommand(check, checkInput).out,
              std::to_string(cases.size()) + " cases, 0 differ, 0 bad\n");
    const Outcome differ = RunCommand(check, differInput);
    EXPECT_TRUE(differ.out.ends_with(std::to_string(cases.size()) + " cases, " +
                                     std::to_string(cases.size()) + " differ, 0 bad\n"));
    // Each report shows the result whole, as the batch shows it.
    std::size_t at = 0;
    for (std::size_t line = 0, from = 0; line < cases.size(); ++line) {
      const std::size_t end = expected.find('\n', from);
      const std::string result = expected.substr(from, end - from);
      from = end + 1;
      const std::string got =
          (raw ? "got \"" : "got \xC2\xAB") + result + (raw ? "\" (" : "\xC2\xBB (");
      at = differ.out.find(got, at);
      ASSERT_NE(at, std::string::npos) << "line " << line + 1;
    }
  }
}

// A writer that sends one block of cases and waits for their answers gets
// them, whatever the block's size: numedit answers every complete line before
// it waits for more input.
TEST(NumEditCli, BatchAnswersABlockBeforeReadingOn) {
  const std::string line = "1234\tZ9\n", answer = "**\n";
  for (const std::size_t size : {4096u, 8192u, 16384u, 65536u}) {
    SCOPED_TRACE(testing::Message() << size << " bytes");
    int toCli[2], fromCli[2];
    ASSERT_EQ(pipe(toCli), 0);
    ASSERT_EQ(pipe(fromCli), 0);
    std::FILE* in = fdopen(toCli[0], "r");
    std::FILE* out = fdopen(fromCli[1], "w");
    std::FILE* err = std::fopen("/dev/null", "w");
    int status = -1;
    std::thread cli([&] {
      status = NumEditCli::Run({"--batch"}, in, out, err);
      std::fclose(out);
    });
    std::string block, expected;
    while (block.size() < size) block += line, expected += answer;
    ASSERT_EQ(block.size(), size);
    ASSERT_EQ(write(toCli[1], block.data(), block.size()), static_cast<ssize_t>(size));

    // Wait for the answers while the input stays open, ten seconds at most.
    std::string got;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (got.size() < expected.size() && std::chrono::steady_clock::now() < deadline) {
      pollfd ready{fromCli[0], POLLIN, 0};
      if (poll(&ready, 1, 100) <= 0) continue;
      char buffer[4096];
      const ssize_t n = read(fromCli[0], buffer, sizeof buffer);
      if (n <= 0) break;
      got.append(buffer, static_cast<std::size_t>(n));
    }
    EXPECT_EQ(got.size(), expected.size()) << "answers held back while the writer waits";
    close(toCli[1]);  // the end of the input lets numedit finish either way
    char buffer[4096];
    for (ssize_t n; (n = read(fromCli[0], buffer, sizeof buffer)) > 0;) {
      got.append(buffer, static_cast<std::size_t>(n));
    }
    cli.join();
    std::fclose(in);
    std::fclose(err);
    close(fromCli[0]);
    EXPECT_TRUE(got == expected);
    EXPECT_EQ(status, 0);
  }
}

// A caller that has read a header line through the stream keeps the rest,
// which the stream holds in its buffer.
TEST(NumEditCli, BatchReadsWhatTheStreamHasBuffered) {
  std::FILE* in = std::tmpfile();
  ASSERT_NE(in, nullptr);
  std::fputs("VALUE\tPATTERN\n1\tZ9\n-2\t-9\n", in);
  std::rewind(in);
  char header[32];
  ASSERT_NE(std::fgets(header, sizeof header, in), nullptr);
  ASSERT_STREQ(header, "VALUE\tPATTERN\n");
  char* outData = nullptr;
  std::size_t outSize = 0;
  std::FILE* out = open_memstream(&outData, &outSize);
  std::FILE* err = std::fopen("/dev/null", "w");
  EXPECT_EQ(NumEditCli::Run({"--batch"}, in, out, err), 0);
  std::fclose(out);
  std::fclose(err);
  std::fclose(in);
  EXPECT_EQ(std::string(outData, outSize), " 1\n-2\n");
  std::free(outData);
}

TEST(NumEditCli, Check) {
  const std::vector<std::string> check = {"--check"};
  const std::string expectation = "numedit: line 1: expected VALUE<TAB>PATTERN<TAB>EXPECTED\n";
  CheckRows({
      {__LINE__, check, "", {0, "0 cases, 0 differ, 0 bad\n", ""}},
      {__LINE__, check, "12.5\tZZ9.99\t 12.50\n", {0, "1 case, 0 differ, 0 bad\n", ""}},
      // Spaces count: the expected text lacks the leading blank.
      {__LINE__,
       check,
       "12.5\tZZ9.99\t12.50\n",
       {1,
        "line 1: «12.5» under «ZZ9.99»: expected «12.50», got « 12.50» (ok)\n1 case, 1 differ, 0 "
        "bad\n",
        ""}},
      {__LINE__,
       check,
       "7\tZ9\t 7 \n",
       {1, "line 1: «7» under «Z9»: expected « 7 », got « 7» (ok)\n1 case, 1 differ, 0 bad\n", ""}},
      // CRLF ends, a byte-order mark, the currency sign typed either way.
      {__LINE__,
       check,
       "\xEF\xBB\xBF-1234\t--,--9\t-1,234\r\n1\t\\\\9\t " + kYen + "1\r\n",
       {0, "2 cases, 0 differ, 0 bad\n", ""}},
      // VALUE and PATTERN are shown as the routine read them; EXPECTED as written.
      {__LINE__,
       check,
       "1\t\\\\9\t\\2\n",
       {1,
        "line 1: «1» under «" + kYen + kYen + "9»: expected «\\2», got « " + kYen +
            "1» (ok)\n1 case, 1 differ, 0 bad\n",
        ""}},
      // Bad lines: too few or too many fields, bad text; the rest goes on.
      {__LINE__, check, "1\tZ9\n", {1, "1 case, 0 differ, 1 bad\n", expectation}},
      {__LINE__, check, "1\tZ9\t 1\t\n", {1, "1 case, 0 differ, 1 bad\n", expectation}},
      {__LINE__, check, "\n", {1, "1 case, 0 differ, 1 bad\n", expectation}},
      {__LINE__,
       check,
       "1\tZ9\t\xFF\n2\tZ9\t 2\n3\tZ\xE2\x82\xAC\t 3\n",
       {1, "3 cases, 0 differ, 2 bad\n",
        "numedit: line 1: EXPECTED: invalid UTF-8 at byte offset 0 (for code page 932 input, "
        "try --raw)\n"
        "numedit: line 3: PATTERN: U+20AC \u00AB\u20AC\u00BB at character 2 has no code page 932 "
        "form\n"}},
      // Control characters in a shown text keep the line one line.
      {__LINE__,
       check,
       "1\tZ9\t\r 1\r\n",
       {1, "line 1: «1» under «Z9»: expected «\\x0d 1», got « 1» (ok)\n1 case, 1 differ, 0 bad\n",
        ""}},
      // Raw: code page 932 bytes compared and shown as they are.
      {__LINE__,
       {"--raw", "--check"},
       "1\t\\9\t\\1\n\x82\xA0\tZZ9\t \x82\xA0\n",
       {0, "2 cases, 0 differ, 0 bad\n", ""}},
      {__LINE__,
       {"--raw", "--check"},
       "1\t\\\\9\t\\2\n",
       {1,
        "line 1: \"1\" under \"\\\\9\": expected \"\\2\", got \" \\1\" (ok)\n1 case, 1 differ, 0 "
        "bad\n",
        ""}},
      // A raw report is all code page 932: the bytes and ASCII quotes.
      {__LINE__,
       {"--raw", "--check"},
       "1\x82\xA0\tZZ9\t1\n",
       {1,
        "line 1: \"1\x82\xA0\" under \"ZZ9\": expected \"1\", got \"1\x82\xA0\" (ok)\n1 case, 1 "
        "differ, "
        "0 bad\n",
        ""}},
      // U+FFFD in EXPECTED stands for a byte that the result shows as U+FFFD:
      // the half of a double-byte character split by the edit.
      {__LINE__,
       check,
       "1.\u3042\tZZ9.9\t  1." + kFffd + "\n",
       {0, "1 case, 0 differ, 0 bad\n", ""}},
      {__LINE__,
       check,
       "\u8868"
       "1\tZZ\t" +
           kFffd + "1\n",
       {0, "1 case, 0 differ, 0 bad\n", ""}},
      {__LINE__,
       check,
       "1\tZZ9\t " + kFffd + "1\n",
       {1,
        "line 1: «1» under «ZZ9»: expected « " + kFffd +
            "1», got «  1» (ok)\n1 case, 1 differ, 0 bad\n",
        ""}},
      {__LINE__,
       check,
       "\u3042\tZZ\t" + kFffd + kFffd + "\n",
       {1,
        "line 1: «\u3042» under «ZZ»: expected «" + kFffd + kFffd +
            "», got «\u3042» (ok)\n1 case, 1 differ, 0 bad\n",
        ""}},
      {__LINE__,
       check,
       "1.\u3042\tZZ9.9\t  1.?\n",
       {1,
        "line 1: «1.\u3042» under «ZZ9.9»: expected «  1.?», got «  1." + kFffd +
            "» (truncated)\n1 case, 1 differ, 0 bad\n",
        ""}},
      // NUL is no character of a UTF-8 line; under --raw it ends a text.
      {__LINE__,
       check,
       "1\tZ9\t 1\0\n2\tZ9\t 2\n"s,
       {1, "2 cases, 0 differ, 1 bad\n",
        "numedit: line 1: NUL at byte offset 7 (only --raw takes a NUL, as the end of a text)\n"}},
      {__LINE__,
       {"--raw", "--check"},
       "1\0"
       "2\tZ9\t 1\n"s,
       {0, "1 case, 0 differ, 0 bad\n", ""}},
  });
}

TEST(NumEditCli, Probe) {
  const std::vector<std::string> probe = {"--probe"};
  CheckRows({
      {__LINE__,
       {"--probe", "999"},
       "",
       {0,
        "0     000\n"
        "1     001\n"
        "-1    001  (sign-lost)\n"
        "999   999\n"
        "-999  999  (sign-lost)\n"
        "1000  ***  (overflow)\n"
        "width 3, digit positions 3 integer and 0 fraction, floating sign no, floating currency "
        "sign no\n",
        ""}},
      {__LINE__,
       {"--probe", "ZZ,ZZ9.99"},
       "",
       {0,
        "0               0.00\n"
        "1               1.00\n"
        "-1              1.00  (sign-lost)\n"
        ".01             0.01\n"
        "-.01             .01  (sign-lost)\n"
        "99999.99   99,999.99\n"
        "-99999.99  99,999.99  (sign-lost)\n"
        "100000     ******.00  (overflow)\n"
        "width 9, digit positions 5 integer and 2 fraction, floating sign no, floating currency "
        "sign no\n",
        ""}},
      {__LINE__,
       {"--probe", "--,--9.99"},
       "",
       {0,
        "0              0.00\n"
        "1              1.00\n"
        "-1            -1.00\n"
        ".01            0.01\n"
        "-.01           -.01\n"
        "99999.99  99,999.99\n"
        "-9999.99  -9,999.99\n"
        "100000    ****** 00  (overflow)\n"
        "width 9, digit positions 5 integer and 2 fraction, floating sign yes, floating currency "
        "sign no\n",
        ""}},
      {__LINE__,
       {"--probe", kYen + kYen + kYen + "," + kYen + kYen + "9"},
       "",
       {0,
        "0            " + kYen + "0\n" +           //
            "1            " + kYen + "1\n" +       //
            "-1           -1\n" +                  //
            "99999   " + kYen + "99,999\n" +       //
            "-99999  -99,999\n" +                  //
            "100000  *******  (no-sign-room)\n" +  //
            "width 7, digit positions 5 integer and 0 fraction, floating sign yes, floating "
            "currency sign yes\n",
        ""}},
      // No integer positions: integer digits are lost, which is overflow as
      // --status names it.
      {__LINE__,
       {"--probe", ".99"},
       "",
       {0,
        "0     .00\n"
        "1     .00  (overflow)\n"
        "-1    .00  (overflow)\n"
        ".01   .01\n"
        "-.01  .01  (sign-lost)\n"
        ".99   .99\n"
        "-.99  .99  (sign-lost)\n"
        "width 3, digit positions 0 integer and 2 fraction, floating sign no, floating currency "
        "sign no\n"
        "warning: column 1: no integer positions: integer digits are lost without '*' (12.5 shows "
        "as .50)\n",
        ""}},
      // A comma after the point: no value of 0 or more fits, and none is shown as the largest.
      {__LINE__,
       {"--probe", "9.999,99"},
       "",
       {0,
        "0         *.000000  (overflow)\n"
        "1         *.000000  (overflow)\n"
        "-1        *.000000  (overflow)\n"
        ".000001   *.000001  (overflow)\n"
        "-.000001  0.000001  (sign-lost)\n"
        "-.999999  0.999999  (sign-lost)\n"
        "no value of 0 or more fits: even 0 shows '*'\n"
        "width 8, digit positions 0 integer and 6 fraction, floating sign no, floating currency "
        "sign no\n"
        "warning: column 1: no value with an integer digit fits: the commas leave no room in the "
        "integer positions, so every such value shows '*', 0 and .5 included (a leading point "
        "gets a 0 in front)\n"
        "warning: column 6: ',' after the point is a fraction digit position here, and it takes "
        "the room of one integer digit\n",
        ""}},
      // A trailing sign floats to the left instead; the warning names its column.
      {__LINE__,
       {"--probe", "ZZZ,ZZ9-"},
       "",
       {0,
        "0                0\n"
        "1                1\n"
        "-1              -1\n"
        "9999999   999,9999\n"
        "-999999   -99,9999\n"
        "10000000  ********  (overflow)\n"
        "width 8, digit positions 7 integer and 0 fraction, floating sign yes, floating currency "
        "sign no\n"
        "warning: column 8: '-' after the last digit position is a digit position here, not "
        "COBOL's trailing sign: it holds a digit, and the sign floats to the left of the number\n",
        ""}},
      // COBOL insertion characters are digit positions here.
      {__LINE__,
       {"--probe", "99/99/99"},
       "",
       {0,
        "0                 0\n"
        "1                 1\n"
        "-1                1  (sign-lost)\n"
        "99999999   99999999\n"
        "-99999999  99999999  (sign-lost)\n"
        "100000000  ********  (overflow)\n"
        "width 8, digit positions 8 integer and 0 fraction, floating sign no, floating currency "
        "sign no\n"
        "warning: column 3: '/' is a plain digit position here, not COBOL's insertion character\n"
        "warning: column 6: '/' is a plain digit position here, not COBOL's insertion character\n",
        ""}},
      {__LINE__,
       {"--raw", "--probe", "\\\\9"},
       "",
       {0,
        "0     \\0\n"
        "1     \\1\n"
        "-1    -1\n"
        "99   \\99\n"
        "-99  -99\n"
        "100  ***  (no-sign-room)\n"
        "width 3, digit positions 2 integer and 0 fraction, floating sign yes, floating currency "
        "sign yes\n",
        ""}},
      {__LINE__,
       {"--probe", "Z\xE2\x82\xAC"},
       "",
       {1, "",
        "numedit: PATTERN: U+20AC \u00AB\u20AC\u00BB at character 2 has no code page 932 form\n"}},
  });
}

// Each row of --probe notes the word that --status prints for its value,
// nothing for ok; under --cobol too.
TEST(NumEditCli, ProbeNotesAreStatusWords) {
  const std::vector<std::vector<std::string>> probes = {{"999"},
                                                        {"--,--9.99"},
                                                        {".99"},
                                                        {"9.999,99"},
                                                        {kYen + kYen + "9"},
                                                        {"-999"},
                                                        {"--cobol", "-$$,$$9.99"},
                                                        {"--cobol", "99PP"},
                                                        {"--cobol", "VPP9"},
                                                        {"--cobol", "ZZ9CR"},
                                                        {"--cobol", "+++9.99"}};
  for (const std::vector<std::string>& probe : probes) {
    const std::string& pattern = probe.back();
    std::vector<std::string> args = probe;
    args.insert(args.begin(), "--probe");
    const Outcome probed = RunCommand(args);
    ASSERT_EQ(probed.status, 0) << pattern << ": " << probed.err;
    std::istringstream lines(probed.out);
    int rows = 0;
    for (std::string line;
         std::getline(lines, line) && !line.starts_with("width ") && !line.starts_with("no value");
         ++rows) {
      SCOPED_TRACE(pattern + ": " + line);
      const std::string value = line.substr(0, line.find(' '));
      std::vector<std::string> status(probe.begin(), probe.end() - 1);
      status.insert(status.end(), {"--status", "--", value, pattern});
      const Outcome edited = RunCommand(status);
      ASSERT_EQ(edited.status, 0) << edited.err;
      const std::size_t tab = edited.out.find('\t');
      ASSERT_NE(tab, std::string::npos);
      const std::string word = edited.out.substr(tab + 1, edited.out.size() - tab - 2);
      const std::string tail = edited.out.substr(0, tab) + (word == "ok" ? "" : "  (" + word + ")");
      EXPECT_TRUE(line.starts_with(value + " ") && line.ends_with(tail)) << tail;
    }
    EXPECT_GE(rows, 6) << pattern;
  }
}

namespace Cobol = RV_COM6B::Cobol;

// The engine's own message for a picture it refuses.
std::string Refused(const std::string& picture, Cobol::Options options = {}) {
  const std::optional<Cobol::PictureProblem> problem = Cobol::CheckPicture(picture, options);
  return problem ? problem->Message() : "(accepted)";
}

// --cobol edits by COBOL's rules in every mode; what COBOL refuses is bad
// input with the engine's message.
TEST(NumEditCli, Cobol) {
  const std::string notANumber = Cobol::NotANumberMessage("abc");
  const std::string z9z = Refused("Z9Z");
  CheckRows({
      {__LINE__, {"--cobol", "1234.5", "***,**9.99"}, "", {0, "**1,234.50\n", ""}},
      {__LINE__, {"--cobol", "--status", "--", "-12", "ZZ9CR"}, "", {0, " 12CR\tok\n", ""}},
      {__LINE__, {"--cobol", "12", kYen + kYen + kYen + "9"}, "", {0, " " + kYen + "12\n", ""}},
      {__LINE__, {"--raw", "--cobol", "12", "\\\\\\9"}, "", {0, " \\12\n", ""}},
      // The routine's words where they mean the same; an unsigned picture
      // holds the value's magnitude, which is no loss in COBOL.
      {__LINE__, {"--cobol", "--status", "12345", "999"}, "", {0, "345\toverflow\n", ""}},
      {__LINE__, {"--cobol", "--status", "1.239", "9.99"}, "", {0, "1.23\ttruncated\n", ""}},
      {__LINE__, {"--cobol", "--status", "--", "-1", "ZZ9"}, "", {0, "  1\tok\n", ""}},
      {__LINE__, {"--cobol", "--decimal-comma", "1234.5", "Z.ZZ9,99"}, "", {0, "1.234,50\n", ""}},
      {__LINE__, {"--cobol", "--blank-when-zero", "0", "ZZ9.99"}, "", {0, "      \n", ""}},
      {__LINE__, {"--cobol", "1", "Z9Z"}, "", {1, "", "numedit: " + z9z + "\n"}},
      {__LINE__, {"--cobol", "abc", "999"}, "", {1, "", "numedit: " + notANumber + "\n"}},
      // Batch: refusals are bad lines, in-band under --status too.
      {__LINE__,
       {"--batch", "--cobol", "--status"},
       "-5\tZZ9CR\nabc\t999\n1\tZ9Z\n1\t9\t9\n7\n",
       {1,
        "  5CR\tok\n\tbad\t" + notANumber + "\n\tbad\t" + z9z +
            "\n\tbad\tmore than one tab\n\tbad\t" + Refused("") + "\n",
        "numedit: line 2: " + notANumber + "\nnumedit: line 3: " + z9z +
            "\nnumedit: line 4: more than one tab\nnumedit: line 5: " + Refused("") + "\n"}},
      {__LINE__,
       {"--batch", "--cobol", "--pattern", "$$,$$9.99"},
       "1234.5\n-7\n",
       {0, "$1,234.50\n    $7.00\n", ""}},
      // A --pattern COBOL refuses is refused once, before any line is read.
      {__LINE__,
       {"--batch", "--cobol", "--pattern", "Z9Z"},
       "1\n",
       {1, "", "numedit: " + z9z + "\n"}},
      {__LINE__,
       {"--check", "--cobol"},
       "1234.5\t***,**9.99\t**1,234.50\n1\t99\t1\n1\tZ9Z\t1\n",
       {1, "line 2: «1» under «99»: expected «1», got «01» (ok)\n3 cases, 1 differ, 1 bad\n",
        "numedit: line 3: " + z9z + "\n"}},
      {__LINE__, {"--lint", "--cobol", "$$,$$9.99CR"}, "", {0, "", ""}},
      {__LINE__,
       {"--lint", "--cobol", "Z9Z"},
       "",
       {1, "error: column 3: " + Cobol::CheckPicture("Z9Z")->rule + "\n", ""}},
      // The options are COBOL's: elsewhere they are usage errors.
      {__LINE__,
       {"--decimal-comma", "1", "9"},
       "",
       {2, "", "numedit: --decimal-comma goes with --cobol or --compare (see numedit --help)\n"}},
      {__LINE__,
       {"--blank-when-zero", "--batch"},
       "",
       {2, "", "numedit: --blank-when-zero goes with --cobol or --compare (see numedit --help)\n"}},
  });
}

// CURRENCY SIGN IS: the program's own symbol, or a string for a symbol (the
// 2002 form), in every mode; the language's refusals are usage errors; a
// picture that uses an unknown symbol that could be a currency symbol is
// told how to name it.
TEST(NumEditCli, CobolCurrencySign) {
  const std::vector<std::string> euro = {"--cobol", "--currency-sign", "EUR ", "--picture-symbol",
                                         "U"};
  const auto with = [](std::vector<std::string> args, std::initializer_list<std::string> more) {
    args.insert(args.end(), more);
    return args;
  };
  Cobol::PictureProblem unknown = *Cobol::CheckPicture("FFF9");
  unknown.NameCurrencyOption("numedit --currency-sign");
  CheckRows({
      {__LINE__, {"--cobol", "--currency-sign", "F", "5", "FFF9.99"}, "", {0, "  F5.00\n", ""}},
      {__LINE__, {"--cobol", "--currency-sign=#", "5", "9.99#"}, "", {0, "5.00#\n", ""}},
      {__LINE__, with(euro, {"1234", "UU,UU9.99"}), "", {0, "EUR 1,234.00\n", ""}},
      {__LINE__,
       with(euro, {"--batch", "--pattern", "UUU9"}),
       "5\n123\n",
       {0, "  EUR 5\nEUR 123\n", ""}},
      {__LINE__,
       with(euro, {"--probe", "U9"}),
       "",
       {0,
        "0   EUR 0\n1   EUR 1\n-1  EUR 1\n9   EUR 9\n-9  EUR 9\n10  EUR 0  (overflow)\n"
        "width 5, digit positions 1 integer and 0 fraction\n",
        ""}},
      // A double-byte string, in UTF-8 or in code page 932 under --raw;
      // '¥' is the currency byte in either.
      {__LINE__,
       {"--cobol", "--currency-sign", "\u5186", "--picture-symbol", "Y", "1234", "YY,YY9"},
       "",
       {0,
        "\u5186"
        "1,234\n",
        ""}},
      {__LINE__,
       {"--raw", "--cobol", "--currency-sign", "\x89\x7E", "--picture-symbol", "Y", "5", "9Y"},
       "",
       {0, "5\x89\x7E\n", ""}},
      {__LINE__,
       {"--cobol", "--currency-sign", "US$", "--picture-symbol", kYen, "5", kYen + kYen + "9"},
       "",
       {0, " US$5\n", ""}},
      {__LINE__,
       {"--compare", "--currency-sign", "F", "5", "FF9"},
       "",
       {1, "differ\t  5\tok\t F5\tok\n", ""}},
      // The symbol named is the only one, and case-sensitive; without one,
      // a character that could be a symbol says how to name it.
      {__LINE__,
       {"--cobol", "--currency-sign", "F", "5", "$$9"},
       "",
       {1, "", "numedit: " + Refused("$$9", {.currencySign = "F"}) + "\n"}},
      {__LINE__,
       {"--cobol", "--currency-sign", "F", "5", "ff9"},
       "",
       {1, "", "numedit: " + Refused("ff9", {.currencySign = "F"}) + "\n"}},
      {__LINE__, {"--cobol", "5", "FFF9"}, "", {1, "", "numedit: " + unknown.Message() + "\n"}},
      {__LINE__,
       {"--batch", "--cobol"},
       "5\tFFF9\n",
       {1, "\n", "numedit: line 1: " + unknown.Message() + "\n"}},
      {__LINE__,
       {"--lint", "--cobol", "FFF9"},
       "",
       {1, "error: column 1: " + unknown.rule + "\n", ""}},
      // What the language refuses, and the options' own usage.
      {__LINE__,
       {"--cobol", "--currency-sign", "Z", "5", "9"},
       "",
       {2, "",
        "numedit: " + *Cobol::CheckOptions({.currencySign = "Z"}) + " (see numedit --help)\n"}},
      {__LINE__,
       with(euro, {"--picture-symbol", "E", "5", "E9"}),
       "",
       {2, "",
        "numedit: PICTURE SYMBOL: 'E' cannot be the currency symbol: a picture symbol of its own "
        "(see numedit --help)\n"}},
      {__LINE__,
       {"--cobol", "--currency-sign", "EUR", "5", "9"},
       "",
       {2, "",
        "numedit: " + *Cobol::CheckOptions({.currencySign = "EUR"}) + " (see numedit --help)\n"}},
      {__LINE__,
       {"--cobol", "--currency-sign", "EUR ", "--picture-symbol", "UV", "5", "9"},
       "",
       {2, "",
        "numedit: PICTURE SYMBOL: «UV» is not one single-byte character (see numedit --help)\n"}},
      {__LINE__,
       {"--cobol", "--currency-sign", "\u20AC", "5", "9"},
       "",
       {2, "",
        "numedit: CURRENCY SIGN: U+20AC «\u20AC» at character 1 has no code page 932 form (see "
        "numedit --help)\n"}},
      {__LINE__,
       {"--currency-sign", "F", "5", "F9"},
       "",
       {2, "", "numedit: --currency-sign goes with --cobol or --compare (see numedit --help)\n"}},
      {__LINE__,
       {"--cobol", "--picture-symbol", "U", "5", "U9"},
       "",
       {2, "",
        "numedit: --picture-symbol names the symbol of a --currency-sign: give both (see numedit "
        "--help)\n"}},
      {__LINE__,
       {"--cobol", "5", "9", "--currency-sign"},
       "",
       {2, "", "numedit: --currency-sign needs a STRING (see numedit --help)\n"}},
  });
}

// --dialect gnucobol-3.1: what GnuCOBOL 3.1's MOVE prints, in each mode that
// compiles a picture; the word is the facts table's.
TEST(NumEditCli, CobolDialect) {
  CheckRows({
      // A leading '+' before the currency symbol shows as written.
      {__LINE__,
       {"--cobol", "--dialect", "gnucobol-3.1", "--", "-5", "+$$$9"},
       "",
       {0, "+  $5\n", ""}},
      {__LINE__, {"--cobol", "--dialect=standard", "--", "-5", "+$$$9"}, "", {0, "-  $5\n", ""}},
      // A NUL the compiler prints is a space.
      {__LINE__,
       {"--cobol", "--dialect", "gnucobol-3.1", "--batch", "--pattern", "-$999"},
       "1234\n",
       {0, "- 234\n", ""}},
      {__LINE__,
       {"--cobol", "--dialect", "gnucobol-3.1", "--from", "S9(3)V9 COMP-3", "--", "-0.4", "ZZ-"},
       "",
       {0, "  -\n", ""}},
      {__LINE__,
       {"--cobol", "--dialect", "gnucobol-3.1", "--probe", "--", "-$9"},
       "",
       {0,
        "0   -$0\n1   -$1\n-1  -$1\n9   -$9\n-9  -$9\n10  - 0  (overflow)\n"
        "width 3, digit positions 1 integer and 0 fraction\n",
        ""}},
      {__LINE__,
       {"--cobol", "--dialect", "gnucobol", "5", "99"},
       "",
       {2, "",
        "numedit: --dialect takes standard or gnucobol-3.1, not 'gnucobol' (see numedit "
        "--help)\n"}},
      {__LINE__,
       {"--dialect", "gnucobol-3.1", "5", "99"},
       "",
       {2, "", "numedit: --dialect goes with --cobol or --compare (see numedit --help)\n"}},
  });
}

// --from: the value is a sending item's, its stored bytes (--stored raw or
// hex, --ebcdic for EBCDIC zoned bytes) or a number moved into it first.
TEST(NumEditCli, CobolSendingItem) {
  const std::string packed = "S9(5)V99 COMP-3";
  CheckRows({
      // 0012345 under S9(5)V99 is 123.45; N is a -5 over the last digit.
      {__LINE__,
       {"--cobol", "--from", "S9(5)V99", "--stored", "raw", "001234N", "ZZ,ZZ9.99-"},
       "",
       {0, "   123.45-\n", ""}},
      {__LINE__,
       {"--cobol", "--from=" + packed, "--stored=hex", "--status", "0012345D", "$$$,$$9.99CR"},
       "",
       {0, "   $123.45CR\tok\n", ""}},
      {__LINE__,
       {"--cobol", "--from", "S9(5)V99", "--stored", "hex", "--ebcdic", "F0F0F1F2F3F4D5",
        "\\\\\\,\\\\9.99-"},
       "",
       {0, "   " + kYen + "123.45-\n", ""}},
      // --charset names the character set as the facts table does;
      // --ebcdic is its short form.
      {__LINE__,
       {"--cobol", "--from", "S9(5)V99", "--stored", "hex", "--charset", "ebcdic", "F0F0F1F2F3F4D5",
        "ZZ,ZZ9.99-"},
       "",
       {0, "   123.45-\n", ""}},
      {__LINE__,
       {"--cobol", "--from", "S9(5)V99", "--stored", "hex", "--charset=ascii", "F0F0F1F2F3F4D5",
        "ZZ,ZZ9.99-"},
       "",
       {1, "",
        "numedit: STORED: byte 1 (hexadecimal digits 1 and 2): 0xF0: a digit of a DISPLAY item "
        "is '0' to '9'; the sign is over the last digit\n"}},
      // A batch from the item: each line's VALUE read as it says, a bad
      // line told and the rest edited.
      {__LINE__,
       {"--cobol", "--batch", "--status", "--from", "S9(5)V99 COMP-3", "--stored", "hex",
        "--pattern", "ZZ,ZZ9.99CR"},
       "0012345D\n00123A5C\n0000000C\n",
       {1,
        "   123.45CR\tok\n\tbad\tSTORED: byte 3 (hexadecimal digits 5 and 6): 0x3A: its low "
        "nibble A is no digit (0 to 9)\n     0.00  \tok\n",
        "numedit: line 2: STORED: byte 3 (hexadecimal digits 5 and 6): 0x3A: its low nibble A "
        "is no digit (0 to 9)\n"}},
      {__LINE__,
       {"--cobol", "--batch", "--status", "--strict", "--from", "S9(3)V9"},
       "-12345.678\tZZZ9.99-\n42\tZZ9\n",
       {0, " 345.60-\toverflow\n 42\tok\n", ""}},
      {__LINE__,
       {"--cobol", "--batch", "--from", "S9(5)V99", "--stored", "hex", "--ebcdic"},
       "F0F0F1F2F3F4D5\tZZ,ZZ9.99-\n",
       {0, "   123.45-\n", ""}},
      {__LINE__,
       {"--cobol", "--batch", "--from", "S9(5).99"},
       "1\tZZ9\n",
       {1, "",
        "numedit: SENDING: column 6: '.' is not a symbol of a numeric PICTURE: a sending item's "
        "PICTURE holds only '9', 'S', 'V' and 'P'\n"}},
      // A number moved in first: its lost digits are the status.
      {__LINE__,
       {"--cobol", "--from", "S9(3)V9", "--status", "--", "-12345.678", "ZZZ9.99-"},
       "",
       {0, " 345.60-\toverflow\n", ""}},
      {__LINE__,
       {"--cobol", "--from", "9(3)", "--status", "--", "-42", "ZZ9-"},
       "",
       {0, " 42 \tsign-lost\n", ""}},
      // Refusals: the description, the bytes, the number.
      {__LINE__,
       {"--cobol", "--from", "S9(5).99", "1", "ZZ9"},
       "",
       {1, "",
        "numedit: SENDING: column 6: '.' is not a symbol of a numeric PICTURE: a sending item's "
        "PICTURE holds only '9', 'S', 'V' and 'P'\n"}},
      {__LINE__,
       {"--cobol", "--from", packed, "--stored", "hex", "00123A5C", "ZZ9"},
       "",
       {1, "",
        "numedit: STORED: byte 3 (hexadecimal digits 5 and 6): 0x3A: its low nibble A is no "
        "digit (0 to 9)\n"}},
      {__LINE__,
       {"--cobol", "--from", "S9(5)V99", "001234N", "ZZ9"},
       "",
       {1, "", "numedit: " + Cobol::NotANumberMessage("001234N") + "\n"}},
      // The options' own usage.
      {__LINE__,
       {"--from", "9", "1", "9"},
       "",
       {2, "", "numedit: --from goes with --cobol (see numedit --help)\n"}},
      {__LINE__,
       {"--cobol", "--stored", "hex", "1", "9"},
       "",
       {2, "",
        "numedit: --stored tells how a sending item's bytes are given: give --from too (see "
        "numedit --help)\n"}},
      {__LINE__,
       {"--cobol", "--from", "9", "--stored", "bin", "1", "9"},
       "",
       {2, "", "numedit: --stored takes number, raw or hex, not 'bin' (see numedit --help)\n"}},
      {__LINE__,
       {"--cobol", "--from", "9", "--charset", "latin1", "1", "9"},
       "",
       {2, "", "numedit: --charset takes ascii or ebcdic, not 'latin1' (see numedit --help)\n"}},
      {__LINE__,
       {"--cobol", "--from", "9", "--ebcdic", "--charset=ascii", "1", "9"},
       "",
       {2, "", "numedit: --ebcdic is --charset ebcdic: give one of them (see numedit --help)\n"}},
      {__LINE__,
       {"--cobol", "--charset", "ebcdic", "1", "9"},
       "",
       {2, "",
        "numedit: --charset tells how a sending item's bytes are given: give --from too (see "
        "numedit --help)\n"}},
      {__LINE__,
       {"--cobol", "--from", "9", "--stored", "hex", "1", "9", "--charset"},
       "",
       {2, "", "numedit: --charset needs ascii or ebcdic (see numedit --help)\n"}},
      {__LINE__,
       {"--cobol", "--check", "--from", "9"},
       "",
       {2, "", "numedit: --from goes with VALUE PICTURE or --batch (see numedit --help)\n"}},
      // A batch's lines are text: a record's raw bytes could hold a tab or
      // a line end, so they go in hex there.
      {__LINE__,
       {"--cobol", "--batch", "--from", "9(3)", "--stored", "raw"},
       "123\t999\n",
       {2, "",
        "numedit: --stored raw goes with VALUE PICTURE: a batch's lines are text, and a record's "
        "bytes may hold a tab or a line end; give them with --stored hex (see numedit --help)\n"}},
      {__LINE__,
       {"--cobol", "1", "9", "--from"},
       "",
       {2, "", "numedit: --from needs a DESCRIPTION (see numedit --help)\n"}},
  });
}

// A line that differs says what its edit did, and whether the other engine
// gives what was expected: a column that came from the other kind of
// program, which a porter then edits with that engine.
TEST(NumEditCli, CheckNamesTheOtherEngine) {
  CheckRows({
      {__LINE__,
       {"--check"},
       "1234.5\tZZ9.99\t234.50\n251231\t99/99/99\t25/12/31\n7\t99\t 7\n5\tZZ9\t  5\n",
       {1,
        "line 1: «1234.5» under «ZZ9.99»: expected «234.50», got «***.50» (overflow); COBOL's "
        "rules (--cobol) give the expected text\n"
        "line 2: «251231» under «99/99/99»: expected «25/12/31», got «  251231» (ok); COBOL's "
        "rules (--cobol) give the expected text\n"
        "line 3: «7» under «99»: expected « 7», got «07» (ok)\n"
        "4 cases, 3 differ, 0 bad\n",
        ""}},
      // COBOL's rules refuse the picture or the value: no such claim.
      {__LINE__,
       {"--check"},
       "1\tZ9Z\t101\nabc\tZZ9\t00c\n",
       {1,
        "line 1: «1» under «Z9Z»: expected «101», got «  1» (ok)\n"
        "line 2: «abc» under «ZZ9»: expected «00c», got «abc» (ok)\n"
        "2 cases, 2 differ, 0 bad\n",
        ""}},
      {__LINE__,
       {"--check", "--cobol"},
       "251231\t99/99/99\t  251231\n-7\tZZ9\t -7\n12345\tZZ9\t345\n",
       {1,
        "line 1: «251231» under «99/99/99»: expected «  251231», got «25/12/31» (ok); the routine "
        "(numedit without --cobol) gives the expected text\n"
        "line 2: «-7» under «ZZ9»: expected « -7», got «  7» (ok)\n"
        "3 cases, 2 differ, 0 bad\n",
        ""}},
      {__LINE__,
       {"--raw", "--check"},
       "1234.5\t\\\\9.99\t\\34.50\n",
       {1,
        "line 1: \"1234.5\" under \"\\\\9.99\": expected \"\\34.50\", got \"***\\50\" (overflow); "
        "COBOL's rules (--cobol) give the expected text\n1 case, 1 differ, 0 bad\n",
        ""}},
  });
}

// --probe --cobol shows the picture at its limits, P's scaling included.
TEST(NumEditCli, CobolProbe) {
  CheckRows({
      {__LINE__,
       {"--probe", "--cobol", "-$$,$$9.99"},
       "",
       {0,
        "0              $0.00\n"
        "1              $1.00\n"
        "-1        -    $1.00\n"
        ".01            $0.01\n"
        "-.01      -    $0.01\n"
        "9999.99    $9,999.99\n"
        "-9999.99  -$9,999.99\n"
        "10000          $0.00  (overflow)\n"
        "width 10, digit positions 4 integer and 2 fraction\n",
        ""}},
      {__LINE__,
       {"--probe", "--cobol", "99PP"},
       "",
       {0,
        "0      00\n"
        "1      00  (truncated)\n"
        "-1     00  (truncated)\n"
        "100    01\n"
        "-100   01\n"
        "9900   99\n"
        "-9900  99\n"
        "10000  00  (overflow)\n"
        "width 2, digit positions 2 integer and 0 fraction, scaled by 2 P\n",
        ""}},
      {__LINE__,
       {"--probe", "--cobol", "VPP9"},
       "",
       {0,
        "0      0\n"
        "1      0  (overflow)\n"
        "-1     0  (overflow)\n"
        ".001   1\n"
        "-.001  1\n"
        ".009   9\n"
        "-.009  9\n"
        ".01    0  (overflow)\n"
        "width 1, digit positions 0 integer and 1 fraction, scaled by 2 P\n",
        ""}},
      {__LINE__, {"--probe", "--cobol", "Z9Z"}, "", {1, "", "numedit: " + Refused("Z9Z") + "\n"}},
  });
}

// --compare: one line of five fields a case, and exit status 1 when any
// case differs.
TEST(NumEditCli, Compare) {
  const std::string z9z = Refused("Z9Z");
  // The engine's message shows the tab as \x09 itself.
  const std::string tabbed = Cobol::NotANumberMessage("1\t2");
  CheckRows({
      {__LINE__,
       {"--compare", "1234.5", "ZZZ,ZZ9.99"},
       "",
       {0, "agree\t  1,234.50\tok\t  1,234.50\tok\n", ""}},
      {__LINE__,
       {"--compare", "251231", "99/99/99"},
       "",
       {1, "differ\t  251231\tok\t25/12/31\tok\n", ""}},
      {__LINE__,
       {"--compare", "--", "-7", kYen + kYen + kYen + "99"},
       "",
       {1, "differ\t   -7\tok\t  " + kYen + "07\tok\n", ""}},
      // The options reach COBOL's side only.
      {__LINE__,
       {"--compare", "--decimal-comma", "1234.5", "Z.ZZ9,99"},
       "",
       {1, "differ\t*.500000\toverflow\t1.234,50\tok\n", ""}},
      // What COBOL refuses: its message for its result.
      {__LINE__, {"--compare", "1", "Z9Z"}, "", {1, "differ\t  1\tok\t" + z9z + "\trefused\n", ""}},
      // A control character in a result is shown, so the line keeps its fields.
      {__LINE__,
       {"--compare", "1\t2", "ZZZ9"},
       "",
       {1, "differ\t 1\\x092\tok\t" + tabbed + "\trefused\n", ""}},
      {__LINE__,
       {"--compare", "1\u20AC", "9"},
       "",
       {1, "", "numedit: VALUE: U+20AC «€» at character 2 has no code page 932 form\n"}},
      {__LINE__,
       {"--batch", "--compare"},
       "1234.5\tZZZ,ZZ9.99\n-1\tZZ9\n1\tZ9Z\n1\t9\t9\n",
       {1,
        "agree\t  1,234.50\tok\t  1,234.50\tok\n"
        "agree\t  1\tsign-lost\t  1\tok\n"
        "differ\t  1\tok\t" +
            z9z +
            "\trefused\n"
            "bad\tmore than one tab\n",
        "numedit: line 4: more than one tab\n"}},
      {__LINE__,
       {"--batch", "--compare", "--pattern", "ZZ9"},
       "7\n-7\n",
       {0, "agree\t  7\tok\t  7\tok\nagree\t  7\tsign-lost\t  7\tok\n", ""}},
      {__LINE__,
       {"--compare", "--strict", "abc", "999"},
       "",
       {1, "", "numedit: VALUE «abc» is not a plain number\n"}},
      {__LINE__,
       {"--compare", "--cobol", "1", "9"},
       "",
       {2, "",
        "numedit: --compare edits by both rules: give it without --cobol (see numedit --help)\n"}},
      {__LINE__,
       {"--compare", "--check"},
       "",
       {2, "", "numedit: --compare goes with VALUE PATTERN or --batch (see numedit --help)\n"}},
  });
}

// EditBlock gives what numedit --batch prints, however the input is cut
// into blocks at line ends: results, status words and each bad line's
// message with its number.
TEST(NumEditCli, EditBlockIsBatchInMemory) {
  struct BlockRow {
    int line;
    NumEditCli::BlockOptions options;
    std::vector<std::string> args;
    std::string input;
  };
  const std::vector<BlockRow> rows = {
      {__LINE__,
       NumEditCli::BlockOptions{},
       {"--batch"},
       "\xEF\xBB\xBF"
       "12\tZZZ9\n1\u20AC\tZZ9\n-12\t---9\r\n1\t2\t3\n\xFF\n\n1.\u3042\tZZ9.9\n12\t\0ZZ9\n7\t\\\\9"s},
      {__LINE__,
       {.status = true, .strict = true, .header = false, .pattern = {}},
       {"--batch", "--status", "--strict"},
       "12\tZZ9\n1e3\tZZ9\n-12\tZZ9\n1234\tZZ9\n1.5\t9\n\xFF\tZ\n"},
      {__LINE__,
       {.raw = true, .status = false, .strict = false, .header = false, .pattern = {}},
       {"--raw", "--batch"},
       "1\x82\xA0\tZZZZ9\n\xEF\xBB\xBF\t9\n1\0\t9\n"s},
      {__LINE__, NumEditCli::BlockOptions{}, {"--batch"}, "1\0\t\0Z\0Z\0\n\0"s},  // UTF-16
      {__LINE__,
       {.raw = false, .status = true, .strict = false, .header = true, .pattern = "ZZ9.99"},
       {"--batch", "--status", "--header", "--pattern", "ZZ9.99"},
       "amount\n12\n1\t2\n\xFF\n1234\n"},
  };
  for (const BlockRow& row : rows) {
    SCOPED_TRACE(testing::Message() << "row at line " << row.line);
    const Outcome expected = RunCommand(row.args, row.input);
    // Cut after every newline in turn, and not at all.
    std::vector<std::size_t> cuts = {row.input.size()};
    for (std::size_t at = row.input.find('\n'); at != std::string::npos;
         at = row.input.find('\n', at + 1)) {
      cuts.push_back(at + 1);
    }
    for (const std::size_t cut : cuts) {
      SCOPED_TRACE(testing::Message() << "cut at byte " << cut);
      std::string out = "before\n";
      std::vector<NumEditCli::LineError> errors;
      const std::size_t first = NumEditCli::EditBlock(std::string_view(row.input).substr(0, cut),
                                                      row.options, true, out, errors);
      std::string err;
      for (const NumEditCli::LineError& error : errors) {
        err += "numedit: " + (error.line == 0 ? "" : "line " + std::to_string(error.line) + ": ") +
               error.message + "\n";
      }
      std::vector<NumEditCli::LineError> more;
      if (errors.empty() || errors.front().line != 0) {
        NumEditCli::EditBlock(std::string_view(row.input).substr(cut), row.options, false, out,
                              more);
      }
      for (const NumEditCli::LineError& error : more) {
        err += "numedit: line " + std::to_string(first + error.line) + ": " + error.message + "\n";
      }
      EXPECT_EQ(out, "before\n" + expected.out);
      EXPECT_EQ(err, expected.err);
    }
  }
}

// Over a block longer than the stretch of lines the engine copies at a time,
// with lines across its ends and one line longer than a stretch, EditBlock
// and EditBlockTo (into a file) both give numedit --batch's output, however
// the block is cut; a write that fails stops EditBlockTo with its error.
TEST(NumEditCli, EditBlockToWritesWhatEditBlockGives) {
  std::string input;
  for (int n = 0; input.size() < 300000; ++n) {
    if (n == 5000) input += std::string(100000, '7') + "\tZZ9\n";
    input += n % 500 == 0 ? "1\t2\t3\n"
             : n % 7 == 0 ? std::to_string(n) + ".5\t---,--9.99\r\n"
                          : "-" + std::to_string(n * 37) + "\tZZZ,ZZ9\n";
  }
  input += "12\tZZ9";  // no newline at the end
  const Outcome expected = RunCommand({"--batch"}, input);
  ASSERT_NE(expected.err, "");
  const std::size_t total =
      static_cast<std::size_t>(std::count(input.begin(), input.end(), '\n')) + 1;
  const auto messages = [](const std::vector<NumEditCli::LineError>& errors, std::size_t before) {
    std::string err;
    for (const NumEditCli::LineError& error : errors) {
      err += "numedit: line " + std::to_string(before + error.line) + ": " + error.message + "\n";
    }
    return err;
  };
  // Not cut, cut before the long line, and cut after it.
  for (const std::size_t cut :
       {input.size(), input.find('\n', 65536) + 1, input.rfind('\n', input.size() - 1000) + 1}) {
    SCOPED_TRACE(testing::Message() << "cut at byte " << cut);
    const std::string_view first = std::string_view(input).substr(0, cut);
    const std::string_view second = std::string_view(input).substr(cut);
    std::string out;
    std::vector<NumEditCli::LineError> errors, more;
    const std::size_t lines = NumEditCli::EditBlock(first, {}, true, out, errors);
    EXPECT_EQ(lines + NumEditCli::EditBlock(second, {}, false, out, more), total);
    EXPECT_EQ(out, expected.out);
    EXPECT_EQ(messages(errors, 0) + messages(more, lines), expected.err);

    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    int writeError = -1;
    errors.clear();
    more.clear();
    EXPECT_EQ(NumEditCli::EditBlockTo(file, first, {}, true, errors, writeError), lines);
    EXPECT_EQ(writeError, 0);
    NumEditCli::EditBlockTo(file, second, {}, false, more, writeError);
    EXPECT_EQ(writeError, 0);
    std::rewind(file);
    std::string written(expected.out.size() + 1, '\0');
    written.resize(std::fread(written.data(), 1, written.size(), file));
    std::fclose(file);
    EXPECT_EQ(written, expected.out);
    EXPECT_EQ(messages(errors, 0) + messages(more, lines), expected.err);
  }

  std::FILE* full = std::fopen("/dev/full", "wb");
  ASSERT_NE(full, nullptr);
  std::vector<NumEditCli::LineError> errors;
  int writeError = 0;
  EXPECT_LT(NumEditCli::EditBlockTo(full, input, {}, true, errors, writeError), total / 2);
  EXPECT_EQ(writeError, ENOSPC);
  std::fclose(full);
}

// The built program, through a shell: arguments, standard input, exit status.
TEST(NumEditCli, Program) {
  struct ProgramRow {
    int line;
    std::string command;
    std::string out;
    int status;
  };
  const std::string exe = NUMEDIT_EXE;
  // Every iconv_open fails, as on a system without the converter module.
  const std::string noConverter =
      "LD_PRELOAD='" NO_ICONV_SHIM "' ASAN_OPTIONS=\"$ASAN_OPTIONS:verify_asan_link_order=0\" ";
  const std::vector<ProgramRow> rows = {
      {__LINE__, "'" + exe + "' -12 ---9", " -12\n", 0},
      {__LINE__, "printf '1\\tZ9\\n\\377\\n2' | '" + exe + "' --batch 2>&1",
       " 1\nnumedit: line 2: VALUE: invalid UTF-8 at byte offset 0\n\n         2\n", 1},
      {__LINE__, "'" + exe + "' 2>&1", "numedit: missing VALUE and PATTERN (see numedit --help)\n",
       2},
      // The first failed write ends the run, also with endless input.
      {__LINE__, "yes 1 | timeout 20 '" + exe + "' --batch 2>&1 >/dev/full",
       "numedit: cannot write the output: No space left on device\n", 1},
      {__LINE__, "yes 1 | timeout 20 '" + exe + "' --batch 2>&1 >&-",
       "numedit: cannot write the output: Bad file descriptor\n", 1},
      {__LINE__,
       "yes \"$(printf '1\\tZ9\\t1')\" | timeout 20 '" + exe + "' --check 2>&1 >/dev/full",
       "numedit: cannot write the output: No space left on device\n", 1},
      // A failed write has one wording in every mode.
      {__LINE__, "'" + exe + "' --help 2>&1 >/dev/full",
       "numedit: cannot write the output: No space left on device\n", 1},
      {__LINE__, "'" + exe + "' --version 2>&1 >/dev/full",
       "numedit: cannot write the output: No space left on device\n", 1},
      {__LINE__, "'" + exe + "' --probe 99 2>&1 >/dev/full",
       "numedit: cannot write the output: No space left on device\n", 1},
      {__LINE__, "'" + exe + "' --lint 9/9 2>&1 >/dev/full",
       "numedit: cannot write the output: No space left on device\n", 1},
      {__LINE__, "'" + exe + "' --help | grep -c 'cannot write the output: REASON'", "1\n", 0},
      // Without the code page 932 converter: the cause, once; raw bytes still work.
      {__LINE__, noConverter + "'" + exe + "' 1 Z9 2>&1",
       "numedit: cannot convert text: no code page 932 converter (Invalid argument)\n", 1},
      {__LINE__, "printf '1\\n2\\n' | " + noConverter + "'" + exe + "' --batch 2>&1",
       "numedit: cannot convert text: no code page 932 converter (Invalid argument)\n", 1},
      {__LINE__, noConverter + "'" + exe + "' --raw 1 Z9 2>&1", " 1\n", 0},
  };
  for (const ProgramRow& row : rows) {
    SCOPED_TRACE(testing::Message() << "row at line " << row.line);
    std::FILE* pipe = popen(row.command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string out;
    char buffer[4096];
    while (const std::size_t got = std::fread(buffer, 1, sizeof buffer, pipe))
      out.append(buffer, got);
    const int status = pclose(pipe);
    EXPECT_EQ(out, row.out);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), row.status);
  }
}

}  // namespace
