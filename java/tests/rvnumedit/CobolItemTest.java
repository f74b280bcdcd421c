// SPDX-License-Identifier: MIT
package rvnumedit;

import static java.nio.charset.StandardCharsets.ISO_8859_1;
import static java.nio.charset.StandardCharsets.UTF_8;
import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertNotEquals;
import static org.junit.jupiter.api.Assertions.assertNull;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.io.IOException;
import java.io.InputStream;
import java.io.UncheckedIOException;
import java.math.BigDecimal;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.Comparator;
import java.util.HexFormat;
import java.util.List;
import java.util.Map;
import java.util.concurrent.TimeUnit;
import java.util.function.Supplier;
import java.util.regex.Matcher;
import java.util.regex.Pattern;
import java.util.stream.Stream;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.function.Executable;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.Arguments;
import org.junit.jupiter.params.provider.MethodSource;
import rvnumedit.CobolOptions.Charset;
import rvnumedit.CobolOptions.Dialect;
import rvnumedit.CobolOptions.Stored;

/**
 * COBOL's options beyond the flags: CURRENCY SIGN IS and PICTURE SYMBOL,
 * the sending item, what its values are, its character set and the
 * dialect, against numedit --cobol --from, and their errors.
 */
class CobolItemTest {
  private static final CobolOptions NONE = CobolOptions.DEFAULT;
  private static final HexFormat HEX = HexFormat.of();

  /** numedit's edit of one value: {result, word}, or {null, message} when it refuses it. */
  private static String[] numedit(List<String> arguments) {
    List<String> command = new ArrayList<>(List.of(Numedit.property("rvnumedit.numedit")));
    command.addAll(arguments);
    try {
      Process process = new ProcessBuilder(command).start();
      process.getOutputStream().close();
      byte[] out;
      byte[] err;
      try (InputStream stdout = process.getInputStream();
          InputStream stderr = process.getErrorStream()) {
        out = stdout.readAllBytes();
        err = stderr.readAllBytes();
      }
      if (!process.waitFor(60, TimeUnit.SECONDS)) {
        process.destroyForcibly();
        throw new IllegalStateException("numedit did not finish: " + command);
      }
      if (process.exitValue() != 0) {
        return new String[] {null, new String(err, UTF_8).strip().replaceFirst("^numedit: ", "")};
      }
      String line = new String(out, UTF_8).replaceFirst("\n$", "");
      int tab = line.lastIndexOf('\t');
      return new String[] {line.substring(0, tab), line.substring(tab + 1)};
    } catch (IOException e) {
      throw new UncheckedIOException(e);
    } catch (InterruptedException e) {
      Thread.currentThread().interrupt();
      throw new IllegalStateException(e);
    }
  }

  /**
   * A row: numedit's options (--from and what follows it), the options as
   * Java gives them, the picture, and values (a stored record as hex).
   */
  private static Arguments row(String numedit, CobolOptions options, String picture,
      String... values) {
    return Arguments.of(numedit, options, picture, List.of(values));
  }

