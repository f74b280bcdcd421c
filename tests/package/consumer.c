/* SPDX-License-Identifier: MIT */
#include <rvnumedit.h>
#include <stdio.h>

int main(void) {
  char out[16];
  rvnumedit_error error;
  rvnumedit_pattern* pattern = rvnumedit_pattern_create("Z,ZZ9", RVNUMEDIT_NUL_TERMINATED, &error);
  if (pattern == NULL) return 1;
  rvnumedit_pattern_edit(pattern, "1234", RVNUMEDIT_NUL_TERMINATED, out, sizeof out, NULL, &error);
  rvnumedit_pattern_free(pattern);
  if (error.code != RVNUMEDIT_OK) return 1;
  printf("%s (%s)\n", out, rvnumedit_version());
  return 0;
}
