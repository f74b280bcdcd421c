/* SPDX-License-Identifier: MIT */
/* rvnumedit.h: the numeric edit routine for C, and for any language that can
 * call C. C99 and C++; link with -lrvnumedit (pkg-config rvnumedit).
 *
 * Texts are given as a pointer and a length in bytes. A length of
 * RVNUMEDIT_NUL_TERMINATED takes the text up to its NUL; a null pointer with
 * length 0 is the empty text. The raw functions take and give code page 932
 * bytes; the _utf8 functions take and give UTF-8, with '\' and U+00A5 (¥)
 * both meaning the currency byte 0x5C, the result's 0x5C shown as U+00A5,
 * and each byte of a double-byte character split by the edit shown as one
 * U+FFFD. Within either text a NUL ends it, as in the routine.
 *
 * Results go into the caller's buffer `out` of `capacity` bytes. Each edit
 * returns the result's length in bytes, without the NUL, and
 *   - when the result fits (length <= capacity): writes it, and a NUL after
 *     it when there is room (length < capacity); the error code is OK;
 *   - when it does not: writes nothing and gives RVNUMEDIT_BUFFER_TOO_SMALL,
 *     and the length returned is the size needed, less the NUL. A call with
 *     out NULL and capacity 0 asks only for that size.
 * On any other failure an edit returns 0 (a pattern that starts with a NUL
 * given with its length has an empty result: the error code tells). A buffer
 * of rvnumedit_pattern_width() + 1 bytes holds every raw result of a
 * pattern, and one of 3 * width + 1 bytes every UTF-8 result.
 *
 * `out` may overlap `value` (and the pattern's text) in any way, the same
 * buffer included: every edit reads its texts in full before it writes the
 * result, so an edit in place gives what an edit of a copy gives. `status`
 * and `error` must not overlap the texts or `out`.
 *
 * Every function that can fail takes an rvnumedit_error, which it always
 * fills: the code, and a one-line UTF-8 message that names the text (VALUE
 * or PATTERN) and, for a character, its code, the character and its place.
 * It may be NULL when the caller does not want them. No C++ exception leaves
 * the library, and running out of memory is RVNUMEDIT_OUT_OF_MEMORY.
 *
 * Compiled patterns may be shared between threads; each edit changes
 * nothing in the pattern. */
#ifndef RVNUMEDIT_H
#define RVNUMEDIT_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The version of the library's interface, and of the library. */
#define RVNUMEDIT_VERSION_MAJOR 1
#define RVNUMEDIT_VERSION_MINOR 0
/* The version of the library loaded at run time, e.g. "1.0.0". */
const char* rvnumedit_version(void);

/* A text's length that means "up to its NUL". */
#define RVNUMEDIT_NUL_TERMINATED ((size_t)-1)

/* Error codes. Their values never change; new ones may be added. */
enum {
  RVNUMEDIT_OK = 0,
  RVNUMEDIT_BUFFER_TOO_SMALL = 1, /* out cannot hold the result: see above */
  RVNUMEDIT_NULL_ARGUMENT = 2,    /* a null pointer where a text, buffer or pattern must be */
  RVNUMEDIT_INVALID_UTF8 = 3,     /* a _utf8 text is not UTF-8 */
  RVNUMEDIT_NO_CP932_FORM = 4,    /* a _utf8 text has a character with no code page 932 form */
  RVNUMEDIT_NO_CONVERTER = 5,     /* the system's code page 932 converter cannot be opened */
  RVNUMEDIT_OUT_OF_MEMORY = 6,
  RVNUMEDIT_INTERNAL_ERROR = 7, /* an unforeseen failure inside the library */
  RVNUMEDIT_BAD_PICTURE = 8,    /* COBOL's rules refuse the picture: see rvnumedit_cobol_* */
  RVNUMEDIT_NOT_A_NUMBER = 9,   /* COBOL's editing takes only a plain number as its value */
  RVNUMEDIT_UNKNOWN_FLAG = 10   /* an option flag this library does not know */
};

/* The size of an error's message, NUL included. */
#define RVNUMEDIT_MESSAGE_SIZE 256

/* The outcome of a call. */
typedef struct rvnumedit_error {
  int code;                             /* RVNUMEDIT_OK or an error code */
  char message[RVNUMEDIT_MESSAGE_SIZE]; /* "" on success; else one line of UTF-8 */
} rvnumedit_error;

/* A fixed English text for an error code, e.g. "the buffer is too small";
 * "unknown error code" for a code this library does not know. */
const char* rvnumedit_strerror(int code);

/* Flags of an edit's status: what the edit did to the value that its result
 * may not show by itself. 0 is a plain edit. */