  static Stream<Arguments> rows() {
    CobolOptions packed = NONE.withSending("S9(5)V99 COMP-3");
    CobolOptions display = NONE.withSending("S9(3)").withStored(Stored.RAW);
    return Stream.of(
        row("--from|S9(5)V99 COMP-3", packed, "ZZ,ZZ9.99-",
            "1234.56", "-0.5", "123456.789", "-7", "abc"),
        row("--from|9(3)", NONE.withSending("9(3)").withStored(Stored.NUMBER), "ZZ9-",
            "-12", "1234", "0"),
        row("--from|S9(5)V99 COMP-3|--stored|hex", packed.withStored(Stored.HEX), "ZZ,ZZ9.99-",
            "0123456D", "0000000C", "0123456A", "012345", "0123456G"),
        row("--from|S9(5)V99 COMP-3|--stored|raw", packed.withStored(Stored.RAW), "ZZ,ZZ9.99-",
            "0123456D", "0000000C", "9999999C", "012345", "00000A0C"),
        row("--from|S9(4) BINARY|--stored|raw",
            NONE.withSending("S9(4) BINARY").withStored(Stored.RAW), "---,--9",
            "FFFE", "0000", "7FFF", "8000", "00"),
        row("--from|9(4) COMP-5|--stored|raw",
            NONE.withSending("9(4) COMP-5").withStored(Stored.RAW), "ZZZ9", "D204", "0F27"),
        row("--from|S9(3)|--stored|raw", display, "ZZ9-",
            "31327C", "31324C", "3132", "31323A"),
        row("--from|S9(3)|--stored|raw|--ebcdic", display.withCharset(Charset.EBCDIC), "ZZ9-",
            "F1F2D3", "F0F0C0", "F1F2F3", "313233"),
        row("--from|S9(3)V9(2) SIGN LEADING SEPARATE|--stored|raw",
            NONE.withSending("S9(3)V9(2) SIGN LEADING SEPARATE").withStored(Stored.RAW),
            "+ZZ9.99", "2D3132333435", "2B3030303031", "3131323334"),
        row("--from|S9(4) BINARY|--stored|raw|--currency-sign|EUR |--picture-symbol|U",
            NONE.withSending("S9(4) BINARY").withStored(Stored.RAW).withCurrencySign("EUR ")
                .withPictureSymbol("U"),
            "UUU9-", "FFFE", "03E8"),
        row("--from|9(3)|--stored|hex|--currency-sign|F",
            NONE.withSending("9(3)").withStored(Stored.HEX).withCurrencySign("F"),
            "FFF9.99", "313233"),
        // GnuCOBOL 3.1's departures, under its dialect and the language's.
        row("--dialect|gnucobol-3.1", NONE.withDialect(Dialect.GNUCOBOL_3_1), "-$ZZZZ9.99",
            "10", "-10"),
        row("--dialect|standard", NONE.withDialect(Dialect.STANDARD), "-$ZZZZ9.99", "10"),
        row("--dialect|gnucobol-3.1", NONE.withDialect(Dialect.GNUCOBOL_3_1), "Z0Z.99",
            "0.4", "123.45"),
        row("--dialect|gnucobol-3.1|--from|S9(3) COMP-3|--stored|raw",
            NONE.withDialect(Dialect.GNUCOBOL_3_1).withSending("S9(3) COMP-3")
                .withStored(Stored.RAW),
            "+$$$9", "010D", "010C"));
  }

  /** What an edit gave, as numedit shows it: {result, word} or {null, message}. */
  private static String[] shown(Supplier<Edited<String>> edit, boolean records) {
    try {
      Edited<String> edited = edit.get();
      return new String[] {edited.text(), edited.word()};
    } catch (RvNumEditException e) {
      return new String[] {null, field(e.getMessage(), records)};
    }
  }

  /**
   * numedit takes a record as hex text, so where it names a byte or counts
   * them it speaks of hex digits: of a record's refusal only the field is
   * compared.
   */
  private static String field(String message, boolean records) {
    return records ? message.replaceFirst("^(STORED): .*", "$1") : message;
  }

  private static byte[] latin1(String text) {
    return text.getBytes(ISO_8859_1);
  }

  /** The options with their texts as code page 932 bytes, for a picture of bytes. */
  private static CobolOptions asBytes(CobolOptions options) {
    CobolOptions bytes = options;
    if (options.currencySign() != null) {
      bytes = bytes.withCurrencySign(latin1(options.currencySign()));
    }
    if (options.pictureSymbol() != null) {
      bytes = bytes.withPictureSymbol(latin1(options.pictureSymbol()));
    }
    return bytes;
  }

