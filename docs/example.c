/* SPDX-License-Identifier: MIT */
/* Edits amounts under one pattern through librvnumedit's C interface. */
#include <rvnumedit.h>
#include <stdio.h>
#include <stdlib.h>

int main(void) {
  const char* values[] = {"1234", "-56", "12345678"};
  rvnumedit_error error;
  char out[32];
  char* text;
  size_t needed;
  int i;

  /* A pattern compiled once; texts in UTF-8, so '¥' is the currency sign. */
  rvnumedit_pattern* amount =
      rvnumedit_pattern_create_utf8("¥¥¥¥,¥¥9", RVNUMEDIT_NUL_TERMINATED, &error);
  if (amount == NULL) return 1;
  for (i = 0; i < 3; ++i) {
    unsigned status;
    rvnumedit_pattern_edit(amount, values[i], RVNUMEDIT_NUL_TERMINATED, out, sizeof out, &status,
                           &error);
    printf("[%s] %s\n", out, rvnumedit_status_word(status));
  }
  rvnumedit_pattern_free(amount);

  /* Ask for the size first, then edit into a buffer of that size. */
  needed = rvnumedit_edit_utf8("-1234.5", RVNUMEDIT_NUL_TERMINATED, "---,--9.99",
                               RVNUMEDIT_NUL_TERMINATED, NULL, 0, NULL, &error);
  text = malloc(needed + 1);
  if (text == NULL) return 1;
  rvnumedit_edit_utf8("-1234.5", RVNUMEDIT_NUL_TERMINATED, "---,--9.99", RVNUMEDIT_NUL_TERMINATED,
                      text, needed + 1, NULL, &error);
  printf("[%s] %zu bytes\n", text, needed);
  free(text);

  /* A failure: the code, and a message that says where. */
  rvnumedit_edit_utf8("12€", RVNUMEDIT_NUL_TERMINATED, "ZZ9", RVNUMEDIT_NUL_TERMINATED, out,
                      sizeof out, NULL, &error);
  printf("error %d (%s): %s\n", error.code, rvnumedit_strerror(error.code), error.message);
  return 0;
}
