// SPDX-License-Identifier: MIT
package rvnumedit;

import static java.nio.charset.StandardCharsets.ISO_8859_1;
import static java.nio.charset.StandardCharsets.UTF_8;
import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertNotEquals;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.math.BigDecimal;
import java.math.BigInteger;
import java.nio.file.Files;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.Collections;
import java.util.List;
import java.util.Map;
import java.util.Set;
import java.util.SplittableRandom;
import java.util.stream.Stream;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.function.Executable;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.Arguments;
import org.junit.jupiter.params.provider.MethodSource;

/** The binding's API: texts and numbers in, results, statuses and errors out. */
class RvNumEditTest {
  private static final CobolOptions NONE = CobolOptions.DEFAULT;

  /** numedit's line for one case, with --status: the result, a tab and its word. */
  private static String numeditLine(String value, String pattern, String... options) {
    List<String> arguments = new ArrayList<>(List.of(options));
    arguments.addAll(List.of("--status", "--batch"));
    return Numedit.lines((value + "\t" + pattern + "\n").getBytes(UTF_8),
        arguments.toArray(new String[0])).get(0);
  }

  /** numedit's result for one case that it edits: {result, word}. */
  private static String[] numedit(String value, String pattern, String... options) {
    String line = numeditLine(value, pattern, options);
    assertFalse(line.startsWith("\tbad\t"), line);
    int tab = line.lastIndexOf('\t');
    return new String[] {line.substring(0, tab), line.substring(tab + 1)};
  }

  @Test
  void stringsConvertAsTheUtf8EntryConverts() {
    // Both '\' and '¥' are the currency byte, which comes back as '¥'; a
    // double-byte character split by the edit shows as U+FFFD.
    String[][] cases = {
      {"1234", "¥¥¥,¥¥9"}, {"1234", "\\\\\\,\\\\9"}, {"-1234.5", "---,--9.99"},
      {"12", "漢ZZ9"}, {"123456", "Z漢9"}, {"", "ZZ9"}, {"¥1,234", "ZZZZ9"}, {"ｱ1", "ZZ9"},
      {"-12", "ZZ9"}, {" ", "ZZ9"},
    };
    for (String[] c : cases) {
      String[] want = numedit(c[0], c[1]);
      Edited<String> edited = RvNumEdit.numEditStatus(c[0], c[1]);
      assertEquals(want[0], edited.text(), Arrays.toString(c));
      assertEquals(want[1], edited.word(), Arrays.toString(c));
      try (NumEditPattern pattern = new NumEditPattern(c[1])) {
        assertEquals(want[0], pattern.edit(c[0]), Arrays.toString(c));
        assertEquals(edited, pattern.editWithStatus(c[0]), Arrays.toString(c));
        assertEquals(List.of(edited), pattern.editManyWithStatus(List.of(c[0])));
      }
    }
    // A NUL ends a pattern or a picture before it is converted, as it ends
    // a UTF-8 text: what follows it is never read, not even a lone
    // surrogate. (A value goes whole, its NUL included: NulValuesTest.)
    try (NumEditPattern pattern = new NumEditPattern("ZZ9")) {
      assertEquals(pattern.edit("1"), RvNumEdit.numEditStr("1", "ZZ9\u0000\uD800"));
      assertEquals(RvNumEdit.cobolEdit("1", "ZZ9"), RvNumEdit.cobolEdit("1", "ZZ9\u0000\uDC00"));
    }
  }