#define RVNUMEDIT_OVERFLOW 1u     /* integer digits did not fit: '*' shown, or lost */
#define RVNUMEDIT_NO_SIGN_ROOM 2u /* the sign had no room: the result is all '*' */
#define RVNUMEDIT_TRUNCATED 4u    /* fraction digits other than '0' were dropped */
#define RVNUMEDIT_SIGN_LOST                                    \
  8u /* a value below zero under a pattern with no '-', '+' or \
        currency sign: the result shows no sign */

/* One word for a status: "overflow", "no-sign-room", "sign-lost",
 * "truncated" (the first flag set, in that order: how far the result can be
 * from the value) or "ok". */
const char* rvnumedit_status_word(unsigned status);

/* Edits `value` under `pattern` into `out`, code page 932 bytes. Sets
 * *status (when status is not NULL) to the edit's flags when the result is
 * written, else to 0. */
size_t rvnumedit_edit(const char* value, size_t value_length, const char* pattern,
                      size_t pattern_length, char* out, size_t capacity, unsigned* status,
                      rvnumedit_error* error);
/* The same with UTF-8 texts. */
size_t rvnumedit_edit_utf8(const char* value, size_t value_length, const char* pattern,
                           size_t pattern_length, char* out, size_t capacity, unsigned* status,
                           rvnumedit_error* error);

/* A pattern analysed once, to edit many values with the same results. */
typedef struct rvnumedit_pattern rvnumedit_pattern;

/* A compiled pattern of code page 932 bytes (or, for _utf8, of UTF-8 whose
 * edits then take and give UTF-8); NULL on failure. Free it with
 * rvnumedit_pattern_free. */
rvnumedit_pattern* rvnumedit_pattern_create(const char* pattern, size_t pattern_length,
                                            rvnumedit_error* error);
rvnumedit_pattern* rvnumedit_pattern_create_utf8(const char* pattern, size_t pattern_length,
                                                 rvnumedit_error* error);
/* Frees a compiled pattern; NULL is allowed and does nothing. */
void rvnumedit_pattern_free(rvnumedit_pattern* pattern);
/* Columns of every result: its width in code page 932 bytes; 0 for NULL. */
size_t rvnumedit_pattern_width(const rvnumedit_pattern* pattern);
/* Edits `value` under a compiled pattern into `out`, as rvnumedit_edit or
 * rvnumedit_edit_utf8 would under the pattern's text. */
size_t rvnumedit_pattern_edit(const rvnumedit_pattern* pattern, const char* value,
                              size_t value_length, char* out, size_t capacity, unsigned* status,
                              rvnumedit_error* error);

/* 1 when `value` is a plain number, which the routine edits as it reads:
 * leading spaces, at most one sign ('-' or '+') before or right after the
 * number, an optional currency sign before the digits, ASCII digits with
 * optional ',' grouping in threes, and at most one point with digits after
 * it. 0 when it is not, or on an error (a null value with a length). The
 * _utf8 form takes '\' and U+00A5 both as the currency sign and gives 0 for
 * a text with no code page 932 form (the code is then OK); invalid UTF-8 is
 * an error, RVNUMEDIT_INVALID_UTF8, as in the edit. */
int rvnumedit_is_plain_number(const char* value, size_t value_length, rvnumedit_error* error);
int rvnumedit_is_plain_number_utf8(const char* value, size_t value_length, rvnumedit_error* error);

/* The warnings of a pattern: what in it does not mean what it seems, such
 * as a COBOL symbol that is a plain digit position here (numedit --lint).
 * Writes them into `out` by the buffer protocol above, one a line, each line
 * the warning's column (the 1-based byte column in the code page 932
 * pattern), a tab, its text in ASCII and a '\n': "3\t'/' is a plain digit
 * position here, ...\n". The text is empty when the pattern has no
 * warning. Sets *count (when count is not NULL) to the number of warnings
 * when they are written, else to 0. The _utf8 form takes the pattern in
 * UTF-8. */
size_t rvnumedit_lint(const char* pattern, size_t pattern_length, char* out, size_t capacity,
                      size_t* count, rvnumedit_error* error);
size_t rvnumedit_lint_utf8(const char* pattern, size_t pattern_length, char* out, size_t capacity,
                           size_t* count, rvnumedit_error* error);

