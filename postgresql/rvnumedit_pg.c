/* SPDX-License-Identifier: MIT */
/* rvnumedit_pg.c: the numeric edit routine and COBOL's editing as SQL
 * functions of the PostgreSQL extension rvnumedit, over the library's C
 * interface.
 *
 * Texts reach the library as UTF-8: in a UTF8 database as they are, in any
 * other through the server's own conversion, and results come back the same
 * way. Patterns and pictures are compiled once, from UTF-8, and kept in a
 * small per-backend cache keyed by engine, options and their bytes in the
 * server encoding. COBOL's choice options are given as their words, read
 * by the facts table's words (rvnumedit_choices.h). The library's failures
 * are SQL errors carrying its one-line message. Nothing here edits: this
 * file converts types. */
// clang-format off: postgres.h comes before every other server header.
#include "postgres.h"
// clang-format on

#include "catalog/namespace.h"
#include "fmgr.h"
#include "funcapi.h"
#include "lib/stringinfo.h"
#include "mb/pg_wchar.h"
#include "miscadmin.h"
#include "rvnumedit.h"
#include "rvnumedit_choices.h"
#include "utils/builtins.h"
#include "utils/memutils.h"
#include "utils/numeric.h"
#include "utils/tuplestore.h"

PG_MODULE_MAGIC;

/* An edit engine: how a pattern of UTF-8 is compiled under its options,
 * and a UTF-8 value edited under it. */
typedef struct EditEngine {
  void *(*compile)(const char *pattern, size_t length, const rvnumedit_cobol_options *options,
                   rvnumedit_error *error);
  size_t (*edit)(const void *compiled, const char *value, size_t length, char *out, size_t capacity,
                 unsigned *status, rvnumedit_error *error);
  size_t (*width)(const void *compiled);
  void (*release)(void *compiled);
} EditEngine;

/* The routine's engine, which has no options. */
static void *routine_compile(const char *pattern, size_t length,
                             const rvnumedit_cobol_options *options, rvnumedit_error *error) {
  (void)options;
  return rvnumedit_pattern_create_utf8(pattern, length, error);
}

static size_t routine_edit(const void *compiled, const char *value, size_t length, char *out,
                           size_t capacity, unsigned *status, rvnumedit_error *error) {
  return rvnumedit_pattern_edit((const rvnumedit_pattern *)compiled, value, length, out, capacity,
                                status, error);
}

static size_t routine_width(const void *compiled) {
  return rvnumedit_pattern_width((const rvnumedit_pattern *)compiled);
}

static void routine_release(void *compiled) {
  rvnumedit_pattern_free((rvnumedit_pattern *)compiled);
}

static const EditEngine routine_engine = {routine_compile, routine_edit, routine_width,
                                          routine_release};

/* COBOL's engine: pictures by the language's rules, with its options
 * (their texts in UTF-8). */
static void *cobol_compile(const char *picture, size_t length,
                           const rvnumedit_cobol_options *options, rvnumedit_error *error) {
  return rvnumedit_cobol_picture_create_with_utf8(picture, length, options, error);
}

static size_t cobol_edit(const void *compiled, const char *value, size_t length, char *out,
                         size_t capacity, unsigned *status, rvnumedit_error *error) {
  return rvnumedit_cobol_picture_edit((const rvnumedit_cobol_picture *)compiled, value, length, out,
                                      capacity, status, error);
}

static size_t cobol_width(const void *compiled) {
  return rvnumedit_cobol_picture_width((const rvnumedit_cobol_picture *)compiled);
}

static void cobol_release(void *compiled) {
  rvnumedit_cobol_picture_free((rvnumedit_cobol_picture *)compiled);
}

static const EditEngine cobol_engine = {cobol_compile, cobol_edit, cobol_width, cobol_release};

/* The compiled patterns of this backend, most recently used first. A query
 * usually repeats one pattern, or a few; a bounded cache keeps a backend's
 * memory flat however many distinct patterns it meets. */
#define PATTERN_CACHE_SIZE 16

#define COBOL_CHOICES lengthof(cobol_choice_options)