  @ParameterizedTest(name = "{0} {2}")
  @MethodSource("rows")
  void itemsEditAsNumeditEditsThem(
      String numeditOptions, CobolOptions options, String picture, List<String> values) {
    boolean records = options.stored() == Stored.RAW;
    List<String> arguments = new ArrayList<>(List.of("--cobol", "--status"));
    arguments.addAll(List.of(numeditOptions.replace("--stored|raw", "--stored|hex").split("\\|")));
    CobolOptions bytes = asBytes(options);
    try (CobolPicture compiled = new CobolPicture(picture, options);
        RawCobolPicture raw = new RawCobolPicture(latin1(picture), bytes)) {
      List<Object> good = new ArrayList<>();
      List<Object> goodBytes = new ArrayList<>();
      List<String[]> wanted = new ArrayList<>();
      int failed = -1;
      for (int i = 0; i < values.size(); ++i) {
        String value = values.get(i);
        List<String> call = new ArrayList<>(arguments);
        call.addAll(List.of("--", value, picture));
        String[] want = numedit(call);
        want[1] = want[0] == null ? field(want[1], records) : want[1];
        String what = value + " under " + picture + " " + options;
        byte[] record = records ? HEX.parseHex(value) : latin1(value);
        Supplier<Edited<String>> oneShot = records
            ? () -> RvNumEdit.cobolEditStatus(record, picture, options)
            : () -> RvNumEdit.cobolEditStatus(value, picture, options);
        Supplier<Edited<String>> one = records
            ? () -> compiled.editWithStatus(record)
            : () -> compiled.editWithStatus(value);
        Supplier<Edited<String>> inBytes = () -> {
          Edited<byte[]> edited = raw.editWithStatus(record);
          return new Edited<>(new String(edited.text(), ISO_8859_1), edited.status());
        };
        Supplier<Edited<String>> oneShotBytes = () -> {
          Edited<byte[]> edited = RvNumEdit.cobolEditStatus(record, latin1(picture), bytes);
          return new Edited<>(new String(edited.text(), ISO_8859_1), edited.status());
        };
        for (Supplier<Edited<String>> edit : List.of(oneShot, one, inBytes, oneShotBytes)) {
          assertArrayEquals(want, shown(edit, records), what);
        }
        if (want[0] == null) {
          failed = failed < 0 ? i : failed;
        } else {
          good.add(records ? record : value);
          goodBytes.add(record);
          wanted.add(want);
        }
      }
      // editManyWithStatus: the values edited; the first refused stops it by its place.
      List<Edited<String>> many = compiled.editManyWithStatus(good);
      List<Edited<byte[]>> manyBytes = raw.editManyWithStatus(goodBytes);
      for (int i = 0; i < wanted.size(); ++i) {
        assertArrayEquals(wanted.get(i), new String[] {many.get(i).text(), many.get(i).word()});
        assertEquals(wanted.get(i)[0], new String(manyBytes.get(i).text(), ISO_8859_1));
      }
      if (failed >= 0) {
        List<Object> all = new ArrayList<>();
        for (String value : values) {
          all.add(records ? HEX.parseHex(value) : value);
        }
        RvNumEditException e =
            assertThrows(RvNumEditException.class, () -> compiled.editMany(all));
        assertEquals(failed, e.index());
        assertEquals(ErrorCode.NOT_A_NUMBER, e.code());
        assertTrue(e.getMessage().startsWith("item " + failed + ": "), e.getMessage());
      }
    }
  }

  @Test
  void recordsHoldAnyByteAndGoInBatches() {
    CobolOptions packed = NONE.withSending("S9(5)V99 COMP-3").withStored(Stored.RAW);
    byte[] zero = HEX.parseHex("0000000C");
    assertEquals("     0.00", RvNumEdit.cobolEdit(zero, "ZZ,ZZ9.99", packed));
    assertArrayEquals(latin1("     0.00"), RvNumEdit.cobolEdit(zero, latin1("ZZ,ZZ9.99"), packed));
    List<byte[]> records = new ArrayList<>();
    for (int i = 0; i < 300; ++i) {
      records.add(HEX.parseHex(String.format("%07d%c", i * 7919 % 9999999, "CDF".charAt(i % 3))));
    }
    int values = Kind.blockValues;
    int chars = Kind.blockChars;
    try {
      // In one block, and in blocks of 7 records or 40 bytes.
      for (int small = 0; small < 2; ++small) {
        Kind.blockValues = small == 0 ? values : 7;
        Kind.blockChars = small == 0 ? chars : 40;
        editRecordsInBatches(packed, records);
      }
    } finally {
      Kind.blockValues = values;
      Kind.blockChars = chars;
    }
  }

