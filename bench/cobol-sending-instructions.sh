#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Instructions an edit under callgrind of the eight values of cobol_bench as
# decimal texts (Picture::EditTo) and as the stored bytes of an S9(6)V99
# DISPLAY and PACKED-DECIMAL sending item (EditSendingTo): cobol_bench
# --stored run for N and 2N edits, so that start-up cancels out of the
# difference. Prints instructions an edit and each item's over the text's.
#   bench/cobol-sending-instructions.sh [BUILD_DIR] [N]
set -euo pipefail
source "$(dirname "$0")/cobol-common.sh"
setup cobol-sending-instructions.sh 100000 valgrind bc -- "$@"

count() {  # the program's instructions under callgrind
  valgrind --tool=callgrind --callgrind-out-file="$work/out" "$@" >/dev/null 2>"$work/err" || {
    echo "cobol-sending-instructions.sh: $* failed under callgrind: $(tail -n 1 "$work/err")" >&2
    return 1
  }
  sed -n 's/^totals: //p' "$work/out"
}
per() {  # instructions an edit of FORM
  local once twice
  once=$(count "$bench" --stored "$1" "$n") || exit 1
  twice=$(count "$bench" --stored "$1" $((2 * n))) || exit 1
  echo "scale=1; ($twice - $once) / $n" | bc
}
# The stored bytes edit as the texts do: the same checksum.
for form in display packed; do
  if [[ $("$bench" --stored "$form" 1000) != $("$bench" --stored text 1000) ]]; then
    echo "cobol-sending-instructions.sh: the $form item's edits differ from the texts'" >&2
    exit 1
  fi
done
text=$(per text)
display=$(per display)
packed=$(per packed)
echo "instructions an edit: text $text, DISPLAY item $display, PACKED-DECIMAL item $packed"
echo "over the text: DISPLAY $(echo "scale=2; $display / $text" | bc)x," \
  "PACKED-DECIMAL $(echo "scale=2; $packed / $text" | bc)x; goal 1.3x"