/* An engine's options: the flags, COBOL's texts (CURRENCY SIGN IS, its
 * PICTURE SYMBOL and the sending item's description) in the server
 * encoding, empty for none, and the values of its choice options. */
typedef struct EditOptions {
  unsigned flags;
  text *currency_sign; /* NULL or '' for none */
  text *picture_symbol;
  text *sending;
  unsigned choices[COBOL_CHOICES]; /* in the order of cobol_choice_options */
} EditOptions;

static const EditOptions no_options = {0, NULL, NULL, NULL, {0}};

typedef struct CachedPattern {
  const EditEngine *engine;
  unsigned flags; /* the engine's option flags */
  unsigned choices[COBOL_CHOICES];
  char *key; /* the pattern's bytes, then each option text's after a NUL (server encoding) */
  int key_length;
  void *compiled;
  size_t width;
} CachedPattern;

static CachedPattern pattern_cache[PATTERN_CACHE_SIZE];
static int pattern_cache_used = 0;

/* Whether texts reach the library as they are. */
static inline bool server_is_utf8(void) { return GetDatabaseEncoding() == PG_UTF8; }

/* The library's UTF-8 message in the server encoding: a character that the
 * server encoding cannot show becomes '?' (the message names its code). */
static const char *message_for_server(const char *message) {
  int encoding = GetDatabaseEncoding();
  Oid proc;
  StringInfoData out;
  const unsigned char *p = (const unsigned char *)message;
  const unsigned char *end = p + strlen(message);

  if (encoding == PG_UTF8 || encoding == PG_SQL_ASCII) return message;
  proc = FindDefaultConversionProc(PG_UTF8, encoding);
  initStringInfo(&out);
  while (p < end) {
    int length = pg_utf_mblen(p);
    unsigned char converted[MAX_CONVERSION_GROWTH * 4 + 1];

    if (*p < 0x80)
      appendStringInfoChar(&out, (char)*p);
    else if (length > end - p || !pg_utf8_islegal(p, length))
      break;
    else if (OidIsValid(proc) &&
             pg_do_encoding_conversion_buf(proc, PG_UTF8, encoding, unconstify(unsigned char *, p),
                                           length, converted, sizeof converted, true) == length)
      appendStringInfoString(&out, (const char *)converted);
    else
      appendStringInfoChar(&out, '?');
    p += *p < 0x80 ? 1 : length;
  }
  return out.data;
}

/* Raises the library's failure as an SQL error with its message: a text,
 * pattern or picture that the library refuses is 22023
 * (invalid_parameter_value); what only a fault of this module could cause is
 * XX000 (internal_error). */
static void pg_attribute_noreturn() raise_library_error(const rvnumedit_error *error) {
  int sqlstate;

  switch (error->code) {
    case RVNUMEDIT_NO_CP932_FORM:
    case RVNUMEDIT_BAD_PICTURE:
    case RVNUMEDIT_BAD_OPTION:
    case RVNUMEDIT_NOT_A_NUMBER: sqlstate = ERRCODE_INVALID_PARAMETER_VALUE; break;
    case RVNUMEDIT_INVALID_UTF8: sqlstate = ERRCODE_CHARACTER_NOT_IN_REPERTOIRE; break;
    case RVNUMEDIT_OUT_OF_MEMORY: sqlstate = ERRCODE_OUT_OF_MEMORY; break;
    case RVNUMEDIT_TOO_LONG: sqlstate = ERRCODE_PROGRAM_LIMIT_EXCEEDED; break;
    default: sqlstate = ERRCODE_INTERNAL_ERROR; break;
  }
  ereport(ERROR, (errcode(sqlstate), errmsg("%s", message_for_server(error->message))));
}

/* A text's bytes in UTF-8: the text itself in a UTF8 database, else a
 * converted copy (the server's conversion raises its own error for a
 * character it cannot convert). */
static const char *text_as_utf8(text *t, int *length) {
  const char *bytes = VARDATA_ANY(t);
  char *converted;

  *length = VARSIZE_ANY_EXHDR(t);
  if (server_is_utf8()) return bytes;
  converted = pg_server_to_any(bytes, *length, PG_UTF8);
  if (converted != bytes) *length = strlen(converted);
  return converted;
}

