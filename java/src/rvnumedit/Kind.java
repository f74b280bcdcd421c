// SPDX-License-Identifier: MIT
package rvnumedit;

import static java.nio.charset.StandardCharsets.US_ASCII;
import static java.nio.charset.StandardCharsets.UTF_8;

import java.math.BigDecimal;
import java.math.BigInteger;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;

/**
 * How texts of one Java type reach the library and come back: String as
 * UTF-8 (the library's _utf8 entries), byte[] as code page 932, untouched.
 * Numbers become the plain decimal text of their value, of either type.
 */
abstract sealed class Kind<T> {
  static final Kind<String> STRING = new Utf16();
  static final Kind<byte[]> BYTES = new Cp932();

  // A batch goes to the library in one call while it has at most so many
  // values, characters (or bytes) and bytes of results; a larger one in a
  // call for each block of that size, so that it is never held twice. Not
  // final: the tests make them small, to cross a block's end.
  static int blockValues = 1 << 20;
  static int blockChars = 1 << 24;
  static int blockResultBytes = 1 << 26;

  /** The type's name in messages: "String" or "byte[]". */
  abstract String name();

  abstract Class<T> type();

  abstract T[] newArray(int length);

  /** A number's plain decimal text, ASCII, as this type. */
  abstract T number(String digits);

  /** A copy that the caller cannot change. */
  abstract T copy(T text);

  /** A one-shot edit: the routine's ({@code options} null) or COBOL's. */
  abstract T edit(T value, T text, int engine, CobolOptions options, byte[] status);

  /** A compiled pattern ({@code options} null) or picture. */
  abstract long create(T text, int engine, CobolOptions options);

  abstract T edit(long handle, int engine, T value, byte[] status);

  /** The edit of a stored record's bytes under a compiled picture of this type. */
  abstract T record(long handle, byte[] record, byte[] status);

  private static int flags(CobolOptions options) {
    return options == null ? 0 : options.flags();
  }

  final Object[] texts(CobolOptions options) {
    return options == null ? null : options.texts(type());
  }

  private static int[] choices(CobolOptions options) {
    return options == null ? null : options.choices();
  }

  abstract boolean isPlainNumber(T value);

  /** The library's lint or probe of a pattern (no options) or picture, under its options. */
  final byte[] report(T text, int engine, int what, CobolOptions options, long[] limits) {
    return report(text, engine, what, flags(options), texts(options), choices(options), limits);
  }

  abstract byte[] report(
      T text, int engine, int what, int flags, Object[] texts, int[] choices, long[] limits);

  /** bytes[from, to) of the library's output as this type. */
  abstract T slice(byte[] bytes, int from, int to);

  /** A block of a batch, for the calls of the library's batch edit. */
  abstract Block<T> block(long handle, int engine, int width, int count, byte[] statuses);

  /** A block of a batch of stored records under a compiled picture of this type. */
  abstract Block<T> records(long handle, int width, int count, byte[] statuses);

  /** How a batch's value i goes into its block. */
  @FunctionalInterface
  interface Adder<T> {
    void add(Block<T> block, int index);
  }

  /**
   * Edits `count` values, each added to the block by `values`, a block at a
   * time; each status at statuses[i] when not null.
   */
  final T[] editMany(
      long handle, int engine, int width, int count, Adder<T> values, byte[] statuses) {
    Block<T> block = block(handle, engine, width, count, statuses);
    for (int i = 0; i < count; ++i) {
      values.add(block, i);
    }
    return block.finish();
  }

