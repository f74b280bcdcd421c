// SPDX-License-Identifier: MIT
// Edits two amounts with the routine: once by name, once through a pattern analysed once.
#include <iostream>

#include "RV_COM6B.h"

int main() {
  std::cout << RV_COM6B::NumEditStr("1234567", "Z,ZZZ,ZZ9") << '\n';
  const RV_COM6B::NumEditPattern amount("---,--9.99");  // analysed once, for many values
  std::cout << '[' << amount.Edit("-1234.5") << "]\n";
}