/* A pattern's limits, as numedit --probe finds them by editing values. */
typedef struct rvnumedit_limits {
  size_t width;           /* width of every result */
  int fits;               /* 1 when 0 fits, else 0 (even 0 shows '*') */
  size_t integer_digits;  /* when fits: the most integer digits of a value of 0 or more */
  int negative_fits;      /* 1 when some value below zero fits */
  size_t negative_digits; /* when negative_fits: the most integer digits of one */
  size_t fraction_digits; /* fraction digits the result shows */
  int integer_positions;  /* 1 when overflow shows '*'; 0: integer digits are lost */
  int floating_sign;      /* 1 when a value's '-' moves with its number of digits */
  int floating_currency;  /* 1 when the currency sign moves with it */
} rvnumedit_limits;

/* Fills *limits (which must not be NULL) with the limits of `pattern`, and
 * writes the probe's table into `out` by the buffer protocol above: one line
 * a value (0, 1, -1, the smallest fraction, the largest values that fit, the
 * first that overflows), each the value, a tab, its result, a tab, its
 * status word and a '\n'. The result is code page 932 bytes, or UTF-8 from
 * the _utf8 form, which takes the pattern in UTF-8. On an error *limits is
 * all 0. */
size_t rvnumedit_probe(const char* pattern, size_t pattern_length, char* out, size_t capacity,
                       rvnumedit_limits* limits, rvnumedit_error* error);
size_t rvnumedit_probe_utf8(const char* pattern, size_t pattern_length, char* out, size_t capacity,
                            rvnumedit_limits* limits, rvnumedit_error* error);

/* COBOL's own numeric editing, beside the routine: a MOVE of a number into
 * a numeric-edited PICTURE by the language's rules. The picture's currency
 * symbol is '$' or the currency byte 0x5C, and the result shows the one the
 * picture used. The value is a plain number (rvnumedit_is_plain_number);
 * anything else is RVNUMEDIT_NOT_A_NUMBER. A picture the language refuses
 * is RVNUMEDIT_BAD_PICTURE, with a message that names its column
 * ("PICTURE: column 3: 'Z' after '9': ..."; in characters for the _utf8
 * forms). Integer digits that do not fit are lost from the left, status
 * RVNUMEDIT_OVERFLOW; fraction digits that do not fit are dropped, status
 * RVNUMEDIT_TRUNCATED. Same buffer protocol and errors as above; a NUL ends
 * either text here too. A buffer of rvnumedit_cobol_picture_width() + 1
 * bytes holds every raw result, and one of 3 * width + 1 every UTF-8 one.
 *
 * `flags` is 0 or the sum of these options; any other bit is
 * RVNUMEDIT_UNKNOWN_FLAG. */
#define RVNUMEDIT_COBOL_DECIMAL_COMMA 1u   /* DECIMAL-POINT IS COMMA: ',' is the point */
#define RVNUMEDIT_COBOL_BLANK_WHEN_ZERO 2u /* BLANK WHEN ZERO: zero edits to spaces */

/* Edits `value` under the COBOL `picture`: code page 932 bytes, or UTF-8. */
size_t rvnumedit_cobol_edit(const char* value, size_t value_length, const char* picture,
                            size_t picture_length, unsigned flags, char* out, size_t capacity,
                            unsigned* status, rvnumedit_error* error);
size_t rvnumedit_cobol_edit_utf8(const char* value, size_t value_length, const char* picture,
                                 size_t picture_length, unsigned flags, char* out, size_t capacity,
                                 unsigned* status, rvnumedit_error* error);

/* A COBOL picture compiled once, to edit many values with the same results. */
typedef struct rvnumedit_cobol_picture rvnumedit_cobol_picture;

/* A compiled picture of code page 932 bytes (or, for _utf8, of UTF-8 whose
 * edits then take and give UTF-8); NULL on failure. Free it with
 * rvnumedit_cobol_picture_free. */
rvnumedit_cobol_picture* rvnumedit_cobol_picture_create(const char* picture, size_t picture_length,
                                                        unsigned flags, rvnumedit_error* error);
rvnumedit_cobol_picture* rvnumedit_cobol_picture_create_utf8(const char* picture,
                                                             size_t picture_length, unsigned flags,
                                                             rvnumedit_error* error);
/* Frees a compiled picture; NULL is allowed and does nothing. */
void rvnumedit_cobol_picture_free(rvnumedit_cobol_picture* picture);
/* Columns of every result: its width in code page 932 bytes; 0 for NULL. */
size_t rvnumedit_cobol_picture_width(const rvnumedit_cobol_picture* picture);
/* Edits `value` under a compiled picture into `out`. */
size_t rvnumedit_cobol_picture_edit(const rvnumedit_cobol_picture* picture, const char* value,
                                    size_t value_length, char* out, size_t capacity,
                                    unsigned* status, rvnumedit_error* error);

#ifdef __cplusplus
}
#endif

#endif /* RVNUMEDIT_H */