  @Test
  void bytesPassThroughUntouched() {
    byte[] currency = {0x5C, 0x5C, 0x5C, ',', 0x5C, 0x5C, '9'};
    byte[] result = RvNumEdit.numEditStr("1234".getBytes(ISO_8859_1), currency);
    assertArrayEquals(" \\1,234".getBytes(ISO_8859_1), result);
    // A lead byte with no trail byte, bytes from 0x80 up, and a NUL, which
    // ends a value (" \0" is no " "): the raw edit's results are numedit
    // --raw's, byte for byte.
    byte[] pattern = {(byte) 0x8A, (byte) 0xBF, 'Z', 'Z', '9', (byte) 0x82};
    byte[][] values = {{'1', '2'}, {(byte) 0xFF, '7'}, {'-', '5', 0, '9'}, {}, {' ', 0}, {0},
        {'8', '8'}};
    byte[] input = new byte[0];
    for (byte[] value : values) {
      input = concat(input, value, new byte[] {'\t'}, pattern, new byte[] {'\n'});
    }
    byte[] output = Numedit.run(input, "--raw", "--batch");
    try (RawNumEditPattern compiled = new RawNumEditPattern(pattern)) {
      byte[][] many = compiled.editMany(values);
      byte[] joined = new byte[0];
      for (int i = 0; i < values.length; ++i) {
        assertArrayEquals(RvNumEdit.numEditStr(values[i], pattern), many[i]);
        assertArrayEquals(compiled.edit(values[i]), many[i]);
        joined = concat(joined, many[i], new byte[] {'\n'});
      }
      assertArrayEquals(output, joined);
      assertArrayEquals(compiled.edit("12".getBytes(ISO_8859_1)), compiled.edit(12));
      // The pattern is the caller's copy, given and taken.
      byte[] given = compiled.pattern();
      given[0] = '9';
      assertArrayEquals(pattern, compiled.pattern());
    }
  }

  static Stream<Arguments> numbers() {
    String tiny = "0." + "0".repeat(323) + "5";
    return Stream.of(
        Arguments.of(new BigDecimal("1.5E+3"), "1500"),
        Arguments.of(new BigDecimal("-0.0012300"), "-0.0012300"),
        Arguments.of(new BigInteger("123456789012345678901234567890"),
            "123456789012345678901234567890"),
        Arguments.of(Long.MIN_VALUE, "-9223372036854775808"),
        Arguments.of(-42, "-42"),
        // Shortest digits that read back as the double, never an exponent.
        Arguments.of(1e-5, "0.00001"),
        Arguments.of(0.1 + 0.2, "0.30000000000000004"),
        Arguments.of(1e21, "1000000000000000000000"),
        Arguments.of(Double.MIN_VALUE, tiny),
        Arguments.of(-0.0, "-0"),
        Arguments.of(0.1f, "0.10000000149011612"));
  }

  @ParameterizedTest
  @MethodSource("numbers")
  void numbersEditAsTheirPlainText(Number number, String text) {
    try (NumEditPattern pattern = new NumEditPattern("-ZZZ,ZZZ,ZZ9.99999");
        CobolPicture picture = new CobolPicture("-ZZZ,ZZZ,ZZ9.99999")) {
      String want = pattern.edit(text);
      assertEquals(want, pattern.editMany(List.of(number)).get(0));
      assertEquals(picture.edit(text), picture.editMany(List.of(number)).get(0));
      if (number instanceof BigDecimal d) {
        assertEquals(want, pattern.edit(d));
        assertEquals(want, RvNumEdit.numEditStr(d, pattern.pattern()));
        assertEquals(want, pattern.editMany(new BigDecimal[] {d})[0]);
        assertEquals(picture.edit(text), RvNumEdit.cobolEdit(d, picture.picture(), NONE));
      } else if (number instanceof Double || number instanceof Float) {
        double d = number.doubleValue();
        assertEquals(want, pattern.edit(d));
        assertEquals(want, RvNumEdit.numEditStr(d, pattern.pattern()));
        assertEquals(want, pattern.editMany(new double[] {d})[0]);
        assertEquals(picture.edit(text), RvNumEdit.cobolEdit(d, picture.picture(), NONE));
      } else if (number instanceof Integer i) {
        assertEquals(want, pattern.edit(i));
        assertEquals(want, pattern.editMany(new int[] {i})[0]);
      } else if (number instanceof Long l) {
        assertEquals(want, pattern.edit(l));
        assertEquals(want, RvNumEdit.numEditStr(l, pattern.pattern()));
        assertEquals(want, pattern.editMany(new long[] {l})[0]);
        assertEquals(picture.edit(text), RvNumEdit.cobolEdit(l, picture.picture(), NONE));
      }
      try (RawNumEditPattern raw = new RawNumEditPattern(pattern.pattern().getBytes(UTF_8))) {
        assertArrayEquals(want.getBytes(UTF_8), raw.editMany(List.of(number)).get(0));
      }
    }
  }

