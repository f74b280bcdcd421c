// SPDX-License-Identifier: MIT
// The numedit command: the numeric edit routine for scripts and batch checks.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace NumEditCli {

/// Runs numedit with its arguments (program name excluded): reads batch or
/// check input from `in` when asked to, writes results to `out` and one line
/// per problem to `err`, and returns the exit status (0 ok, 1 bad input or a
/// failed write, 2 usage error). Input is read through the stream, so what
/// it has already buffered is read first; after that each read takes what
/// its file has, and all results of the lines read so far are flushed to
/// `out` before the next read, so that a writer on a pipe may wait for them.
int Run(const std::vector<std::string>& args, std::FILE* in, std::FILE* out, std::FILE* err);

}  // namespace NumEditCli
