// SPDX-License-Identifier: MIT
// edit_batch and edit_batch_to: numedit --batch over a block of lines held in memory, through
// numedit's own line engine.
#ifndef RVNUMEDIT_PYTHON_BATCH_H
#define RVNUMEDIT_PYTHON_BATCH_H

#include "Values.h"

namespace RvNumEditPy {

/// (results, lines read, [(line, problem)...]) for the lines of `block`
/// (bytes), as numedit --batch with the same options prints them.
py::tuple EditBatch(py::handle block, bool start, bool raw, bool status, bool strict, bool header,
                    py::handle pattern);

/// (lines read, [(line, problem)...]) for the lines of `block` (bytes), whose
/// results go to the file descriptor `fd` as numedit --batch writes them;
/// OSError when a write fails.
py::tuple EditBatchTo(int fd, py::handle block, bool start, bool raw, bool status, bool strict,
                      bool header, py::handle pattern);

}  // namespace RvNumEditPy

#endif