  /**
   * Adds a value of a list for a pattern of this type: a text of this type
   * or a number. {@code noun} is "pattern" or "picture", {@code index} the
   * value's place; {@code noNumbers} is null, or why a number is refused.
   */
  final void add(Block<T> block, Object value, String noun, int index, String noNumbers) {
    if (type().isInstance(value)) {
      block.text(type().cast(value), index);
    } else if (value == null) {
      throw new NullPointerException("item " + index + " is null");
    } else if (noNumbers != null && value instanceof Number) {
      throw new IllegalArgumentException("item " + index + ": " + noNumbers);
    } else if (value instanceof BigDecimal number) {
      block.decimal(number);
    } else if (value instanceof Long
        || value instanceof Integer
        || value instanceof Short
        || value instanceof Byte) {
      block.integer(((Number) value).longValue());
    } else if (value instanceof BigInteger) {
      block.ascii(value.toString());
    } else if (value instanceof Double || value instanceof Float) {
      block.ascii(Numbers.text(((Number) value).doubleValue(), index));
    } else if (value instanceof String || value instanceof byte[]) {
      throw new IllegalArgumentException(
          "item " + index + ": a " + name() + " " + noun + " edits " + name()
              + " values or numbers, not " + (value instanceof String ? "String" : "byte[]"));
    } else {
      throw new IllegalArgumentException(
          "item " + index + ": a " + value.getClass().getName() + " is not a value: give a "
              + name() + ", a BigDecimal, a BigInteger, a Long, an Integer or a Double");
    }
  }

  /**
   * The values of a batch on their way to the library: their characters (or
   * bytes) one after another and where each ends, sent in one call when the
   * block is full or the batch ends, and each result then made a T.
   */
  abstract static class Block<T> {
    final Kind<T> kind;
    final long handle;
    final int engine;
    final T[] results;
    final byte[] statuses;
    // Where the block's values end in its text, and its results in theirs.
    final int[] ends;
    final int[] resultEnds;
    // The place of the block's first value in the batch, and its values.
    int first;
    int count;

    Block(Kind<T> kind, long handle, int engine, int width, int total, byte[] statuses) {
      this.kind = kind;
      this.handle = handle;
      this.engine = engine;
      this.statuses = statuses;
      results = kind.newArray(total);
      // Results of UTF-8 take up to 3 bytes a column, and a NUL.
      long resultBytes = 3L * width + 1;
      int perBlock = (int) Math.max(1, Math.min(blockValues, blockResultBytes / resultBytes));
      ends = new int[Math.max(1, Math.min(perBlock, total))];
      resultEnds = new int[ends.length];
    }

    /** Characters (or bytes) written. */
    abstract int length();

    /** Writes the text of a value (bytes go with their lengths, a NUL among them). */
    abstract void write(T value);

    /** Adds a number by its plain text, ASCII. */
    abstract void ascii(String digits);

    /** Adds a BigDecimal by its plain text, as toPlainString gives it. */
    void decimal(BigDecimal value) {
      ascii(value.toPlainString());
    }

    /** Adds a whole number by its digits. */
    void integer(long value) {
      ascii(Long.toString(value));
    }

    /** Adds a stored record's bytes, with its length. */
    void record(byte[] value) {
      throw new IllegalStateException("rvnumedit: a record in a batch of texts");
    }

    /** Edits the block's values in one call into results[first, first + count). */
    abstract void edit();

    /** Forgets the block's text. */
    abstract void clear();

    /** Adds a text value, placed `index` in the batch. */
    final void text(T value, int index) {
      if (value == null) {
        throw new NullPointerException("item " + index + " is null");
      }
      write(value);
      ended();
    }

    /** Notes the end of the value just written: a full block goes to the library. */
    final void ended() {
      ends[count++] = length();
      if (count == ends.length || length() >= blockChars) {
        flush();
      }
    }

    final void flush() {
      if (count > 0) {
        edit();
        first += count;
        count = 0;
        clear();
      }
    }

    final T[] finish() {
      flush();
      return results;
    }
  }

  /** The lines of the library's output, each cut at its tabs into {@code fields} fields. */
  static List<int[]> rows(byte[] text, int fields) {
    List<int[]> rows = new ArrayList<>();
    int at = 0;
    while (at < text.length) {
      // Start and end of each field.
      int[] row = new int[2 * fields];
      for (int field = 0; field < fields; ++field) {
        int end = at;
        byte stop = field + 1 < fields ? (byte) '\t' : (byte) '\n';
        while (end < text.length && text[end] != stop) {
          ++end;
        }
        if (end == text.length) {
          throw new IllegalStateException("rvnumedit: the library's lines are cut short");
        }
        row[2 * field] = at;
        row[2 * field + 1] = end;
        at = end + 1;
      }
      rows.add(row);
    }
    return rows;
  }

