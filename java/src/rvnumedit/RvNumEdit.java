// SPDX-License-Identifier: MIT
package rvnumedit;

import static java.nio.charset.StandardCharsets.US_ASCII;

import java.math.BigDecimal;
import java.util.ArrayList;
import java.util.List;
import java.util.Objects;
import java.util.Optional;
import java.util.OptionalInt;

/**
 * Numeric editing after the manner of a COBOL numeric-edited picture: the
 * routine's one-shot edits, COBOL's own editing, and what they tell of a
 * pattern. For many values under one pattern, compile it once: {@link
 * NumEditPattern}, {@link CobolPicture}.
 *
 * <p>Texts are Strings, converted as the library's UTF-8 entry converts them
 * ({@code '\'} and {@code '¥'} both mean the currency byte 0x5C, a result's
 * 0x5C comes back as {@code '¥'}, each byte of a double-byte character that
 * the edit split as one U+FFFD), or byte arrays of code page 932, untouched,
 * whose results are byte arrays too. A value goes to the library whole, a
 * NUL in it included: the routine reads no further, but it reads a value
 * that ends at a NUL otherwise than one that just ends ({@code " \0"} under
 * {@code ZZ9} is blank, {@code " "} is {@code "  0"}). A NUL ends a pattern
 * or a picture.
 * A text the library refuses throws {@link RvNumEditException} (an {@link
 * IllegalArgumentException}) with the library's message; a null throws
 * {@link NullPointerException}. Every method may be called from any thread.
 *
 * <pre>{@code
 * RvNumEdit.numEditStr("-1234.5", "---,--9.99");  // " -1,234.50"
 * RvNumEdit.numEditStatus("1234567", "ZZZ,ZZ9").word();  // "overflow"
 * }</pre>
 */
public final class RvNumEdit {
  /** The binding's version, the project's, e.g. {@code "1.0.0"}. */
  public static final String VERSION = Built.VERSION;

  private RvNumEdit() {}

  /**
   * The version of the library loaded, which is the binding's.
   *
   * @return the version, e.g. {@code "1.0.0"}
   */
  public static String version() {
    return Native.version();
  }

  // `options` is null for the routine.
  private static <T> T edit(
      Kind<T> kind, T value, T text, int engine, CobolOptions options, byte[] st) {
    Objects.requireNonNull(value, "value");
    Objects.requireNonNull(text, engine == Native.ROUTINE ? "pattern" : "picture");
    return kind.edit(value, text, engine, options, st);
  }

  private static <T> Edited<T> edited(
      Kind<T> kind, T value, T text, int engine, CobolOptions options) {
    byte[] status = new byte[1];
    T result = edit(kind, value, text, engine, options, status);
    return new Edited<>(result, EditStatus.of(status[0]));
  }

  /**
   * Edits a value under a pattern with the routine.
   *
   * @param value the value, such as {@code "-1234.5"}
   * @param pattern the pattern, such as {@code "---,--9.99"}
   * @return the result, such as {@code " -1,234.50"}
   * @throws RvNumEditException for a character with no code page 932 form ({@link
   *     ErrorCode#NO_CP932_FORM}), or a String that is not valid text, a lone surrogate ({@link
   *     ErrorCode#INVALID_UTF8})
   * @throws NullPointerException for a null value or pattern
   */
  public static String numEditStr(String value, String pattern) {
    return edit(Kind.STRING, value, pattern, Native.ROUTINE, null, null);
  }

  /**
   * Edits a value of code page 932 bytes under a pattern of them, untouched.
   *
   * @param value the value's bytes
   * @param pattern the pattern's bytes
   * @return the result's bytes
   * @throws NullPointerException for a null value or pattern
   */
  public static byte[] numEditStr(byte[] value, byte[] pattern) {
    return edit(Kind.BYTES, value, pattern, Native.ROUTINE, null, null);
  }

  /**
   * Edits a number, as its exact plain text ({@link BigDecimal#toPlainString()}).
   *
   * @param value the number
   * @param pattern the pattern
   * @return the result
   * @throws RvNumEditException as {@link #numEditStr(String, String)} does for the pattern
   * @throws NullPointerException for a null value or pattern
   */
  public static String numEditStr(BigDecimal value, String pattern) {
    return numEditStr(Objects.requireNonNull(value, "value").toPlainString(), pattern);
  }

