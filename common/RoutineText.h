// SPDX-License-Identifier: MIT
// UTF-8 texts to the routine's code page 932 bytes, the one way the UTF-8
// entries of the library (C++ and C) take them; not installed.
#pragma once

#include <string>
#include <string_view>

#include "Cp932.h"

namespace RV_COM6B::detail {

/// The routine's bytes for the UTF-8 `text`: `text` itself when it is ASCII,
/// else its code page 932 form, kept in `storage`. False, with the problem in
/// `error` as "NAME: …" and its kind in `problem`, when it has none.
bool ToRoutine(std::string_view name, std::string_view text, std::string& storage,
               std::string_view& bytes, std::string& error, Cp932::Problem& problem);

}  // namespace RV_COM6B::detail