  /** Strings: UTF-16, which the library takes and gives as UTF-8. */
  private static final class Utf16 extends Kind<String> {
    @Override
    String name() {
      return "String";
    }

    @Override
    Class<String> type() {
      return String.class;
    }

    @Override
    String[] newArray(int length) {
      return new String[length];
    }

    @Override
    String number(String digits) {
      return digits;
    }

    @Override
    String copy(String text) {
      return text;
    }

    @Override
    String edit(String value, String text, int engine, CobolOptions options, byte[] status) {
      return Native.edit(
          value, text, engine, flags(options), texts(options), choices(options), status);
    }

    @Override
    long create(String text, int engine, CobolOptions options) {
      return Native.create(text, engine, flags(options), texts(options), choices(options));
    }

    @Override
    String record(long handle, byte[] record, byte[] status) {
      return Native.editCompiledRecord(handle, record, status);
    }

    @Override
    String edit(long handle, int engine, String value, byte[] status) {
      return Native.editCompiled(handle, engine, value, status);
    }

    @Override
    boolean isPlainNumber(String value) {
      return Native.isPlainNumber(value);
    }

    @Override
    byte[] report(
        String text, int engine, int what, int flags, Object[] texts, int[] choices,
        long[] limits) {
      return Native.report(text, engine, what, flags, texts, choices, limits);
    }

    @Override
    String slice(byte[] bytes, int from, int to) {
      return new String(bytes, from, to - from, UTF_8);
    }

    @Override
    Block<String> block(long handle, int engine, int width, int count, byte[] statuses) {
      return new Utf16Block(handle, engine, width, count, statuses);
    }

    @Override
    Block<String> records(long handle, int width, int count, byte[] statuses) {
      return new RecordBlock(handle, width, count, statuses);
    }
  }

  /** A block of UTF-16 text, whose numbers are written straight into it. */
  private static final class Utf16Block extends Block<String> {
    private char[] chars = new char[256];
    private int length;

    Utf16Block(long handle, int engine, int width, int total, byte[] statuses) {
      super(STRING, handle, engine, width, total, statuses);
    }

    private void room(int more) {
      if (chars.length - length < more) {
        chars = Arrays.copyOf(chars, Math.max(2 * chars.length, length + more));
      }
    }

    @Override
    int length() {
      return length;
    }

    @Override
    void write(String value) {
      room(value.length());
      value.getChars(0, value.length(), chars, length);
      length += value.length();
    }

    @Override
    void ascii(String digits) {
      write(digits);
      ended();
    }

    @Override
    void decimal(BigDecimal value) {
      room(Numbers.PLAIN_ROOM);
      int end = Numbers.plain(value, chars, length);
      if (end < 0) {
        ascii(value.toPlainString());
        return;
      }
      length = end;
      ended();
    }

    @Override
    void integer(long value) {
      room(Numbers.PLAIN_ROOM);
      length = Numbers.plain(value, chars, length);
      ended();
    }

    @Override
    void edit() {
      byte[] out =
          Native.editMany(handle, engine, chars, ends, count, first, resultEnds, statuses);
      int start = 0;
      for (int i = 0; i < count; ++i) {
        results[first + i] = new String(out, start, resultEnds[i] - start, UTF_8);
        start = resultEnds[i] + 1;
      }
    }

    @Override
    void clear() {
      length = 0;
    }
  }

  /** Byte arrays: code page 932, as the library takes and gives it. */
  private static final class Cp932 extends Kind<byte[]> {
    @Override
    String name() {
      return "byte[]";
    }

    @Override
    Class<byte[]> type() {
      return byte[].class;
    }

    @Override
    byte[][] newArray(int length) {
      return new byte[length][];
    }

    @Override
    byte[] number(String digits) {
      return digits.getBytes(US_ASCII);
    }

    @Override
    byte[] copy(byte[] text) {
      return text.clone();
    }