/* The bytes of an option's text, none for NULL. */
static int option_bytes(text *t, const char **bytes) {
  *bytes = t == NULL ? "" : VARDATA_ANY(t);
  return t == NULL ? 0 : VARSIZE_ANY_EXHDR(t);
}

/* The compiled pattern of `pattern` under `engine` with `options`, from the
 * cache or newly compiled into it. */
static const CachedPattern *cached_pattern(const EditEngine *engine, const EditOptions *options,
                                           text *pattern) {
  text *const texts[] = {options->currency_sign, options->picture_symbol, options->sending};
  const char *bytes[lengthof(texts)];
  int lengths[lengthof(texts)];
  int pattern_length = VARSIZE_ANY_EXHDR(pattern);
  /* the pattern, then each option's text after a NUL, which no text holds */
  int key_length = pattern_length;
  char key_room[256];
  char *key;
  char *at;
  unsigned flags = options->flags;
  const char *utf8;
  int utf8_length;
  rvnumedit_cobol_options entry_options = RVNUMEDIT_COBOL_OPTIONS_INIT;
  rvnumedit_error error;
  void *compiled;
  char *key_copy;
  CachedPattern entry;
  int i;

  for (i = 0; i < (int)lengthof(texts); i++) {
    lengths[i] = option_bytes(texts[i], &bytes[i]);
    key_length += 1 + lengths[i];
  }
  key = key_length <= (int)sizeof key_room ? key_room : palloc(key_length);
  memcpy(key, VARDATA_ANY(pattern), pattern_length);
  at = key + pattern_length;
  for (i = 0; i < (int)lengthof(texts); i++) {
    *at++ = '\0';
    memcpy(at, bytes[i], lengths[i]);
    at += lengths[i];
  }

  for (i = 0; i < pattern_cache_used; i++) {
    CachedPattern *candidate = &pattern_cache[i];

    if (candidate->engine == engine && candidate->flags == flags &&
        memcmp(candidate->choices, options->choices, sizeof options->choices) == 0 &&
        candidate->key_length == key_length && memcmp(candidate->key, key, key_length) == 0) {
      if (i > 0) {
        entry = *candidate;
        memmove(&pattern_cache[1], &pattern_cache[0], i * sizeof(CachedPattern));
        pattern_cache[0] = entry;
      }
      if (key != key_room) pfree(key);
      return &pattern_cache[0];
    }
  }

  entry_options.flags = flags;
  if (lengths[0] > 0) {
    int length;

    entry_options.currency_sign = text_as_utf8(options->currency_sign, &length);
    entry_options.currency_sign_length = (size_t)length;
  }
  if (lengths[1] > 0) {
    int length;

    entry_options.picture_symbol = text_as_utf8(options->picture_symbol, &length);
    entry_options.picture_symbol_length = (size_t)length;
  }
  if (lengths[2] > 0) {
    int length;

    entry_options.sending = text_as_utf8(options->sending, &length);
    entry_options.sending_length = (size_t)length;
  }
  for (i = 0; i < (int)COBOL_CHOICES; i++)
    *(unsigned *)((char *)&entry_options + cobol_choice_options[i].field) = options->choices[i];
  utf8 = text_as_utf8(pattern, &utf8_length);
  compiled = engine->compile(utf8, (size_t)utf8_length, &entry_options, &error);
  if (compiled == NULL) raise_library_error(&error);
  key_copy = MemoryContextAllocExtended(TopMemoryContext, key_length + 1, MCXT_ALLOC_NO_OOM);
  if (key_copy == NULL) {
    engine->release(compiled);
    ereport(ERROR, (errcode(ERRCODE_OUT_OF_MEMORY), errmsg("out of memory")));
  }
  memcpy(key_copy, key, key_length);
  if (key != key_room) pfree(key);

  if (pattern_cache_used == PATTERN_CACHE_SIZE) {
    CachedPattern *oldest = &pattern_cache[PATTERN_CACHE_SIZE - 1];

    oldest->engine->release(oldest->compiled);
    pfree(oldest->key);
    pattern_cache_used--;
  }
  memmove(&pattern_cache[1], &pattern_cache[0], pattern_cache_used * sizeof(CachedPattern));
  pattern_cache[0].engine = engine;
  pattern_cache[0].flags = flags;
  memcpy(pattern_cache[0].choices, options->choices, sizeof options->choices);
  pattern_cache[0].key = key_copy;
  pattern_cache[0].key_length = key_length;
  pattern_cache[0].compiled = compiled;
  pattern_cache[0].width = engine->width(compiled);
  pattern_cache_used++;
  return &pattern_cache[0];
}

