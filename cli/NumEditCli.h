// The numedit command: the numeric edit routine for scripts and batch checks.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace NumEditCli {

/// Runs numedit with its arguments (program name excluded): reads batch input
/// from `in` when asked to, writes results to `out` and one line per problem
/// to `err`, and returns the exit status (0 ok, 1 bad input, 2 usage error).
int Run(const std::vector<std::string>& args, std::FILE* in, std::FILE* out, std::FILE* err);

}  // namespace NumEditCli