    @Override
    byte[] edit(byte[] value, byte[] text, int engine, CobolOptions options, byte[] status) {
      return Native.editRaw(
          value, text, engine, flags(options), texts(options), choices(options), status);
    }

    @Override
    long create(byte[] text, int engine, CobolOptions options) {
      return Native.createRaw(text, engine, flags(options), texts(options), choices(options));
    }

    @Override
    byte[] record(long handle, byte[] record, byte[] status) {
      return Native.editCompiledRaw(handle, Native.COBOL, record, status);
    }

    @Override
    byte[] edit(long handle, int engine, byte[] value, byte[] status) {
      return Native.editCompiledRaw(handle, engine, value, status);
    }

    @Override
    boolean isPlainNumber(byte[] value) {
      return Native.isPlainNumberRaw(value);
    }

    @Override
    byte[] report(
        byte[] text, int engine, int what, int flags, Object[] texts, int[] choices,
        long[] limits) {
      return Native.reportRaw(text, engine, what, flags, texts, choices, limits);
    }

    @Override
    byte[] slice(byte[] bytes, int from, int to) {
      return Arrays.copyOfRange(bytes, from, to);
    }

    @Override
    Block<byte[]> block(long handle, int engine, int width, int count, byte[] statuses) {
      return new Cp932Block(handle, engine, width, count, statuses);
    }

    @Override
    Block<byte[]> records(long handle, int width, int count, byte[] statuses) {
      return new Cp932Block(handle, Native.COBOL, width, count, statuses);
    }
  }

  /** A block of code page 932 bytes. */
  private static final class Cp932Block extends Block<byte[]> {
    private byte[] bytes = new byte[256];
    private int length;

    Cp932Block(long handle, int engine, int width, int total, byte[] statuses) {
      super(BYTES, handle, engine, width, total, statuses);
    }

    @Override
    int length() {
      return length;
    }

    @Override
    void write(byte[] value) {
      if (bytes.length - length < value.length) {
        bytes = Arrays.copyOf(bytes, Math.max(2 * bytes.length, length + value.length));
      }
      System.arraycopy(value, 0, bytes, length, value.length);
      length += value.length;
    }

    @Override
    void ascii(String digits) {
      write(digits.getBytes(US_ASCII));
      ended();
    }

    @Override
    void record(byte[] value) {
      write(value);
      ended();
    }

    @Override
    void edit() {
      byte[] out =
          Native.editManyRaw(handle, engine, bytes, ends, count, first, resultEnds, statuses);
      int start = 0;
      for (int i = 0; i < count; ++i) {
        results[first + i] = Arrays.copyOfRange(out, start, resultEnds[i]);
        start = resultEnds[i] + 1;
      }
    }

    @Override
    void clear() {
      length = 0;
    }
  }

  /**
   * A block of stored records, code page 932 bytes each with its length,
   * under a compiled picture of a String, whose results are Strings.
   */
  private static final class RecordBlock extends Block<String> {
    private byte[] bytes = new byte[256];
    private int length;

    RecordBlock(long handle, int width, int total, byte[] statuses) {
      super(STRING, handle, Native.COBOL, width, total, statuses);
    }

    @Override
    int length() {
      return length;
    }

    @Override
    void write(String value) {
      throw new IllegalStateException("rvnumedit: a String in a batch of records");
    }

    @Override
    void ascii(String digits) {
      throw new IllegalStateException("rvnumedit: a number in a batch of records");
    }

    @Override
    void record(byte[] value) {
      if (bytes.length - length < value.length) {
        bytes = Arrays.copyOf(bytes, Math.max(2 * bytes.length, length + value.length));
      }
      System.arraycopy(value, 0, bytes, length, value.length);
      length += value.length;
      ended();
    }

    @Override
    void edit() {
      byte[] out = Native.editManyRecords(handle, bytes, ends, count, first, resultEnds, statuses);
      int start = 0;
      for (int i = 0; i < count; ++i) {
        results[first + i] = new String(out, start, resultEnds[i] - start, UTF_8);
        start = resultEnds[i] + 1;
      }
    }

    @Override
    void clear() {
      length = 0;
    }
  }
}
