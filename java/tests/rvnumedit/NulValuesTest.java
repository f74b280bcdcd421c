// SPDX-License-Identifier: MIT
package rvnumedit;

import static java.nio.charset.StandardCharsets.UTF_8;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.io.ByteArrayOutputStream;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import java.util.function.Supplier;
import org.junit.jupiter.api.Test;

/**
 * String values holding a NUL go to the library whole, as its entries that
 * take a value's length read them, through every entry: single edits,
 * compiled ones and batches, across the batch's blocks.
 */
class NulValuesTest {
  /**
   * Value, pattern. Where the routine reads a value that ends at a NUL
   * otherwise than one that just ends ({@code " \0"} is no digit, {@code " "}
   * is 0), a value cut at its NUL is edited wrongly. The patterns are ASCII,
   * whose results are the same bytes from the UTF-8 entry and from numedit
   * --raw, which takes the value's bytes with their NUL; what follows a NUL
   * (a double-byte character, one with no code page 932 form, a lone
   * surrogate) is not read.
   */
  private static final String[][] ROUTINE = {
    {" \u0000", "ZZ9"},
    {"\u00005", "ZZ9"},
    {"-\u00005", "--9"},
    {"12\u00005", "ZZ9"},
    {"1.5\u0000", "ZZ9.99"},
    {"\u0000", "9.9"},
    {"  \u0000\u0000 ", "---,--9"},
    {" ".repeat(17) + "\u0000", "ZZ9"},
    {" \u0000漢", "ZZ9"},
    {"1\u0000€", "ZZ9"},
    {" \u0000\uD800", "ZZ9"},
  };

  /**
   * Value, picture, and what the C interface's UTF-8 entry
   * (rvnumedit_cobol_edit_utf8) gives for the value's bytes and length: the
   * result, or the message of NOT_A_NUMBER. COBOL reads a value up to its
   * NUL and refuses one with no digit before it; numedit --cobol refuses
   * any value holding a NUL, so it is no reference here.
   */
  private static final String[][] COBOL = {
    {"5\u0000x", "ZZ9.99-", "  5.00 "},
    {"-1.5\u0000", "ZZ9.99-", "  1.50-"},
    {"12,345\u0000.6", "ZZ,ZZ9.99", "12,345.00"},
    {" ".repeat(17) + "7\u0000 ", "ZZ9", "  7"},
    {"1\u0000€", "$$9", " $1"},
    {"5\u0000\uD800", "ZZ9", "  5"},
    {"\u00005", "ZZ9", "!VALUE: «» is not a number"},
    {" \u0000", "ZZ9", "!VALUE: « » is not a number"},
  };

  /** What an edit gives: its result and status word, or "!" and the error's message. */
  private static String outcome(Supplier<Edited<String>> edit) {
    try {
      Edited<String> edited = edit.get();
      return edited.text() + "\t" + edited.word();
    } catch (RvNumEditException e) {
      assertEquals(ErrorCode.NOT_A_NUMBER, e.code(), e.getMessage());
      return "!" + e.getMessage();
    }
  }

  /** The expected outcome of a COBOL row, in outcome's form. */
  private static String cobolWant(String want) {
    return want.startsWith("!") ? want : want + "\tok";
  }

  /** numedit --raw's outcome of each row, its value's bytes as the binding writes them. */
  private static List<String> numeditRaw(String[][] rows) {
    ByteArrayOutputStream input = new ByteArrayOutputStream();
    for (String[] row : rows) {
      // A lone surrogate, after a NUL, is never read: any bytes do for it.
      input.writeBytes(row[0].getBytes(UTF_8));
      input.writeBytes(("\t" + row[1] + "\n").getBytes(UTF_8));
    }
    return Numedit.lines(input.toByteArray(), "--raw", "--status", "--batch");
  }

  private static String name(String[] row) {
    return Arrays.toString(row).replace("\u0000", "\\0");
  }

  @Test
  void routineEditsAValueWithItsNulAsNumeditRawDoes() {
    List<String> want = numeditRaw(ROUTINE);
    assertEquals(ROUTINE.length, want.size());
    // The row whose value ends at its NUL is blank, where the value cut
    // there is a zero.
    assertEquals("   \tok", want.get(0));
    for (int i = 0; i < ROUTINE.length; ++i) {
      String value = ROUTINE[i][0];
      String text = ROUTINE[i][1];
      assertEquals(want.get(i), outcome(() -> RvNumEdit.numEditStatus(value, text)),
          name(ROUTINE[i]));
      assertEquals(want.get(i).split("\t")[0], RvNumEdit.numEditStr(value, text));
      try (NumEditPattern pattern = new NumEditPattern(text)) {
        assertEquals(want.get(i), outcome(() -> pattern.editWithStatus(value)), name(ROUTINE[i]));
        assertEquals(want.get(i).split("\t")[0], pattern.edit(value));
        // In a batch among values without a NUL, before and after it.
        Edited<String> seven = pattern.editWithStatus("7");
        List<Edited<String>> many = pattern.editManyWithStatus(List.of("7", value, "7"));
        assertEquals(want.get(i), outcome(() -> many.get(1)), name(ROUTINE[i]));
        assertEquals(List.of(seven, seven), List.of(many.get(0), many.get(2)));
        assertEquals(want.get(i).split("\t")[0],
            pattern.editMany(new String[] {"7", value})[1], name(ROUTINE[i]));
      }
    }
  }

