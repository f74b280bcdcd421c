/* SPDX-License-Identifier: MIT */
/* lint.h: the library's pattern warnings for the extension's C code, which
 * cannot call C++ itself. */
#ifndef RVNUMEDIT_PG_LINT_H
#define RVNUMEDIT_PG_LINT_H

#include <stddef.h>

#include "rvnumedit.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The warnings for a UTF-8 pattern, one "COLUMN<TAB>TEXT\n" line each in
 * column order, COLUMN counted in code page 932 bytes from 1 as numedit
 * --lint counts it: a NUL-terminated text to release with free(), or NULL
 * with `error` filled (a character with no code page 932 form, invalid
 * UTF-8, no memory). Never throws. */
char* rvnumedit_pg_lint(const char* pattern, size_t length, rvnumedit_error* error);

#ifdef __cplusplus
}
#endif

#endif
