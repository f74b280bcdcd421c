// SPDX-License-Identifier: MIT
// Loaded with LD_PRELOAD, this stands in for the C library's iconv_open and
// fails as it does on a system without the code page 932 converter module.

#include <iconv.h>

#include <cerrno>

extern "C" iconv_t iconv_open(const char*, const char*) noexcept {
  errno = EINVAL;
  return reinterpret_cast<iconv_t>(-1);
}