/* Whether the server encoding has a form for U+00A5 (¥), as the routine
 * shows its currency byte 0x5C. EUC_JP has none. */
static bool yen_sign_has_form(void) {
  static int has_form = -1; /* a backend's database never changes */

  if (has_form < 0) {
    int encoding = GetDatabaseEncoding();
    Oid proc = FindDefaultConversionProc(PG_UTF8, encoding);
    unsigned char yen[] = "\xC2\xA5";
    unsigned char converted[MAX_CONVERSION_GROWTH * 2 + 1];

    has_form =
        !OidIsValid(proc) || pg_do_encoding_conversion_buf(proc, PG_UTF8, encoding, yen, 2,
                                                           converted, sizeof converted, true) == 2;
  }
  return has_form;
}

/* Puts the currency byte back as '\' (0x5C, as a pattern writes it) in place
 * of each U+00A5 of a UTF-8 text; gives the new length. */
static size_t yen_sign_as_backslash(char *text, size_t length) {
  size_t from;
  size_t to = 0;

  for (from = 0; from < length; from++) {
    if ((unsigned char)text[from] == 0xC2 && from + 1 < length &&
        (unsigned char)text[from + 1] == 0xA5) {
      text[to++] = '\\';
      from++;
    } else
      text[to++] = text[from];
  }
  return to;
}

/* The edit of a UTF-8 value under `pattern` as a text in the server encoding,
 * or NULL when only *status, the edit's flags, is wanted (a result that the
 * server encoding cannot hold still has a status); `status` may be NULL. */
static text *edit_value(const EditEngine *engine, const EditOptions *options, const char *value,
                        int value_length, text *pattern, unsigned *status, bool want_text) {
  const CachedPattern *compiled;
  size_t capacity;
  text *result;
  size_t length;
  rvnumedit_error error;
  char *converted;

  CHECK_FOR_INTERRUPTS();
  compiled = cached_pattern(engine, options, pattern);
  /* Every UTF-8 result of the pattern fits in three bytes a column; with
   * that room the library writes an ASCII value's result straight in. */
  capacity = 3 * compiled->width + 1;
  result = (text *)palloc(VARHDRSZ + capacity);
  length = engine->edit(compiled->compiled, value, (size_t)value_length, VARDATA(result), capacity,
                        status, &error);
  if (error.code != RVNUMEDIT_OK) raise_library_error(&error);
  if (!want_text) {
    pfree(result);
    return NULL;
  }
  if (server_is_utf8()) {
    SET_VARSIZE(result, VARHDRSZ + length);
    return result;
  }
  if (!yen_sign_has_form()) length = yen_sign_as_backslash(VARDATA(result), length);
  converted = pg_any_to_server(VARDATA(result), (int)length, PG_UTF8);
  if (converted == VARDATA(result)) {
    SET_VARSIZE(result, VARHDRSZ + length);
    return result;
  }
  pfree(result);
  return cstring_to_text(converted);
}

/* A numeric's plain text (numeric_out never gives an exponent); NaN and the
 * infinities have none, so they are an error. */
static char *numeric_plain_text(Numeric value) {
  if (numeric_is_nan(value) || numeric_is_inf(value))
    ereport(ERROR, (errcode(ERRCODE_INVALID_PARAMETER_VALUE),
                    errmsg("VALUE: %s is not a number the routine can edit",
                           numeric_is_nan(value) ? "NaN"
                                                 : DatumGetCString(DirectFunctionCall1(
                                                       numeric_out, NumericGetDatum(value))))));
  return DatumGetCString(DirectFunctionCall1(numeric_out, NumericGetDatum(value)));
}