  @Test
  void numbersWrittenStraightIntoABatchAreTheirPlainText() {
    // A batch writes a BigDecimal's or a long's text itself, without the
    // String: it must be toPlainString's and Long.toString's.
    SplittableRandom random = new SplittableRandom(5);
    List<BigDecimal> decimals = new ArrayList<>(List.of(BigDecimal.ZERO, new BigDecimal("0.00"),
        new BigDecimal("-0.005"), new BigDecimal("999999999999999999"),
        new BigDecimal("-0.999999999999999999"), new BigDecimal("1E+3"), new BigDecimal("1E-19"),
        new BigDecimal("1234567890123456789.5")));
    for (int i = 0; i < 20_000; ++i) {
      long unscaled = random.nextLong() / (long) Math.pow(10, random.nextInt(19));
      decimals.add(BigDecimal.valueOf(unscaled, random.nextInt(-3, 22)));
    }
    char[] out = new char[64];
    int written = 0;
    for (BigDecimal d : decimals) {
      int end = Numbers.plain(d, out, 3);
      if (end >= 0) {
        assertEquals(d.toPlainString(), new String(out, 3, end - 3), d.toString());
        ++written;
      }
    }
    assertTrue(written > 10_000, written + " written");
    for (long l : new long[] {0, -1, 9, 10, Long.MAX_VALUE, Long.MIN_VALUE, -1234567890123L}) {
      int end = Numbers.plain(l, out, 1);
      assertEquals(Long.toString(l), new String(out, 1, end - 1));
    }
    try (NumEditPattern pattern = new NumEditPattern("-" + "Z".repeat(24) + "9." + "9".repeat(20))) {
      String[] texts = decimals.stream().map(BigDecimal::toPlainString).toArray(String[]::new);
      assertArrayEquals(pattern.editMany(texts),
          pattern.editMany(decimals.toArray(new BigDecimal[0])));
    }
  }

  @Test
  void notANumberIsRefused() {
    try (NumEditPattern pattern = new NumEditPattern("ZZ9")) {
      for (double d : new double[] {Double.NaN, Double.POSITIVE_INFINITY}) {
        RvNumEditException e = assertThrows(RvNumEditException.class, () -> pattern.edit(d));
        assertEquals(ErrorCode.NOT_A_NUMBER, e.code());
        assertEquals("value " + d + " is not a finite number", e.getMessage());
        e = assertThrows(RvNumEditException.class,
            () -> pattern.editMany(new double[] {1, 2, d}));
        assertEquals(2, e.index());
        assertEquals("item 2: value " + d + " is not a finite number", e.getMessage());
      }
      // Values of other types, and texts of the other kind, name their place.
      IllegalArgumentException e = assertThrows(IllegalArgumentException.class,
          () -> pattern.editMany(List.of("1", true)));
      assertEquals("item 1: a java.lang.Boolean is not a value: give a String, a BigDecimal,"
          + " a BigInteger, a Long, an Integer or a Double", e.getMessage());
      e = assertThrows(IllegalArgumentException.class,
          () -> pattern.editMany(List.of(new byte[] {'1'})));
      assertEquals("item 0: a String pattern edits String values or numbers, not byte[]",
          e.getMessage());
      try (RawCobolPicture picture = new RawCobolPicture(new byte[] {'9'})) {
        e = assertThrows(IllegalArgumentException.class, () -> picture.editMany(List.of(1, "2")));
        assertEquals("item 1: a byte[] picture edits byte[] values or numbers, not String",
            e.getMessage());
      }
    }
  }

  /** The rows that every binding raises for, from tests/interface-rows.json. */
  static Stream<Arguments> interfaceRows() throws Exception {
    @SuppressWarnings("unchecked")
    Map<String, Object> table = (Map<String, Object>) Json.parse(
        Files.readString(Numedit.source("tests/interface-rows.json")));
    List<Arguments> rows = new ArrayList<>();
    for (Object item : (List<?>) table.get("rows")) {
      Map<?, ?> row = (Map<?, ?>) item;
      // An option given as another type is no call Java can make: its
      // options are typed.
      if (row.containsKey("option")) {
        continue;
      }
      rows.add(Arguments.of(row.get("why"), row.get("engine"), row.get("value"),
          row.get("pattern"), row.get("code")));
    }
    return rows.stream();
  }