  private static void editRecordsInBatches(CobolOptions packed, List<byte[]> records) {
    try (CobolPicture picture = new CobolPicture("¥¥¥,¥¥¥,¥¥9.99CR", packed);
        RawCobolPicture raw = new RawCobolPicture(latin1("-Z,ZZZ,ZZ9.99"), packed)) {
      String[] texts = picture.editMany(records.toArray(new byte[0][]));
      List<Edited<String>> edited = picture.editManyWithStatus(records);
      byte[][] rawTexts = raw.editMany(records.toArray(new byte[0][]));
      for (int i = 0; i < records.size(); ++i) {
        Edited<String> one = picture.editWithStatus(records.get(i));
        assertEquals(one.text(), texts[i]);
        assertEquals(one, edited.get(i));
        assertArrayEquals(raw.edit(records.get(i)), rawTexts[i]);
        assertEquals(RvNumEdit.cobolEdit(records.get(i), "-Z,ZZZ,ZZ9.99", packed),
            new String(rawTexts[i], ISO_8859_1));
      }
      // A record of the wrong size far into the batch is named by its place.
      List<byte[]> wrong = new ArrayList<>(records);
      wrong.add(201, HEX.parseHex("0000"));
      for (Executable call : List.<Executable>of(
          () -> picture.editMany(wrong.toArray(new byte[0][])),
          () -> raw.editMany(wrong.toArray(new byte[0][])),
          () -> picture.editManyWithStatus(wrong))) {
        RvNumEditException e = assertThrows(RvNumEditException.class, call);
        assertEquals(201, e.index());
        assertEquals("item 201: STORED: 2 bytes; S9(5)V99 PACKED-DECIMAL stores 4", e.getMessage());
      }
    }
  }

  @Test
  void optionsAreImmutableValues() {
    CobolOptions euro = NONE.withCurrencySign("EUR ").withPictureSymbol("U");
    assertEquals("EUR ", euro.currencySign());
    assertNull(euro.currencySignBytes());
    assertNull(NONE.currencySign());
    assertEquals(euro, NONE.withPictureSymbol("U").withCurrencySign("EUR "));
    assertEquals(euro.hashCode(), NONE.withPictureSymbol("U").withCurrencySign("EUR ").hashCode());
    assertNotEquals(euro, euro.withCurrencySign(latin1("EUR ")));
    assertEquals(NONE, euro.withCurrencySign((String) null).withPictureSymbol((String) null));
    byte[] sign = latin1("F");
    CobolOptions bytes = NONE.withCurrencySign(sign);
    sign[0] = 'G';
    assertArrayEquals(latin1("F"), bytes.currencySignBytes(), "a copy of the caller's bytes");
    bytes.currencySignBytes()[0] = 'G';
    assertArrayEquals(latin1("F"), bytes.currencySignBytes(), "a copy given out");
    assertEquals(bytes, NONE.withCurrencySign(latin1("F")));
    CobolOptions item = NONE.withSending("S9(3) COMP-3").withStored(Stored.HEX)
        .withCharset(Charset.EBCDIC).withDialect(Dialect.GNUCOBOL_3_1);
    assertEquals("S9(3) COMP-3", item.sending());
    assertEquals(Stored.HEX, item.stored());
    assertEquals(Charset.EBCDIC, item.charset());
    assertEquals(Dialect.GNUCOBOL_3_1, item.dialect());
    assertEquals(Stored.NUMBER, NONE.stored());
    assertEquals(Dialect.STANDARD, NONE.dialect());
    assertEquals(NONE, item.withSending(null).withStored(Stored.NUMBER)
        .withCharset(Charset.ASCII).withDialect(Dialect.STANDARD));
    assertEquals("CobolOptions[decimalComma=false, blankWhenZero=false, currencySign=F,"
        + " sending=S9(3) COMP-3, stored=hex, charset=ebcdic, dialect=gnucobol-3.1]",
        item.withCurrencySign("F").toString());
    assertEquals("CobolOptions[decimalComma=false, blankWhenZero=false, currencySign=bytes[89 7E]]",
        NONE.withCurrencySign(new byte[] {(byte) 0x89, 0x7E}).toString());
    assertThrows(NullPointerException.class, () -> NONE.withStored(null));
    assertThrows(NullPointerException.class, () -> Dialect.of(null));
  }