/* The index in cobol_choice_options of the option that says what a value
 * is (rvnumedit_cobol_options' value_form). */
static int stored_choice(void) {
  int i;

  for (i = 0; i < (int)COBOL_CHOICES; i++)
    if (cobol_choice_options[i].field == offsetof(rvnumedit_cobol_options, value_form)) return i;
  ereport(ERROR, (errcode(ERRCODE_INTERNAL_ERROR), errmsg("no option of the value's form")));
}

/* The word of the value `value` of the choice option `option`. */
static const char *choice_word(const CobolChoiceOption *option, unsigned value) {
  int i;

  for (i = 0; i < option->count; i++)
    if (option->words[i].value == value) return option->words[i].word;
  ereport(ERROR, (errcode(ERRCODE_INTERNAL_ERROR), errmsg("a value with no word")));
}

/* The kinds of value an edit takes: a text, a numeric, or a sending item's
 * stored record as bytea. */
typedef enum ValueKind { VALUE_TEXT, VALUE_NUMERIC, VALUE_RECORD } ValueKind;

/* An error unless a value of `kind` is what the stored option of `options`
 * says each value is: a numeric is a number, stored bytes are bytea. */
static void check_value_form(ValueKind kind, const EditOptions *options) {
  const int stored = stored_choice();
  const CobolChoiceOption *option = &cobol_choice_options[stored];
  unsigned form = options->choices[stored];

  if (kind != VALUE_RECORD && form == RVNUMEDIT_VALUE_BYTES)
    ereport(ERROR, (errcode(ERRCODE_INVALID_PARAMETER_VALUE),
                    errmsg("%s => '%s': the stored bytes are a bytea value, not %s; give them as "
                           "bytea, or their hexadecimal text with %s => '%s'",
                           option->sql, choice_word(option, form),
                           kind == VALUE_TEXT ? "text" : "a numeric", option->sql,
                           choice_word(option, RVNUMEDIT_VALUE_HEX))));
  if (kind == VALUE_NUMERIC && form == RVNUMEDIT_VALUE_HEX)
    ereport(ERROR,
            (errcode(ERRCODE_INVALID_PARAMETER_VALUE),
             errmsg("%s => '%s': the value is the stored bytes' hexadecimal text, not a numeric",
                    option->sql, choice_word(option, form))));
}

/* The edit of argument 0 (of `kind`) under argument 1: the edited text, or
 * with `want_status` the status word. */
static Datum edit_call(FunctionCallInfo fcinfo, const EditEngine *engine,
                       const EditOptions *options, ValueKind kind, bool want_status) {
  text *pattern = PG_GETARG_TEXT_PP(1);
  const char *value;
  int value_length;
  unsigned status = 0;
  text *result;

  check_value_form(kind, options);
  if (kind == VALUE_RECORD) {
    /* The stored bytes exactly, in every server encoding. */
    bytea *record = PG_GETARG_BYTEA_PP(0);

    value = VARDATA_ANY(record);
    value_length = VARSIZE_ANY_EXHDR(record);
  } else if (kind == VALUE_NUMERIC) {
    /* ASCII digits: the same bytes in every server encoding. COBOL's engine
     * refuses NaN and the infinities itself, as it refuses any text that is
     * not a number. */
    Numeric n = PG_GETARG_NUMERIC(0);

    value = engine == &cobol_engine
                ? DatumGetCString(DirectFunctionCall1(numeric_out, NumericGetDatum(n)))
                : numeric_plain_text(n);
    value_length = strlen(value);
  } else
    value = text_as_utf8(PG_GETARG_TEXT_PP(0), &value_length);
  result = edit_value(engine, options, value, value_length, pattern, want_status ? &status : NULL,
                      !want_status);
  if (want_status) PG_RETURN_TEXT_P(cstring_to_text(rvnumedit_status_word(status)));
  PG_RETURN_TEXT_P(result);
}

