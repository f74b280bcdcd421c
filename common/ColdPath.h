// SPDX-License-Identifier: MIT
// RV_COLD marks a function that runs once for a text rather than once for a
// value (compiling, checking, describing), or only to tell an error. In the
// WebAssembly module, where every byte is downloaded, such a function is
// compiled for size; elsewhere the mark changes nothing. Not installed.
#pragma once

#if defined(__EMSCRIPTEN__)
#define RV_COLD [[gnu::cold, clang::minsize]]
#else
#define RV_COLD
#endif