  @Test
  void wordsAreTheTables() throws IOException {
    // Each choice's constants, their words and order, as the facts table has them.
    Map<?, ?> facts = (Map<?, ?>) Json.parse(
        Files.readString(Numedit.source("common/rvnumedit-facts.json")));
    Map<String, Enum<?>[]> enums = Map.of(
        "stored", Stored.values(), "charset", Charset.values(), "dialect", Dialect.values());
    for (Object option : (List<?>) facts.get("cobol_choices")) {
      Map<?, ?> o = (Map<?, ?>) option;
      Enum<?>[] constants = enums.get((String) o.get("js"));
      List<?> choices = (List<?>) o.get("choices");
      assertEquals(choices.size(), constants.length, o.get("js").toString());
      List<String> words = new ArrayList<>();
      for (int i = 0; i < choices.size(); ++i) {
        words.add((String) ((Map<?, ?>) choices.get(i)).get("word"));
      }
      assertEquals(words, Stream.of(constants).map(CobolItemTest::word).toList());
    }
    assertEquals(Stored.RAW, Stored.of("raw"));
    assertEquals(Dialect.GNUCOBOL_3_1, Dialect.of("gnucobol-3.1"));
    String[][] refused = {
      {"stored", "bytes", "stored: \"bytes\" is none of number, raw, hex"},
      {"charset", "EBCDIC", "charset: \"EBCDIC\" is none of ascii, ebcdic"},
      {"dialect", "gnucobol", "dialect: \"gnucobol\" is none of standard, gnucobol-3.1"},
    };
    for (String[] r : refused) {
      Executable of = switch (r[0]) {
        case "stored" -> () -> Stored.of(r[1]);
        case "charset" -> () -> Charset.of(r[1]);
        default -> () -> Dialect.of(r[1]);
      };
      assertEquals(r[2], assertThrows(IllegalArgumentException.class, of).getMessage());
    }
  }

  private static String word(Enum<?> constant) {
    return constant instanceof Stored s ? s.word()
        : constant instanceof Charset c ? c.word() : ((Dialect) constant).word();
  }

