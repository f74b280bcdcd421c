// Tests of the numedit command, run in-process and, a little, as a program.

#include "NumEditCli.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Cp932.h"
#include "RV_COM6B.h"

using namespace std::string_literals;

namespace {

// What one run leaves behind: the exit status (0 for success, 1 when an input or the output fails,
// 2 for wrong usage) and all it wrote to each stream.
struct Outcome {
  int status;
  std::string out;
  std::string err;
};

// Runs the command with `input` as its standard input.
Outcome RunCommand(const std::vector<std::string>& args, const std::string& input = "") {
  std::FILE* in = std::tmpfile();
  std::fwrite(input.data(), 1, input.size(), in);
  // Without the rewind the command would start reading at the end of what was just written and see
  // no input. The C library also requires a repositioning between writing and reading one stream.
  std::rewind(in);
  char* outData = nullptr;
  char* errData = nullptr;
  std::size_t outSize = 0, errSize = 0;
  // open_memstream sets the pointer and the size only when the stream is flushed or closed, so
  // they must not be read before the fclose calls below.
  std::FILE* out = open_memstream(&outData, &outSize);
  std::FILE* err = open_memstream(&errData, &errSize);
  const int status = NumEditCli::Run(args, in, out, err);
  std::fclose(in);
  std::fclose(out);
  std::fclose(err);
  // The sizes are passed on so that a NUL in the output does not cut the text short. The buffers
  // belong to the caller, who frees them after this copy.
  Outcome outcome{status, std::string(outData, outSize), std::string(errData, errSize)};
  std::free(outData);
  std::free(errData);
  return outcome;
}

// One run of the command. The row's place in the source goes into the failure trace, because many
// rows share the same check.
struct Row {
  int line;
  std::vector<std::string> args;
  std::string input;
  Outcome expected;
};

// The checks do not stop at a failure, so one run reports every row that differs. The output texts
// are compared before the status, which puts an error message ahead of the bare number.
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

// Without --raw the operands go from UTF-8 to code page 932, are edited there byte by byte, and
// the result is turned back. So U+3042, two bytes in that code page, overflows the single position
// of "9" and gives '*'.
TEST(NumEditCli, SingleCase) {
  CheckRows({
      {__LINE__, {"-12", "---9"}, "", {0, " -12\n", ""}},  // '-'-leading operands
      {__LINE__, {"1234567", "Z,ZZZ,ZZ9"}, "", {0, "1,234,567\n", ""}},
      {__LINE__, {"", ""}, "", {0, "         0\n", ""}},  // empty operands are legal
      {__LINE__, {"-", "-"}, "", {0, " \n", ""}},
      {__LINE__, {"--", "--raw", "ZZZZ9"}, "", {0, "  raw\n", ""}},  // '--' ends the options
      {__LINE__, {"-12", "--", "---9"}, "", {0, " -12\n", ""}},
      {__LINE__, {"12", "---9", "--raw"}, "", {0, "  12\n", ""}},  // options anywhere before '--'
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
       {1, "", "numedit: VALUE: U+20AC has no code page 932 form\n"}},
      {__LINE__, {"1", "Z\xFF"}, "", {1, "", "numedit: PATTERN: invalid UTF-8 at byte offset 1\n"}},
  });
}

// With --raw no conversion takes place: bytes that form no character pass through, '\' stays '\',
// and a character cut in two leaves its lead byte 0x82 where the UTF-8 mode shows U+FFFD.
TEST(NumEditCli, RawPassesBytesThrough) {
  CheckRows({
      {__LINE__, {"--raw", "1\x82\xA0", "ZZZZ9"}, "", {0, "  1\x82\xA0\n", ""}},
      {__LINE__, {"--raw", "12", "\\\\\\9"}, "", {0, " \\12\n", ""}},
      {__LINE__, {"--raw", "\xFF\x80", "ZZZ9"}, "", {0, "  \xFF\x80\n", ""}},
      {__LINE__, {"--raw", "1.\x82\xA0", "ZZ9.9"}, "", {0, "  1.\x82\n", ""}},
      {__LINE__, {"--raw", "--batch"}, "\xFE\t\xFD\xFC\n", {0, " \xFE\n", ""}},
  });
}

// Wrong usage gives status 2, apart from the 1 of a failed conversion. After '--' even "--help" is
// an operand, so it counts as VALUE and only PATTERN is missing; --batch takes one file name, so
// 'b' is one too many.
TEST(NumEditCli, UsageErrors) {
  const std::string help = " (see numedit --help)\n";
  CheckRows({
      {__LINE__, {}, "", {2, "", "numedit: missing VALUE and PATTERN" + help}},
      {__LINE__, {"--raw"}, "", {2, "", "numedit: missing VALUE and PATTERN" + help}},
      {__LINE__, {"12"}, "", {2, "", "numedit: missing PATTERN" + help}},
      {__LINE__, {"--", "--help"}, "", {2, "", "numedit: missing PATTERN" + help}},
      {__LINE__, {"1", "2", "3"}, "", {2, "", "numedit: unexpected argument '3'" + help}},
      {__LINE__, {"--batch", "a", "b"}, "", {2, "", "numedit: unexpected argument 'b'" + help}},
  });
}

