// SPDX-License-Identifier: MIT
// The one-shot functions: num_edit_str and is_plain_number.
#ifndef RVNUMEDIT_PYTHON_ONESHOT_H
#define RVNUMEDIT_PYTHON_ONESHOT_H

#include "Values.h"

namespace RvNumEditPy {

/// num_edit_str: both texts of one kind, or a number under a pattern of either kind.
py::object NumEditStr(py::handle value, py::handle pattern, bool withStatus, bool strict);

bool IsPlainNumber(py::handle value);

}  // namespace RvNumEditPy

#endif