  @Test
  void errorsAreTheLibrarysOrNameWhatIsWrong() {
    CobolOptions packed = NONE.withSending("S9(3) COMP-3");
    // The library's refusals: RvNumEditException, an IllegalArgumentException, its message.
    Object[][] library = {
      {NONE.withStored(Stored.HEX),
          "VALUE FORM: stored bytes are a sending item's: give its description (sending)"},
      {NONE.withCharset(Charset.EBCDIC),
          "CHARSET: the character set is a sending item's: give its description (sending)"},
      {NONE.withSending("S9(5)V99 COMP-9"), "SENDING: column 10: 'COMP-9' is neither a USAGE"},
      {NONE.withSending("S9(3)V9é"), "SENDING: column 8: "},
      {NONE.withCurrencySign("Z"),
          "CURRENCY SIGN: 'Z' cannot be the currency symbol: a picture symbol of its own"},
      {NONE.withCurrencySign("\uD800"),
          "CURRENCY SIGN: U+D800 at character 1 is a lone surrogate, not a character"},
      {NONE.withSending("9\uDC00"),
          "SENDING: U+DC00 at character 2 is a lone surrogate, not a character"},
    };
    for (Object[] r : library) {
      CobolOptions options = (CobolOptions) r[0];
      List<Executable> calls = new ArrayList<>(List.of(
          () -> RvNumEdit.cobolEdit("1", "ZZ9", options),
          () -> new CobolPicture("ZZ9", options).close()));
      // A lone surrogate is a String's alone.
      if (!((String) r[1]).contains("lone surrogate")) {
        calls.add(() -> RvNumEdit.cobolEdit(latin1("1"), latin1("ZZ9"), asBytes(options)));
      }
      for (Executable call : calls) {
        RvNumEditException e = assertThrows(RvNumEditException.class, call, options.toString());
        assertTrue(e.getMessage().startsWith((String) r[1]), e.getMessage());
        assertTrue(e.code() == ErrorCode.BAD_OPTION || e.code() == ErrorCode.INVALID_UTF8);
      }
    }
    assertEquals(ErrorCode.NOT_A_NUMBER, assertThrows(RvNumEditException.class,
        () -> RvNumEdit.cobolEdit("12", "ZZ9", packed.withStored(Stored.HEX))).code());

    // The binding's own: a value or a text of the wrong type for the options.
    CobolOptions records = packed.withStored(Stored.RAW);
    try (CobolPicture picture = new CobolPicture("ZZ9", records);
        CobolPicture numbers = new CobolPicture("ZZ9", packed);
        CobolPicture hex = new CobolPicture("ZZ9", packed.withStored(Stored.HEX))) {
      Object[][] refused = {
        {(Executable) () -> picture.edit("123C"), "a String is no value under stored raw"},
        {(Executable) () -> picture.edit(12L), "a number is no value under stored raw"},
        {(Executable) () -> picture.editMany(new long[] {1}), "a number is no value"},
        {(Executable) () -> picture.editMany(List.of(HEX.parseHex("123C"), "123C")),
            "item 1: a java.lang.String is no value under stored raw"},
        {(Executable) () -> hex.edit(new BigDecimal("1.5")),
            "a number is no value under stored hex: give its text, a String"},
        {(Executable) () -> hex.editMany(List.of("123C", 5)), "item 1: a number is no value"},
        {(Executable) () -> numbers.edit(HEX.parseHex("123C")),
            "a byte[] value of a String picture is a stored record"},
        {(Executable) () -> RvNumEdit.cobolEdit("123C", "ZZ9", records),
            "a String is no value under stored raw"},
        {(Executable) () -> RvNumEdit.cobolEdit(1.5, "ZZ9", records),
            "a number is no value under stored raw"},
        {(Executable) () -> RvNumEdit.cobolEdit(HEX.parseHex("123C"), "ZZ9", packed),
            "a byte[] value of a String picture is a stored record"},
        {(Executable) () -> RvNumEdit.cobolEdit("1", "F9", NONE.withCurrencySign(latin1("F"))),
            "currencySign: given as a byte[], for a String picture: give it as a String too"},
        {(Executable) () -> new RawCobolPicture(latin1("F9"), NONE.withPictureSymbol("F")),
            "pictureSymbol: given as a String, for a byte[] picture: give it as a byte[] too"},
      };
      for (Object[] r : refused) {
        IllegalArgumentException e =
            assertThrows(IllegalArgumentException.class, (Executable) r[0], (String) r[1]);
        assertTrue(!(e instanceof RvNumEditException), e.getMessage());
        assertTrue(e.getMessage().startsWith((String) r[1]), e.getMessage());
      }
      assertEquals("123", picture.edit(HEX.parseHex("123C")));
      assertEquals("123", hex.edit("123C"));
      assertEquals("  5", numbers.edit(5L));
    }
  }

