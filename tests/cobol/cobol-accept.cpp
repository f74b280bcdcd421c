// SPDX-License-Identifier: MIT
// Tells, for the acceptance checker, whether the library compiles pictures:
// reads lines FLAGS<TAB>PICTURE (FLAGS: '-', or 'c' for DECIMAL-POINT IS
// COMMA, 'b' for BLANK WHEN ZERO, 'g' for the dialect of GnuCOBOL 3.1, and
// 's' followed by the one character of CURRENCY SIGN IS), code page 932
// bytes, and prints "=" and the picture's width, or '!' and the refusal,
// one line a picture.
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

#include "CobolPicture.h"

int main() {
  using namespace RV_COM6B::Cobol;
  std::ios::sync_with_stdio(false);
  std::string line;
  while (std::getline(std::cin, line)) {
    const std::size_t tab = line.find('\t');
    if (tab == std::string::npos) {
      std::cerr << "cobol-accept: expected FLAGS<TAB>PICTURE\n";
      return 2;
    }
    const std::string_view flags = std::string_view(line).substr(0, tab);
    const std::size_t sign = flags.find('s');
    const std::string_view set = flags.substr(0, sign);
    const auto has = [&](char c) { return set.find(c) != std::string_view::npos; };
    const Options options{
        .decimalComma = has('c'),
        .blankWhenZero = has('b'),
        .currencySign = std::string(sign == std::string_view::npos ? "" : flags.substr(sign + 1)),
        .dialect = has('g') ? Dialect::kGnuCobol31 : Dialect::kStandard};
    PictureProblem problem;
    const std::optional<Picture> picture =
        Picture::Compile(std::string_view(line).substr(tab + 1), options, problem);
    if (picture) {
      std::cout << '=' << picture->Width() << '\n';
    } else {
      std::cout << '!' << problem.Message() << '\n';
    }
  }
  return 0;
}