  /**
   * Edits a whole number (an {@code int} too), as its digits.
   *
   * @param value the number
   * @param pattern the pattern
   * @return the result
   * @throws RvNumEditException as {@link #numEditStr(String, String)} does for the pattern
   * @throws NullPointerException for a null pattern
   */
  public static String numEditStr(long value, String pattern) {
    return numEditStr(Long.toString(value), pattern);
  }

  /**
   * Edits a double as the shortest digits that read back as it, in fixed
   * notation ({@code 1e-5} is {@code "0.00001"}), as the Python module takes
   * a float. For amounts, give a {@link BigDecimal}: a double such as {@code
   * 0.1 + 0.2} is {@code 0.30000000000000004}.
   *
   * @param value a finite number
   * @param pattern the pattern
   * @return the result
   * @throws RvNumEditException for NaN or an infinity ({@link ErrorCode#NOT_A_NUMBER}), and as
   *     {@link #numEditStr(String, String)} does for the pattern
   * @throws NullPointerException for a null pattern
   */
  public static String numEditStr(double value, String pattern) {
    return numEditStr(Numbers.text(value, -1), pattern);
  }

  /**
   * Edits a value under a pattern with the routine, and tells what the edit did.
   *
   * @param value the value
   * @param pattern the pattern
   * @return the result and its status
   * @throws RvNumEditException as {@link #numEditStr(String, String)} does
   * @throws NullPointerException for a null value or pattern
   */
  public static Edited<String> numEditStatus(String value, String pattern) {
    return edited(Kind.STRING, value, pattern, Native.ROUTINE, null);
  }

  /**
   * Edits a value of code page 932 bytes under a pattern of them, and tells what the edit did.
   *
   * @param value the value's bytes
   * @param pattern the pattern's bytes
   * @return the result's bytes and its status
   * @throws NullPointerException for a null value or pattern
   */
  public static Edited<byte[]> numEditStatus(byte[] value, byte[] pattern) {
    return edited(Kind.BYTES, value, pattern, Native.ROUTINE, null);
  }

  /**
   * Whether the routine reads a value as the number it looks like: leading
   * spaces, at most one sign ({@code '-'} or {@code '+'}) before or right
   * after the number, an optional currency sign before the digits, ASCII
   * digits with optional {@code ','} grouping in threes, and at most one
   * point with digits after it.
   *
   * @param value the value
   * @return true for a plain number; false for anything else, a text with no code page 932 form
   *     or with a NUL too
   * @throws NullPointerException for a null value
   */
  public static boolean isPlainNumber(String value) {
    return Native.isPlainNumber(Objects.requireNonNull(value, "value"));
  }

  /**
   * Whether the routine reads a value of code page 932 bytes as a plain number.
   *
   * @param value the value's bytes; 0x5C is the currency sign
   * @return true for a plain number
   * @throws NullPointerException for a null value
   */
  public static boolean isPlainNumber(byte[] value) {
    return Native.isPlainNumberRaw(Objects.requireNonNull(value, "value"));
  }

  private static List<PatternWarning> warnings(byte[] text) {
    List<PatternWarning> found = new ArrayList<>();
    for (int[] row : Kind.rows(text, 2)) {
      found.add(
          new PatternWarning(
              Integer.parseInt(new String(text, row[0], row[1] - row[0], US_ASCII)),
              new String(text, row[2], row[3] - row[2], US_ASCII)));
    }
    return List.copyOf(found);
  }

  private static <T> List<ProbeRow<T>> probeRows(Kind<T> kind, byte[] text) {
    List<ProbeRow<T>> rows = new ArrayList<>();
    for (int[] row : Kind.rows(text, 3)) {
      rows.add(
          new ProbeRow<>(
              kind.slice(text, row[0], row[1]),
              kind.slice(text, row[2], row[3]),
              new String(text, row[4], row[5] - row[4], US_ASCII)));
    }
    return List.copyOf(rows);
  }

  private static <T> List<PatternWarning> lint(Kind<T> kind, T pattern) {
    Objects.requireNonNull(pattern, "pattern");
    return warnings(kind.report(pattern, Native.ROUTINE, Native.LINT, null, null));
  }