  @ParameterizedTest(name = "{0}")
  @MethodSource("interfaceRows")
  void refusesWhatEveryBindingRefuses(
      String why, String engine, String value, String pattern, String code) {
    boolean cobol = engine.equals("cobol");
    Executable oneShot = cobol
        ? () -> RvNumEdit.cobolEdit(value, pattern, NONE)
        : () -> RvNumEdit.numEditStr(value, pattern);
    RvNumEditException e = assertThrows(RvNumEditException.class, oneShot, why);
    assertEquals(ErrorCode.valueOf(code), e.code(), why);
    assertEquals(-1, e.index());
    // The same through a compiled pattern, one value and in a batch, unless
    // the pattern itself is refused.
    Compiled<String> compiled;
    try {
      compiled = cobol ? new CobolPicture(pattern) : new NumEditPattern(pattern);
    } catch (RvNumEditException refused) {
      assertEquals(e.getMessage(), refused.getMessage(), why);
      return;
    }
    try (compiled) {
      assertEquals(e.getMessage(),
          assertThrows(RvNumEditException.class, () -> compiled.edit(value)).getMessage(), why);
      RvNumEditException many = assertThrows(RvNumEditException.class,
          () -> compiled.editMany(new String[] {"1", value}), why);
      assertEquals(1, many.index());
      assertEquals("item 1: " + e.getMessage(), many.getMessage());
      assertEquals(e.code(), many.code());
    }
  }

  @Test
  void messagesAreTheLibrarysAndNumedits() {
    String[][] cases = {{"1€", "999", ""}, {"1", "9😀", ""}, {"x", "9", "--cobol"},
        {"1", "9Z", "--cobol"}, {"1", "$$,$$9.99CRCR", "--cobol"}};
    for (String[] c : cases) {
      String line = c[2].isEmpty() ? numeditLine(c[0], c[1]) : numeditLine(c[0], c[1], c[2]);
      // numedit's bad line: an empty result, "bad" and the message.
      assertTrue(line.startsWith("\tbad\t"), line);
      String message = line.substring("\tbad\t".length());
      RvNumEditException e = assertThrows(RvNumEditException.class, () -> {
        if (c[2].isEmpty()) {
          RvNumEdit.numEditStr(c[0], c[1]);
        } else {
          RvNumEdit.cobolEdit(c[0], c[1], NONE);
        }
      });
      assertEquals(message, e.getMessage(), Arrays.toString(c));
    }
  }

  @Test
  void nullsThrowNullPointerException() {
    NumEditPattern pattern = new NumEditPattern("ZZ9");
    RawNumEditPattern raw = new RawNumEditPattern(new byte[] {'9'});
    List<Executable> calls = List.of(
        () -> RvNumEdit.numEditStr((String) null, "9"),
        () -> RvNumEdit.numEditStr("1", (String) null),
        () -> RvNumEdit.numEditStr((byte[]) null, new byte[0]),
        () -> RvNumEdit.numEditStr(new byte[0], null),
        () -> RvNumEdit.numEditStr((BigDecimal) null, "9"),
        () -> RvNumEdit.numEditStr(1L, null),
        () -> RvNumEdit.numEditStatus((String) null, "9"),
        () -> RvNumEdit.isPlainNumber((String) null),
        () -> RvNumEdit.isPlainNumber((byte[]) null),
        () -> RvNumEdit.lint((String) null),
        () -> RvNumEdit.probe((byte[]) null),
        () -> RvNumEdit.cobolEdit("1", null),
        () -> RvNumEdit.cobolEdit("1", "9", null),
        () -> RvNumEdit.cobolEditStatus(null, new byte[0], NONE),
        () -> RvNumEdit.cobolLint((String) null, NONE),
        () -> RvNumEdit.cobolProbe("9", null),
        () -> new NumEditPattern(null),
        () -> new RawNumEditPattern(null),
        () -> new CobolPicture(null),
        () -> new CobolPicture("9", null),
        () -> new RawCobolPicture(new byte[] {'9'}, null),
        () -> pattern.edit((String) null),
        () -> pattern.edit((BigDecimal) null),
        () -> pattern.editWithStatus((String) null),
        () -> pattern.editMany((String[]) null),
        () -> pattern.editMany(new String[] {"1", null}),
        () -> pattern.editMany(new BigDecimal[] {null}),
        () -> pattern.editMany((List<?>) null),
        () -> pattern.editMany(Arrays.asList("1", null)),
        () -> pattern.editManyWithStatus(Collections.singletonList(null)),
        () -> raw.edit((byte[]) null),
        () -> raw.editMany(new byte[][] {null}));
    for (int i = 0; i < calls.size(); ++i) {
      assertThrows(NullPointerException.class, calls.get(i), "call " + i);
    }
    pattern.close();
    raw.close();
  }