  @Test
  void cobolEditsAValueWithItsNulAsTheCInterfaceDoes() {
    for (String[] row : COBOL) {
      String want = cobolWant(row[2]);
      String value = row[0];
      CobolOptions none = CobolOptions.DEFAULT;
      assertEquals(want, cut(outcome(() -> RvNumEdit.cobolEditStatus(value, row[1], none))),
          name(row));
      try (CobolPicture picture = new CobolPicture(row[1])) {
        assertEquals(want, cut(outcome(() -> picture.editWithStatus(value))), name(row));
        String batch;
        try {
          batch = picture.editManyWithStatus(List.of("7", value, "7")).get(1).text() + "\tok";
        } catch (RvNumEditException e) {
          assertEquals(1, e.index(), name(row));
          assertTrue(e.getMessage().startsWith("item 1: "), e.getMessage());
          batch = "!" + e.getMessage().substring("item 1: ".length());
        }
        assertEquals(want, cut(batch), name(row));
      }
    }
  }

  /** An error's message up to its reason, which the COBOL rows leave out. */
  private static String cut(String outcome) {
    int colon = outcome.indexOf(": COBOL moves");
    return outcome.startsWith("!") && colon > 0 ? outcome.substring(0, colon) : outcome;
  }

  @Test
  void batchesOfValuesWithNulsCrossTheirBlocks() {
    // Values with a NUL first and last in the blocks, one longer than a
    // block's characters, and enough of them to take several chunks of
    // the native side's 16 Ki characters.
    String[][] rows = Arrays.copyOf(ROUTINE, ROUTINE.length + 1);
    rows[ROUTINE.length] = new String[] {" ".repeat(60) + "\u00005", "ZZ9"};
    List<String> want = numeditRaw(rows);
    assertEquals("   \tok", want.get(ROUTINE.length));
    int values = Kind.blockValues;
    int chars = Kind.blockChars;
    try {
      for (int[] block : new int[][] {{values, chars}, {7, 40}, {3, 1 << 20}}) {
        Kind.blockValues = block[0];
        Kind.blockChars = block[1];
        for (String text : new String[] {"ZZ9", "--9"}) {
          List<String> batch = new ArrayList<>();
          List<String> expected = new ArrayList<>();
          for (int k = 0; batch.size() < 8000; ++k) {
            String[] row = rows[k % rows.length];
            if (!row[1].equals(text)) continue;
            batch.add(row[0]);
            expected.add(want.get(k % rows.length));
          }
          try (NumEditPattern pattern = new NumEditPattern(text)) {
            List<Edited<String>> many = pattern.editManyWithStatus(batch);
            String[] plain = pattern.editMany(batch.toArray(new String[0]));
            for (int i = 0; i < batch.size(); ++i) {
              Edited<String> got = many.get(i);
              assertEquals(expected.get(i), got.text() + "\t" + got.word(), "item " + i);
              assertEquals(got.text(), plain[i], "item " + i);
            }
          }
        }
        try (CobolPicture picture = new CobolPicture("ZZ9.99-")) {
          List<String> batch = new ArrayList<>();
          for (int i = 0; i < 6000; ++i) {
            batch.add(i % 3 == 0 ? i + "\u0000" + i : i % 3 == 1 ? "-" + i + ".5\u0000" : "" + i);
          }
          List<Edited<String>> many = picture.editManyWithStatus(batch);
          for (int i = 0; i < batch.size(); ++i) {
            String upToNul = batch.get(i).split("\u0000")[0];
            assertEquals(picture.editWithStatus(upToNul), many.get(i), "item " + i);
          }
        }
      }
    } finally {
      Kind.blockValues = values;
      Kind.blockChars = chars;
    }
  }

  @Test
  void aValueWithANulIsNoPlainNumber() {
    // Each refused for its NUL alone: the same value without it is one.
    String[][] cases = {{"1\u0000", "1"}, {"1\u00002", "12"}, {"\u00001", "1"},
        {"12\u0000\uD800", "12"}, {"-1,234\u0000", "-1,234"}};
    for (String[] c : cases) {
      assertFalse(RvNumEdit.isPlainNumber(c[0]), name(c));
      assertTrue(RvNumEdit.isPlainNumber(c[1]), name(c));
    }
    assertFalse(RvNumEdit.isPlainNumber(" \u0000"));
    // A lone surrogate before any NUL is still refused by the edits.
    RvNumEditException e =
        assertThrows(RvNumEditException.class, () -> RvNumEdit.numEditStr("1\uD800\u0000", "ZZ9"));
    assertEquals(ErrorCode.INVALID_UTF8, e.code());
  }
}
