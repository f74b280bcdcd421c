#include <cstdio>
#include <string>
#include <vector>

#include "NumEditCli.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + (argc > 0 ? 1 : argc), argv + argc);
  return NumEditCli::Run(args, stdin, stdout, stderr);
}
