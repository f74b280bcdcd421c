// SPDX-License-Identifier: MIT
// edit_batch: numedit --batch over a block of lines held in memory, through numedit's own line
// engine.
#ifndef RVNUMEDIT_PYTHON_BATCH_H
#define RVNUMEDIT_PYTHON_BATCH_H

#include "Values.h"

namespace RvNumEditPy {

/// (results, lines read, [(line, problem)...]) for the lines of `block`
/// (bytes), as numedit --batch with the same options prints them.
py::tuple EditBatch(py::handle block, bool start, bool raw, bool status, bool strict, bool header,
                    py::handle pattern);

}  // namespace RvNumEditPy

#endif
