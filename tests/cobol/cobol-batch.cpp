// SPDX-License-Identifier: MIT
// Edits pairs under COBOL's rules for the differential scripts: reads lines
// FLAGS<TAB>VALUE<TAB>PICTURE (FLAGS: '-', or 'c' for DECIMAL-POINT IS COMMA,
// 'b' for BLANK WHEN ZERO and 's' followed by the one character of CURRENCY
// SIGN IS), code page 932 bytes, and prints the result between brackets, or
// '!' and the error, one line a pair.
//
// A line FLAGS<TAB>VALUE<TAB>PICTURE<TAB>SENDING<TAB>HEX edits through the
// sending item SENDING (CobolSending.h): the bytes it stores, HEX in
// hexadecimal and ASCII, and the number VALUE moved into it; it prints
// [edit of the bytes]<TAB>[edit of the number]<TAB>the value of the
// bytes<TAB>the value of the number, or '!' and the first error.
//
// cobol-batch --dialect WORD edits under that dialect (a word of the
// facts table's DIALECT choices: standard, gnucobol-3.1).
#include <cstring>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "CobolPicture.h"
#include "CobolSending.h"
#include "Facts.h"

namespace {

using namespace RV_COM6B::Cobol;

void Sending(std::string_view value, const Picture& picture, std::string_view description,
             std::string_view hex) {
  SendingProblem problem;
  const std::optional<SendingItem> item = SendingItem::Parse(description, problem);
  if (!item) {
    std::cout << '!' << problem.Message() << '\n';
    return;
  }
  const Cp932Edit stored = EditSending(hex, *item, ValueForm::kHex, Charset::kAscii, picture);
  const Cp932Edit moved = EditSending(value, *item, ValueForm::kNumber, Charset::kAscii, picture);
  if (!stored.ok() || !moved.ok()) {
    std::cout << '!' << (stored.ok() ? moved.error : stored.error) << '\n';
    return;
  }
  SendingNumber read, number;
  std::string error;
  RV_COM6B::EditStatus status;
  item->DecodeHex(hex, Charset::kAscii, read, error);
  item->Move(value, number, status);
  std::cout << '[' << stored.text << "]\t[" << moved.text << "]\t" << read.Text() << '\t'
            << number.Text() << '\n';
}

}  // namespace

// The dialect a word of the facts table names, or false.
bool DialectOf(std::string_view word, Dialect& dialect) {
  for (const RvNumEditFacts::CobolChoiceOption& option : RvNumEditFacts::kCobolChoices) {
    if (std::strcmp(option.name, "DIALECT") != 0) continue;
    for (unsigned k = 0; k < option.count; ++k) {
      if (word == option.choices[k].word) {
        dialect = static_cast<Dialect>(option.choices[k].value);
        return true;
      }
    }
  }
  return false;
}

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  Dialect dialect = Dialect::kStandard;
  if (argc != 1 &&
      !(argc == 3 && std::string_view(argv[1]) == "--dialect" && DialectOf(argv[2], dialect))) {
    std::cerr << "usage: cobol-batch [--dialect standard|gnucobol-3.1]\n";
    return 2;
  }
  std::string line;
  while (std::getline(std::cin, line)) {
    std::vector<std::string_view> fields;
    const std::string_view all(line);
    for (std::size_t at = 0;;) {
      const std::size_t tab = all.find('\t', at);
      fields.push_back(all.substr(at, tab == std::string_view::npos ? tab : tab - at));
      if (tab == std::string_view::npos) break;
      at = tab + 1;
    }
    if (fields.size() != 3 && fields.size() != 5) {
      std::cerr << "cobol-batch: expected FLAGS<TAB>VALUE<TAB>PICTURE[<TAB>SENDING<TAB>HEX]\n";
      return 2;
    }
    const std::string_view flags = fields[0];
    const std::size_t sign = flags.find('s');
    const Options options{
        .decimalComma = flags.substr(0, sign).find('c') != std::string_view::npos,
        .blankWhenZero = flags.substr(0, sign).find('b') != std::string_view::npos,
        .currencySign = std::string(sign == std::string_view::npos ? "" : flags.substr(sign + 1)),
        .dialect = dialect};
    if (fields.size() == 5) {
      PictureProblem problem;
      const std::optional<Picture> picture = Picture::Compile(fields[2], options, problem);
      if (!picture) {
        std::cout << '!' << problem.Message() << '\n';
      } else {
        Sending(fields[1], *picture, fields[3], fields[4]);
      }
      continue;
    }
    const Cp932Edit outcome = Edit(fields[1], fields[2], options);
    if (outcome.ok()) {
      std::cout << '[' << outcome.text << "]\n";
    } else {
      std::cout << '!' << outcome.error << '\n';
    }
  }
  return 0;
}