  /**
   * What in a pattern does not mean what it seems, as {@code numedit --lint}
   * says it: such as a COBOL symbol that is a plain digit position here.
   *
   * @param pattern the pattern
   * @return the warnings, in column order, each with the byte column of the code page 932
   *     pattern; empty when there is none
   * @throws RvNumEditException as {@link #numEditStr(String, String)} does for the pattern
   * @throws NullPointerException for a null pattern
   */
  public static List<PatternWarning> lint(String pattern) {
    return lint(Kind.STRING, pattern);
  }

  /**
   * The warnings of a pattern of code page 932 bytes, as {@link #lint(String)} gives them.
   *
   * @param pattern the pattern's bytes
   * @return the warnings, in column order; empty when there is none
   * @throws NullPointerException for a null pattern
   */
  public static List<PatternWarning> lint(byte[] pattern) {
    return lint(Kind.BYTES, pattern);
  }

  private static <T> Limits<T> probe(Kind<T> kind, T pattern) {
    Objects.requireNonNull(pattern, "pattern");
    long[] l = new long[9];
    byte[] text = kind.report(pattern, Native.ROUTINE, Native.PROBE, null, l);
    // width, fits, integer digits, negative fits, negative digits, fraction
    // digits, integer positions, floating sign, floating currency
    return new Limits<>(
        Math.toIntExact(l[0]),
        l[1] != 0 ? OptionalInt.of(Math.toIntExact(l[2])) : OptionalInt.empty(),
        l[3] != 0 ? OptionalInt.of(Math.toIntExact(l[4])) : OptionalInt.empty(),
        Math.toIntExact(l[5]),
        l[6] != 0,
        l[7] != 0,
        l[8] != 0,
        probeRows(kind, text));
  }

  /**
   * A pattern's limits, as {@code numedit --probe} finds them by editing values with the
   * routine.
   *
   * @param pattern the pattern
   * @return its limits, and the values probed
   * @throws RvNumEditException as {@link #numEditStr(String, String)} does for the pattern
   * @throws NullPointerException for a null pattern
   */
  public static Limits<String> probe(String pattern) {
    return probe(Kind.STRING, pattern);
  }

  /**
   * The limits of a pattern of code page 932 bytes; the rows' texts are bytes too.
   *
   * @param pattern the pattern's bytes
   * @return its limits, and the values probed
   * @throws NullPointerException for a null pattern
   */
  public static Limits<byte[]> probe(byte[] pattern) {
    return probe(Kind.BYTES, pattern);
  }

  /**
   * COBOL's own edit, with no option: see {@link #cobolEdit(String, String, CobolOptions)}.
   *
   * @param value the number, such as {@code "1234.5"}
   * @param picture the picture, such as {@code "***,**9.99"}
   * @return the result, such as {@code "**1,234.50"}
   * @throws RvNumEditException as {@link #cobolEdit(String, String, CobolOptions)} does
   * @throws NullPointerException for a null value or picture
   */
  public static String cobolEdit(String value, String picture) {
    return cobolEdit(value, picture, CobolOptions.DEFAULT);
  }

  /**
   * COBOL's own edit: a MOVE of the number {@code value} into a
   * numeric-edited item of {@code picture}, by the language's rules. The
   * picture's currency symbol is {@code '$'} or the currency byte 0x5C
   * ({@code '¥'} or {@code '\'}); the result shows the one it used.
   * Integer digits that do not fit are lost from the left (status {@link
   * EditStatus#OVERFLOW}), fraction digits dropped ({@link
   * EditStatus#TRUNCATED}).
   *
   * @param value the number, a plain number ({@link #isPlainNumber(String)})
   * @param picture the picture
   * @param options the program's and the item's clauses
   * @return the result
   * @throws RvNumEditException for a picture the rules refuse ({@link ErrorCode#BAD_PICTURE},
   *     the message naming its column: {@code "PICTURE: column 3: 'Z' after '9': ..."}), a value
   *     that is not a number ({@link ErrorCode#NOT_A_NUMBER}), a character with no code page 932
   *     form, or a String that is not valid text
   * @throws NullPointerException for a null value, picture or options
   */
  public static String cobolEdit(String value, String picture, CobolOptions options) {
    return edit(Kind.STRING, value, picture, Native.COBOL, values(options), null);
  }