PG_FUNCTION_INFO_V1(num_edit_text);
Datum num_edit_text(PG_FUNCTION_ARGS) {
  return edit_call(fcinfo, &routine_engine, &no_options, VALUE_TEXT, false);
}

PG_FUNCTION_INFO_V1(num_edit_numeric);
Datum num_edit_numeric(PG_FUNCTION_ARGS) {
  return edit_call(fcinfo, &routine_engine, &no_options, VALUE_NUMERIC, false);
}

PG_FUNCTION_INFO_V1(num_edit_status_text);
Datum num_edit_status_text(PG_FUNCTION_ARGS) {
  return edit_call(fcinfo, &routine_engine, &no_options, VALUE_TEXT, true);
}

PG_FUNCTION_INFO_V1(num_edit_status_numeric);
Datum num_edit_status_numeric(PG_FUNCTION_ARGS) {
  return edit_call(fcinfo, &routine_engine, &no_options, VALUE_NUMERIC, true);
}

/* The value of the choice option `option` that `word` (server encoding)
 * names: '' its first word's, the default. */
static unsigned choice_value(const CobolChoiceOption *option, text *word) {
  const char *bytes = VARDATA_ANY(word);
  int length = VARSIZE_ANY_EXHDR(word);
  StringInfoData words;
  int i;

  if (length == 0) return option->words[0].value;
  for (i = 0; i < option->count; i++)
    if (strlen(option->words[i].word) == (size_t)length &&
        memcmp(option->words[i].word, bytes, length) == 0)
      return option->words[i].value;
  initStringInfo(&words);
  for (i = 0; i < option->count; i++)
    appendStringInfo(&words, "%s'%s'", i == 0 ? "" : ", ", option->words[i].word);
  ereport(ERROR, (errcode(ERRCODE_INVALID_PARAMETER_VALUE),
                  errmsg("%s => '%s' is none of its words: %s", option->sql, text_to_cstring(word),
                         words.data)));
}

/* COBOL's options from the arguments after the value and the picture, in the
 * order of the facts table, from which the script names them and gives their
 * defaults: the flags (decimal_comma, blank_when_zero; false), the texts
 * (currency_sign, picture_symbol; '' for none), the sending item's
 * description ('' for none) and the choice options' words ('' for the
 * first), but for a `record` (bytea) the stored option, which is raw. */
static EditOptions cobol_options(FunctionCallInfo fcinfo, bool record) {
  EditOptions options;
  const int stored = stored_choice();
  const int expected = 7 + (int)COBOL_CHOICES - (record ? 1 : 0);
  int argument = 7;
  int i;

  if (PG_NARGS() != expected)
    ereport(ERROR, (errcode(ERRCODE_INTERNAL_ERROR),
                    errmsg("the SQL function has %d arguments where the module knows %d",
                           PG_NARGS(), expected)));
  options.flags = (PG_GETARG_BOOL(2) ? RVNUMEDIT_COBOL_DECIMAL_COMMA : 0u) |
                  (PG_GETARG_BOOL(3) ? RVNUMEDIT_COBOL_BLANK_WHEN_ZERO : 0u);
  options.currency_sign = PG_GETARG_TEXT_PP(4);
  options.picture_symbol = PG_GETARG_TEXT_PP(5);
  options.sending = PG_GETARG_TEXT_PP(6);
  for (i = 0; i < (int)COBOL_CHOICES; i++)
    options.choices[i] = record && i == stored ? RVNUMEDIT_VALUE_BYTES
                                               : choice_value(&cobol_choice_options[i],
                                                              PG_GETARG_TEXT_PP(argument++));
  return options;
}

PG_FUNCTION_INFO_V1(num_edit_cobol_text);
Datum num_edit_cobol_text(PG_FUNCTION_ARGS) {
  EditOptions options = cobol_options(fcinfo, false);

  return edit_call(fcinfo, &cobol_engine, &options, VALUE_TEXT, false);
}