  @Test
  void statusesAndTheirWords() {
    Edited<String> signLost = RvNumEdit.numEditStatus("-12", "ZZ9");
    assertEquals(Set.of(EditStatus.SIGN_LOST), signLost.status());
    assertEquals(" 12", signLost.text());
    assertEquals("sign-lost", signLost.word());
    assertEquals(EditStatus.OK_WORD, RvNumEdit.numEditStatus("-12", "-ZZ9").word());
    assertEquals(Set.of(), RvNumEdit.numEditStatus("12", "ZZ9").status());
    // The first flag in the order of precedence names a status.
    assertEquals("no-sign-room",
        EditStatus.word(EditStatus.of(EditStatus.SIGN_LOST.flag() | EditStatus.NO_SIGN_ROOM.flag())));
    assertEquals(EditStatus.SIGN_LOST.flag() | EditStatus.TRUNCATED.flag(),
        EditStatus.flags(RvNumEdit.numEditStatus("-12.345", "ZZ9.9").status()));
    assertEquals(EditStatus.TRUNCATED.text(false),
        EditStatus.text(RvNumEdit.numEditStatus("1.25", "9.9").status(), false));
    assertThrows(UnsupportedOperationException.class,
        () -> signLost.status().add(EditStatus.OVERFLOW));
    Edited<byte[]> overflow = RvNumEdit.cobolEditStatus(
        "12345".getBytes(ISO_8859_1), "999".getBytes(ISO_8859_1), NONE);
    assertArrayEquals("345".getBytes(ISO_8859_1), overflow.text());
    assertEquals("overflow", overflow.word());
  }

  @Test
  void cobolOptions() {
    CobolOptions comma = NONE.withDecimalComma(true);
    assertTrue(comma.decimalComma());
    assertFalse(NONE.decimalComma());
    assertEquals(comma, NONE.withDecimalComma(true).withBlankWhenZero(false));
    assertNotEquals(comma, comma.withBlankWhenZero(true));
    assertEquals(NONE, comma.withDecimalComma(false));
    assertEquals(NONE.hashCode(), comma.withDecimalComma(false).hashCode());
    assertEquals("CobolOptions[decimalComma=true, blankWhenZero=false]", comma.toString());
    // Each option reaches the library: numedit --cobol with its option
    // gives the same.
    CobolOptions both = comma.withBlankWhenZero(true);
    for (String value : new String[] {"1234.5", "0", "-0.00"}) {
      assertEquals(numedit(value, "Z.ZZ9,99", "--cobol", "--decimal-comma")[0],
          RvNumEdit.cobolEdit(value, "Z.ZZ9,99", comma));
      assertEquals(numedit(value, "Z.ZZ9,99", "--cobol", "--decimal-comma", "--blank-when-zero")[0],
          RvNumEdit.cobolEdit(value, "Z.ZZ9,99", both));
      try (CobolPicture picture = new CobolPicture("Z.ZZ9,99", both)) {
        assertEquals(both, picture.options());
        assertEquals(RvNumEdit.cobolEdit(value, "Z.ZZ9,99", both), picture.edit(value));
      }
    }
  }

  @Test
  void plainNumbers() {
    for (String value : new String[] {"-1,234.5", "¥1,234.5", "\\12", "  +7", "12-", "1,23",
        "1.2.3", "abc", "1\uD800", "1€", ""}) {
      List<String> refused = Numedit.lines((value + "\tZZ9\n").getBytes(UTF_8), "--strict",
          "--batch", "--status");
      boolean plain = !refused.get(0).contains("\tbad\t");
      if (value.contains("\uD800")) {
        plain = false;  // no UTF-8 form, so no line of numedit's
      }
      assertEquals(plain, RvNumEdit.isPlainNumber(value), value);
    }
    assertTrue(RvNumEdit.isPlainNumber(new byte[] {0x5C, '1'}));
    assertFalse(RvNumEdit.isPlainNumber(new byte[] {'1', ',', '2', '3'}));
  }