  /**
   * COBOL's own edit of a value of code page 932 bytes under a picture of them.
   *
   * @param value the number's bytes
   * @param picture the picture's bytes
   * @param options the program's and the item's clauses
   * @return the result's bytes
   * @throws RvNumEditException as {@link #cobolEdit(String, String, CobolOptions)} does
   * @throws NullPointerException for a null value, picture or options
   */
  public static byte[] cobolEdit(byte[] value, byte[] picture, CobolOptions options) {
    return edit(Kind.BYTES, value, picture, Native.COBOL, cobol(options), null);
  }

  /**
   * COBOL's own edit of a number, as its exact plain text.
   *
   * @param value the number
   * @param picture the picture
   * @param options the program's and the item's clauses
   * @return the result
   * @throws RvNumEditException as {@link #cobolEdit(String, String, CobolOptions)} does
   * @throws NullPointerException for a null value, picture or options
   */
  public static String cobolEdit(BigDecimal value, String picture, CobolOptions options) {
    return cobolEdit(
        Objects.requireNonNull(value, "value").toPlainString(), picture, numbers(options));
  }

  /**
   * COBOL's own edit of a whole number.
   *
   * @param value the number
   * @param picture the picture
   * @param options the program's and the item's clauses
   * @return the result
   * @throws RvNumEditException as {@link #cobolEdit(String, String, CobolOptions)} does
   * @throws NullPointerException for a null picture or options
   */
  public static String cobolEdit(long value, String picture, CobolOptions options) {
    return cobolEdit(Long.toString(value), picture, numbers(options));
  }

  /**
   * COBOL's own edit of a double, read as {@link #numEditStr(double, String)} reads it.
   *
   * @param value a finite number
   * @param picture the picture
   * @param options the program's and the item's clauses
   * @return the result
   * @throws RvNumEditException for NaN or an infinity, and as {@link #cobolEdit(String, String,
   *     CobolOptions)} does
   * @throws NullPointerException for a null picture or options
   */
  public static String cobolEdit(double value, String picture, CobolOptions options) {
    return cobolEdit(Numbers.text(value, -1), picture, numbers(options));
  }

  /**
   * COBOL's own edit, and what it did.
   *
   * @param value the number
   * @param picture the picture
   * @param options the program's and the item's clauses
   * @return the result and its status
   * @throws RvNumEditException as {@link #cobolEdit(String, String, CobolOptions)} does
   * @throws NullPointerException for a null value, picture or options
   */
  public static Edited<String> cobolEditStatus(
      String value, String picture, CobolOptions options) {
    return edited(Kind.STRING, value, picture, Native.COBOL, values(options));
  }

  /**
   * COBOL's own edit of code page 932 bytes, and what it did.
   *
   * @param value the number's bytes
   * @param picture the picture's bytes
   * @param options the program's and the item's clauses
   * @return the result's bytes and its status
   * @throws RvNumEditException as {@link #cobolEdit(String, String, CobolOptions)} does
   * @throws NullPointerException for a null value, picture or options
   */
  public static Edited<byte[]> cobolEditStatus(
      byte[] value, byte[] picture, CobolOptions options) {
    return edited(Kind.BYTES, value, picture, Native.COBOL, cobol(options));
  }

  private static CobolOptions cobol(CobolOptions options) {
    return Objects.requireNonNull(options, "options");
  }

  // Options under which a String value is taken: not of stored records.
  private static CobolOptions values(CobolOptions options) {
    if (cobol(options).records()) {
      throw new IllegalArgumentException(
          "a String is no value under stored raw: give the record's bytes, a byte[]");
    }
    return options;
  }

  // Options under which a number is taken: stored numbers.
  private static CobolOptions numbers(CobolOptions options) {
    if (!cobol(options).numbers()) {
      throw new IllegalArgumentException(
          "a number is no value under stored " + options.stored().word() + ": give "
              + (options.records() ? "the record's bytes, a byte[]" : "its text, a String"));
    }
    return options;
  }

