#include <RV_COM6B.h>

#include <cstdio>

int main() {
  std::puts(RV_COM6B::NumEditStr("1234", "Z,ZZ9").c_str());
  return 0;
}