PG_FUNCTION_INFO_V1(num_edit_cobol_numeric);
Datum num_edit_cobol_numeric(PG_FUNCTION_ARGS) {
  EditOptions options = cobol_options(fcinfo, false);

  return edit_call(fcinfo, &cobol_engine, &options, VALUE_NUMERIC, false);
}

PG_FUNCTION_INFO_V1(num_edit_cobol_bytea);
Datum num_edit_cobol_bytea(PG_FUNCTION_ARGS) {
  EditOptions options = cobol_options(fcinfo, true);

  return edit_call(fcinfo, &cobol_engine, &options, VALUE_RECORD, false);
}

PG_FUNCTION_INFO_V1(num_edit_cobol_status_text);
Datum num_edit_cobol_status_text(PG_FUNCTION_ARGS) {
  EditOptions options = cobol_options(fcinfo, false);

  return edit_call(fcinfo, &cobol_engine, &options, VALUE_TEXT, true);
}

PG_FUNCTION_INFO_V1(num_edit_cobol_status_numeric);
Datum num_edit_cobol_status_numeric(PG_FUNCTION_ARGS) {
  EditOptions options = cobol_options(fcinfo, false);

  return edit_call(fcinfo, &cobol_engine, &options, VALUE_NUMERIC, true);
}

PG_FUNCTION_INFO_V1(num_edit_cobol_status_bytea);
Datum num_edit_cobol_status_bytea(PG_FUNCTION_ARGS) {
  EditOptions options = cobol_options(fcinfo, true);

  return edit_call(fcinfo, &cobol_engine, &options, VALUE_RECORD, true);
}

PG_FUNCTION_INFO_V1(num_edit_is_plain);
Datum num_edit_is_plain(PG_FUNCTION_ARGS) {
  int length;
  const char *value;

  CHECK_FOR_INTERRUPTS();
  value = text_as_utf8(PG_GETARG_TEXT_PP(0), &length);
  PG_RETURN_BOOL(rvnumedit_is_plain_number_utf8(value, (size_t)length, NULL) == 1);
}

PG_FUNCTION_INFO_V1(num_edit_lint);
Datum num_edit_lint(PG_FUNCTION_ARGS) {
  ReturnSetInfo *rsinfo = (ReturnSetInfo *)fcinfo->resultinfo;
  const char *pattern;
  int length;
  rvnumedit_error error;
  size_t capacity = 1024;
  size_t written;
  char *lines;
  char *line;
  char *next;

  CHECK_FOR_INTERRUPTS();
  InitMaterializedSRF(fcinfo, 0);
  pattern = text_as_utf8(PG_GETARG_TEXT_PP(0), &length);
  /* Room for a few warnings; a pattern with more is asked again with the
   * room the library says it needs. */
  lines = palloc(capacity);
  written = rvnumedit_lint_utf8(pattern, (size_t)length, lines, capacity, NULL, &error);
  if (error.code == RVNUMEDIT_BUFFER_TOO_SMALL) {
    capacity = written + 1;
    pfree(lines);
    lines = palloc(capacity);
    written = rvnumedit_lint_utf8(pattern, (size_t)length, lines, capacity, NULL, &error);
  }
  if (error.code != RVNUMEDIT_OK) raise_library_error(&error);
  lines[written] = '\0';
  for (line = lines; *line != '\0'; line = next) {
    char *tab = strchr(line, '\t');
    char *end = strchr(line, '\n');
    Datum values[2];
    bool nulls[2] = {false, false};

    if (tab == NULL || end == NULL || tab > end)
      ereport(ERROR,
              (errcode(ERRCODE_INTERNAL_ERROR), errmsg("unexpected pattern warning \"%s\"", line)));
    *tab = '\0';
    *end = '\0';
    next = end + 1;
    values[0] = Int32GetDatum(pg_strtoint32(line));
    /* The warnings are ASCII: the same in every server encoding. */
    values[1] = PointerGetDatum(cstring_to_text(tab + 1));
    tuplestore_putvalues(rsinfo->setResult, rsinfo->setDesc, values, nulls);
  }
  return (Datum)0;
}