  @Test
  void lintAndProbeAsNumeditShowsThem() {
    for (String pattern : new String[] {"99/99/99", "9漢9", "ZZ9"}) {
      List<String> lines = Numedit.lines(new byte[0], "--lint", pattern);
      List<PatternWarning> found = RvNumEdit.lint(pattern);
      assertEquals(lines.size(), found.size(), pattern);
      for (int i = 0; i < lines.size(); ++i) {
        PatternWarning w = found.get(i);
        assertEquals("warning: column " + w.column() + ": " + w.text(), lines.get(i));
      }
      if (pattern.chars().allMatch(c -> c < 0x80)) {
        assertEquals(found, RvNumEdit.lint(pattern.getBytes(ISO_8859_1)));
      }
    }
    assertEquals(3, RvNumEdit.lint("99/99").get(0).column());
    assertEquals(List.of(), RvNumEdit.lint(new byte[] {'Z', '9'}));

    // Every row of a probe is the edit of its value.
    for (String pattern : new String[] {"¥¥9.9", "--,--9", ".99", "ZZ9"}) {
      Limits<String> limits = RvNumEdit.probe(pattern);
      assertEquals(new NumEditPattern(pattern).width(), limits.width());
      assertFalse(limits.rows().isEmpty());
      for (ProbeRow<String> row : limits.rows()) {
        Edited<String> edited = RvNumEdit.numEditStatus(row.value(), pattern);
        assertEquals(edited.text(), row.result(), pattern + " " + row.value());
        assertEquals(edited.word(), row.word(), pattern + " " + row.value());
      }
    }
    Limits<String> money = RvNumEdit.probe("¥¥9.9");
    assertEquals(5, money.width());
    assertEquals(1, money.fractionDigits());
    assertTrue(money.floatingCurrency());
    Limits<byte[]> raw = RvNumEdit.probe(new byte[] {0x5C, 0x5C, '9'});
    assertArrayEquals(new byte[] {' ', 0x5C, '0'}, raw.rows().get(0).result());

    // COBOL's: the rule broken, with numedit's column; the probe's rows.
    assertEquals("error: column 3: " + RvNumEdit.cobolLint("Z9Z", NONE).orElseThrow().text(),
        Numedit.lines(new byte[0], "--lint", "--cobol", "Z9Z").get(0));
    assertTrue(RvNumEdit.cobolLint("ZZ9.99", NONE).isEmpty());
    assertEquals(2, RvNumEdit.cobolLint(new byte[] {'9', (byte) 0x8A, '9'}, NONE)
        .orElseThrow().column());
    CobolLimits<String> scaled = RvNumEdit.cobolProbe("99PP", NONE);
    assertEquals(2, scaled.width());
    assertEquals(2, scaled.scaling());
    for (ProbeRow<String> row : scaled.rows()) {
      Edited<String> edited = RvNumEdit.cobolEditStatus(row.value(), "99PP", NONE);
      assertEquals(edited.text(), row.result());
      assertEquals(edited.word(), row.word());
    }
    assertEquals(ErrorCode.BAD_PICTURE,
        assertThrows(RvNumEditException.class, () -> RvNumEdit.cobolProbe("9Z", NONE)).code());
    // The options reach both: a program's own currency symbol is one, and
    // '$' then is none.
    CobolOptions franc = NONE.withCurrencySign("F");
    assertTrue(RvNumEdit.cobolLint("FF9", franc).isEmpty());
    assertTrue(RvNumEdit.cobolLint("FF9", NONE).isPresent());
    assertEquals(1, RvNumEdit.cobolLint("$$9", franc).orElseThrow().column());
    assertEquals(" F0", RvNumEdit.cobolProbe("FF9", franc).rows().get(0).result());
    assertEquals(ErrorCode.BAD_PICTURE,
        assertThrows(RvNumEditException.class, () -> RvNumEdit.cobolProbe("FF9", NONE)).code());
  }

