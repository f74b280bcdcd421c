// SPDX-License-Identifier: MIT
// The numedit program: its arguments handed to NumEditCli::Run.
#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "NumEditCli.h"

int main(int argc, char** argv) {
  try {
    const std::vector<std::string> args(argv + (argc > 0 ? 1 : argc), argv + argc);
    return NumEditCli::Run(args, stdin, stdout, stderr);  // reports its own failures
  } catch (const std::bad_alloc&) {                       // copying the arguments
    std::fputs("numedit: out of memory\n", stderr);
    return 1;
  }
}