  /**
   * COBOL's own edit of a stored record: the bytes a sending item stores,
   * under options whose values are them ({@link CobolOptions.Stored#RAW}),
   * edited under a picture of a String.
   *
   * @param record the bytes the sending item stores, exactly as many as it has, a NUL among
   *     them
   * @param picture the picture
   * @param options the program's and the item's clauses
   * @return the result
   * @throws RvNumEditException for bytes that hold no value of the item ({@link
   *     ErrorCode#NOT_A_NUMBER}: {@code "STORED: byte 4: ..."}), and as {@link
   *     #cobolEdit(String, String, CobolOptions)} does
   * @throws IllegalArgumentException under options whose values are not stored records
   * @throws NullPointerException for a null record, picture or options
   */
  public static String cobolEdit(byte[] record, String picture, CobolOptions options) {
    return cobolEditStatus(record, picture, options).text();
  }

  /**
   * COBOL's own edit of a stored record under a picture of a String, and what it did.
   *
   * @param record the bytes the sending item stores
   * @param picture the picture
   * @param options the program's and the item's clauses
   * @return the result and its status
   * @throws RvNumEditException as {@link #cobolEdit(byte[], String, CobolOptions)} does
   * @throws IllegalArgumentException under options whose values are not stored records
   * @throws NullPointerException for a null record, picture or options
   */
  public static Edited<String> cobolEditStatus(
      byte[] record, String picture, CobolOptions options) {
    Objects.requireNonNull(record, "record");
    try (CobolPicture compiled = new CobolPicture(picture, options)) {
      return compiled.editWithStatus(record);
    }
  }

  private static <T> Optional<PatternWarning> cobolLint(
      Kind<T> kind, T picture, CobolOptions options) {
    Objects.requireNonNull(picture, "picture");
    List<PatternWarning> found =
        warnings(kind.report(picture, Native.COBOL, Native.LINT, options, null));
    return found.isEmpty() ? Optional.empty() : Optional.of(found.get(0));
  }

  /**
   * Whether COBOL's rules take a picture, as {@code numedit --lint --cobol} says it.
   *
   * @param picture the picture
   * @param options the program's and the item's clauses
   * @return the rule it breaks, with its column in characters; empty when the rules take it
   * @throws RvNumEditException for a character with no code page 932 form, or a String that is
   *     not valid text
   * @throws NullPointerException for a null picture or options
   */
  public static Optional<PatternWarning> cobolLint(String picture, CobolOptions options) {
    return cobolLint(Kind.STRING, picture, cobol(options));
  }

  /**
   * Whether COBOL's rules take a picture of code page 932 bytes.
   *
   * @param picture the picture's bytes
   * @param options the program's and the item's clauses
   * @return the rule it breaks, with its column in bytes; empty when the rules take it
   * @throws NullPointerException for a null picture or options
   */
  public static Optional<PatternWarning> cobolLint(byte[] picture, CobolOptions options) {
    return cobolLint(Kind.BYTES, picture, cobol(options));
  }

  private static <T> CobolLimits<T> cobolProbe(Kind<T> kind, T picture, CobolOptions options) {
    Objects.requireNonNull(picture, "picture");
    long[] l = new long[4];
    byte[] text = kind.report(picture, Native.COBOL, Native.PROBE, options, l);
    return new CobolLimits<>(
        Math.toIntExact(l[0]),
        Math.toIntExact(l[1]),
        Math.toIntExact(l[2]),
        Math.toIntExact(l[3]),
        probeRows(kind, text));
  }

  /**
   * A COBOL picture's limits, as {@code numedit --probe --cobol} shows them.
   *
   * @param picture the picture
   * @param options the program's and the item's clauses
   * @return its limits, and the values probed
   * @throws RvNumEditException for a picture the rules refuse, and as {@link #cobolLint(String,
   *     CobolOptions)} does
   * @throws NullPointerException for a null picture or options
   */
  public static CobolLimits<String> cobolProbe(String picture, CobolOptions options) {
    return cobolProbe(Kind.STRING, picture, cobol(options));
  }

  /**
   * The limits of a COBOL picture of code page 932 bytes; the rows' texts are bytes too.
   *
   * @param picture the picture's bytes
   * @param options the program's and the item's clauses
   * @return its limits, and the values probed
   * @throws RvNumEditException for a picture the rules refuse
   * @throws NullPointerException for a null picture or options
   */
  public static CobolLimits<byte[]> cobolProbe(byte[] picture, CobolOptions options) {
    return cobolProbe(Kind.BYTES, picture, cobol(options));
  }
}