TEST(NumEditCli, HelpAndVersion) {
  // The stray operand shows that --help wins over the usage error a lone VALUE would give. Only
  // the first line of the help is compared, so the rest may be reworded.
  const Outcome help = RunCommand({"12", "--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.out.rfind("Usage: numedit [--raw] VALUE PATTERN\n", 0), 0u) << help.out;
  EXPECT_EQ(help.err, "");
  CheckRows({{__LINE__, {"--version"}, "", {0, "numedit " NUMEDIT_VERSION "\n", ""}}});
}

// A bad line gives an empty result line and a message with its number, so result n still belongs
// to input line n. The run goes on to the end, where the last line counts even without a newline,
// and then returns 1.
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
               "numedit: line 2: U+20AC has no code page 932 form\n"
               "numedit: line 4: more than one tab\n"
               "numedit: line 5: invalid UTF-8 at byte offset 0\n"}}});
}

TEST(NumEditCli, BatchLines) {
  const std::vector<std::string> batch = {"--batch"};
  // The result for an empty value under an empty pattern: 0, set to the right in ten columns. A
  // line without a tab is all value and gets that empty pattern too.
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
  });
}

TEST(NumEditCli, BatchFiles) {
  const std::filesystem::path dir = testing::TempDir();
  const std::string path = (dir / "numedit-cli-test-batch.txt").string();
  // The temporary stream is destroyed at the end of this statement, which writes out and closes
  // the file before the command opens it.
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
  // Every write to /dev/full fails for lack of space. The result is so short that it normally
  // stays in the stream's buffer, so the command must flush it before returning to notice the
  // failure and report it with status 1.
  std::FILE* full = std::fopen("/dev/full", "w");
  ASSERT_NE(full, nullptr);
  char* errData = nullptr;
  std::size_t errSize = 0;
  std::FILE* err = open_memstream(&errData, &errSize);
  const int status = NumEditCli::Run({"1", "9"}, stdin, full, err);
  std::fclose(full);
  std::fclose(err);
  EXPECT_EQ(std::string(errData, errSize),
            "numedit: cannot write the result: No space left on device\n");
  EXPECT_EQ(status, 1);
  std::free(errData);
}

// Batch results agree with the routine, line for line, also across the
// reader's block boundaries and for a line longer than a block.
TEST(NumEditCli, BatchAgreesWithTheRoutine) {
  // The texts are in code page 932. Some literals are split so that an escape does not swallow the
  // digits after it: "\0" followed by "34" would be read as the single octal escape "\034". The
  // last value is 3,000,000 digits under a pattern of the same width, a line of about 6 MB.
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
    // 10,000 rounds of short lines with differing lengths make block boundaries fall at many
    // places within a line, a field or a double-byte character.
    for (int round = 0; round < 10000; ++round) {
      for (const auto& [value, pattern] : cases) {
        // The very long line goes in only once, in the first round; repeated, it would make the
        // input tens of gigabytes.
        if (round > 0 && value.size() > 100) continue;
        input += (raw ? value : Cp932::ToUtf8(value)) + "\t" +
                 (raw ? pattern : Cp932::ToUtf8(pattern)) + "\n";
        // The expected text comes from calling the routine directly on the code page 932 form in
        // both modes; for UTF-8 just the result is converted.
        const std::string result = RV_COM6B::NumEditStr(value, pattern);
        expected += (raw ? result : Cp932::ToUtf8(result)) + "\n";
      }
    }
    const Outcome outcome = RunCommand(
        raw ? std::vector<std::string>{"--raw", "--batch"} : std::vector<std::string>{"--batch"},
        input);
    EXPECT_EQ(outcome.err, "");
    EXPECT_EQ(outcome.status, 0);
    // The comparison is made inside EXPECT_TRUE because EXPECT_EQ would print both texts, several
    // megabytes each, when they differ.
    EXPECT_TRUE(outcome.out == expected) << "the outputs differ";
  }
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
  const std::vector<ProgramRow> rows = {
      {__LINE__, "'" + exe + "' -12 ---9", " -12\n", 0},
      {__LINE__, "printf '1\\tZ9\\n\\377\\n2' | '" + exe + "' --batch 2>&1",
       " 1\nnumedit: line 2: invalid UTF-8 at byte offset 0\n\n         2\n", 1},
      {__LINE__, "'" + exe + "' 2>&1", "numedit: missing VALUE and PATTERN (see numedit --help)\n",
       2},
  };
  for (const ProgramRow& row : rows) {
    SCOPED_TRACE(testing::Message() << "row at line " << row.line);
    std::FILE* pipe = popen(row.command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string out;
    char buffer[4096];
    while (const std::size_t got = std::fread(buffer, 1, sizeof buffer, pipe))
      out.append(buffer, got);
    // pclose returns a wait status, not the exit code, so it must be taken apart with the macros
    // below. For the row with a pipe the shell passes on the status of the last command, which is
    // the program under test.
    const int status = pclose(pipe);
    EXPECT_EQ(out, row.out);
    // WEXITSTATUS has a meaning only when the process ended by exiting and not by a signal, so the
    // test stops here otherwise.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), row.status);
  }
}

}  // namespace