  @Test
  void batchesCrossTheirBlocksAndGrowTheirBuffers() {
    int values = Kind.blockValues;
    int chars = Kind.blockChars;
    try {
      // Blocks of 7 values or 40 characters: the batch takes many calls,
      // and its results (up to 3 bytes a column) outgrow their first room.
      Kind.blockValues = 7;
      Kind.blockChars = 40;
      List<Object> batch = new ArrayList<>();
      for (int i = 0; i < 500; ++i) {
        batch.add(i % 3 == 0 ? "-" + i * 7919 : i % 3 == 1 ? (Object) (long) i : " ".repeat(i % 50) + i);
      }
      // Values with a NUL, whole in the batch as in the single edit.
      for (int i = 5; i < batch.size(); i += 37) {
        batch.set(i, i % 2 == 0 ? " \u0000" + i : i + "\u0000\uD800");
      }
      for (String text : new String[] {"¥¥¥,¥¥9", "漢--,--9.99", "ZZ9"}) {
        try (NumEditPattern pattern = new NumEditPattern(text)) {
          List<Edited<String>> many = pattern.editManyWithStatus(batch);
          for (int i = 0; i < batch.size(); ++i) {
            Object value = batch.get(i);
            Edited<String> one = value instanceof Long l ? pattern.editWithStatus(l)
                : pattern.editWithStatus((String) value);
            assertEquals(one, many.get(i), text + " " + value);
          }
          List<Object> bad = new ArrayList<>(batch);
          bad.set(321, "32€1");
          RvNumEditException e = assertThrows(RvNumEditException.class,
              () -> pattern.editMany(bad));
          assertEquals(321, e.index());
          assertTrue(e.getMessage().startsWith("item 321: VALUE: U+20AC"), e.getMessage());
          bad.set(321, "3\uD8001");
          e = assertThrows(RvNumEditException.class, () -> pattern.editMany(bad));
          assertEquals(321, e.index());
          assertEquals(ErrorCode.INVALID_UTF8, e.code());
        }
      }
    } finally {
      Kind.blockValues = values;
      Kind.blockChars = chars;
    }
    try (NumEditPattern pattern = new NumEditPattern("ZZ9")) {
      assertEquals(0, pattern.editMany(new String[0]).length);
      assertEquals(List.of(), pattern.editManyWithStatus(List.of()));
    }
  }

  @Test
  void closeFreesOnceAndRefusesLaterEdits() throws InterruptedException {
    long live = Compiled.LIVE.get();
    CobolPicture picture = new CobolPicture("ZZ9");
    assertEquals(live + 1, Compiled.LIVE.get());
    picture.close();
    picture.close();
    assertEquals(live, Compiled.LIVE.get());
    IllegalStateException e = assertThrows(IllegalStateException.class, () -> picture.edit("1"));
    assertEquals("CobolPicture: used after close()", e.getMessage());
    assertThrows(IllegalStateException.class, () -> picture.editMany(new long[] {1}));
    assertEquals(3, picture.width());
    assertEquals("ZZ9", picture.picture());

    // Patterns never closed are freed by the Cleaner once unreachable.
    for (int i = 0; i < 10_000; ++i) {
      new NumEditPattern("Z".repeat(100)).edit("1");
    }
    for (int i = 0; i < 100 && Compiled.LIVE.get() > live + 1000; ++i) {
      System.gc();
      Thread.sleep(50);
    }
    assertTrue(Compiled.LIVE.get() <= live + 1000, "still live: " + Compiled.LIVE.get());
  }

  @Test
  void versionIsTheProjects() {
    assertEquals(RvNumEdit.VERSION, RvNumEdit.version());
    assertTrue(RvNumEdit.VERSION.matches("\\d+\\.\\d+\\.\\d+"), RvNumEdit.VERSION);
  }

  private static byte[] concat(byte[]... parts) {
    int length = 0;
    for (byte[] part : parts) {
      length += part.length;
    }
    byte[] joined = new byte[length];
    int at = 0;
    for (byte[] part : parts) {
      System.arraycopy(part, 0, joined, at, part.length);
      at += part.length;
    }
    return joined;
  }
}
