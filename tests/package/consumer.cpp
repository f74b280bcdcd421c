// SPDX-License-Identifier: MIT
#include <NumEditUtf8.h>
#include <RV_COM6B.h>

#include <cstdio>

int main() {
  std::puts(RV_COM6B::NumEditStr("1234", "Z,ZZ9").c_str());
  std::puts(RV_COM6B::NumEditStrUtf8("1234", "¥¥,¥¥9").text.c_str());
  return 0;
}