  @Test
  void theDocumentationsExamplePrintsWhatItShows() throws Exception {
    String page = Files.readString(Numedit.source("docs/java.md"));
    Matcher example = Pattern.compile(
        "<!-- example: java cobol items[^\n]*-->\n```java\n(.*?)```\n", Pattern.DOTALL)
        .matcher(page);
    Matcher output = Pattern.compile(
        "<!-- output: java cobol items -->\n```text\n(.*?)```\n", Pattern.DOTALL)
        .matcher(page);
    assertTrue(example.find() && output.find(), "the example and its output in docs/java.md");
    Path work = Files.createTempDirectory("rvnumedit-items-");
    try {
      Path source = work.resolve("Items.java");
      Files.writeString(source, example.group(1));
      // The jar the tests run against, and the JNI library beside it, by
      // the JDK's source launcher, as a user's program.
      String jar = Path.of(
          CobolOptions.class.getProtectionDomain().getCodeSource().getLocation().toURI()).toString();
      Process process = new ProcessBuilder(
          Path.of(System.getProperty("java.home"), "bin", "java").toString(),
          "-cp", jar, "-Djava.library.path=" + System.getProperty("java.library.path"),
          "-Dstdout.encoding=UTF-8", source.toString())
          .redirectErrorStream(true).start();
      process.getOutputStream().close();
      String printed;
      try (InputStream out = process.getInputStream()) {
        printed = new String(out.readAllBytes(), UTF_8);
      }
      assertTrue(process.waitFor(120, TimeUnit.SECONDS), "the example did not finish");
      assertEquals(0, process.exitValue(), printed);
      assertEquals(output.group(1), printed);
    } finally {
      try (Stream<Path> files = Files.walk(work)) {
        files.sorted(Comparator.reverseOrder()).forEach(path -> path.toFile().delete());
      }
    }
  }

  @Test
  void nullsThrowNullPointerException() {
    CobolOptions records = NONE.withSending("S9(3) COMP-3").withStored(Stored.RAW);
    try (CobolPicture picture = new CobolPicture("ZZ9", records)) {
      List<Executable> calls = List.of(
          () -> picture.edit((byte[]) null),
          () -> picture.editWithStatus((byte[]) null),
          () -> picture.editMany((byte[][]) null),
          () -> picture.editMany(new byte[][] {HEX.parseHex("123C"), null}),
          () -> picture.editManyWithStatus(java.util.Arrays.asList(HEX.parseHex("123C"), null)),
          () -> RvNumEdit.cobolEdit((byte[]) null, "ZZ9", records),
          () -> RvNumEdit.cobolEdit(HEX.parseHex("123C"), (String) null, records),
          () -> RvNumEdit.cobolEditStatus(HEX.parseHex("123C"), "ZZ9", null),
          () -> NONE.withCharset(null),
          () -> NONE.withDialect(null),
          () -> Stored.of(null));
      for (int i = 0; i < calls.size(); ++i) {
        assertThrows(NullPointerException.class, calls.get(i), "call " + i);
      }
    }
  }

  @Test
  void theDialectReachesTheLibrary() {
    // One of GnuCOBOL 3.1's departures: a leading sign before the currency
    // symbol is shown as written.
    CobolOptions gnucobol = NONE.withDialect(Dialect.GNUCOBOL_3_1);
    assertEquals(" $   10.00", RvNumEdit.cobolEdit("10", "-$ZZZZ9.99", NONE));
    assertEquals("-$   10.00", RvNumEdit.cobolEdit("10", "-$ZZZZ9.99", gnucobol));
    assertArrayEquals(latin1("-$   10.00"),
        RvNumEdit.cobolEdit(latin1("10"), latin1("-$ZZZZ9.99"), gnucobol));
    try (CobolPicture picture = new CobolPicture("-$ZZZZ9.99", gnucobol)) {
      assertEquals("-$   10.00", picture.edit("10"));
    }
    // Every dialect takes a plain picture, and edits it alike.
    for (Dialect dialect : Dialect.values()) {
      CobolOptions options = NONE.withDialect(dialect);
      assertEquals(" 1,234.50", RvNumEdit.cobolEdit("1234.5", "ZZ,ZZ9.99", options));
      try (CobolPicture picture = new CobolPicture("ZZ9", options.withSending("S9(3) COMP-3")
          .withStored(Stored.RAW))) {
        assertEquals("123", picture.edit(HEX.parseHex("123C")));
        assertEquals(options.withSending("S9(3) COMP-3").withStored(Stored.RAW),
            picture.options());
      }
    }
  }
}
