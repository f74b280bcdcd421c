// SPDX-License-Identifier: MIT
package rvnumedit;

import java.lang.ref.Cleaner;
import java.math.BigDecimal;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import java.util.Objects;
import java.util.concurrent.atomic.AtomicLong;

/**
 * A pattern or picture compiled once, to edit many values with the results
 * of the one-shot edits of {@link RvNumEdit}: {@link NumEditPattern} and
 * {@link CobolPicture} for Strings, {@link RawNumEditPattern} and {@link
 * RawCobolPicture} for code page 932 bytes.
 *
 * <p>A value is a text of the compiled text's type, or a number: a {@link
 * BigDecimal} as its exact plain text ({@link BigDecimal#toPlainString()}),
 * a {@code long} or an {@code int} as its digits, a {@code double} as the
 * shortest digits that read back as it, in fixed notation ({@code 1e-5} is
 * {@code 0.00001}; NaN and the infinities throw {@link RvNumEditException}
 * with {@link ErrorCode#NOT_A_NUMBER}). A text value goes to the library
 * whole, a NUL in it included, as a single edit gives it, in a batch too.
 *
 * <p>Under a picture whose {@link CobolOptions} name a sending item whose
 * values are stored ({@link CobolOptions.Stored#RAW}), each value is the
 * record's bytes, a {@code byte[]} whatever the picture's type, a NUL among
 * them ({@link CobolPicture#edit(byte[])}); under {@link
 * CobolOptions.Stored#HEX} a text of the picture's type. A number there, or
 * a value of another type, is an {@link IllegalArgumentException}.
 *
 * <p>An object is immutable and may be shared by any number of threads,
 * which edit through it at once. Its compiled form lives in native memory:
 * {@link #close()} frees it (once the edits in progress in other threads are
 * done; an edit after it throws {@link IllegalStateException}), and so does
 * a {@link java.lang.ref.Cleaner} when the object becomes unreachable
 * without being closed.
 *
 * @param <T> the type of the texts: String, or byte[] of code page 932
 */
public abstract sealed class Compiled<T> implements AutoCloseable
    permits NumEditPattern, RawNumEditPattern, CobolPicture, RawCobolPicture {
  private static final Cleaner CLEANER = Cleaner.create();

  private final Kind<T> kind;
  private final int engine;
  private final String noun;
  private final T text;
  private final long handle;
  private final int width;
  // Whether the values are stored records, byte[] whatever the type of the
  // text; whether they are of another type than it (under a String
  // picture: a byte[] picture's batch takes them as its values); and why a
  // number is no value, or null when it is one.
  private final boolean records;
  private final boolean foreignRecords;
  private final String noNumbers;
  // The edits in progress: the last to end after close() frees the form.
  private final InUse inUse;

  // Compiled forms not yet freed, of every object: for the tests.
  static final AtomicLong LIVE = new AtomicLong();

  /** Frees a compiled handle: the Cleaner's action, which holds no reference to its object. */
  private record Free(long handle, int engine) implements Runnable {
    @Override
    public void run() {
      Native.free(handle, engine);
      LIVE.decrementAndGet();
    }
  }

  /** Compiles a pattern ({@code options} null) or a picture with its options. */
  Compiled(Kind<T> kind, int engine, String noun, T text, CobolOptions options) {
    this.kind = kind;
    this.engine = engine;
    this.noun = noun;
    this.text = kind.copy(Objects.requireNonNull(text, noun));
    records = options != null && options.records();
    foreignRecords = records && kind != Kind.BYTES;
    noNumbers =
        options == null || options.numbers()
            ? null
            : "a number is no value under stored " + options.stored().word() + ": give "
                + (records ? "the record's bytes, a byte[]" : "its text, a " + kind.name());
    handle = kind.create(this.text, engine, options);
    LIVE.incrementAndGet();
    inUse = new InUse(CLEANER.register(this, new Free(handle, engine))::clean);
    width = Native.width(handle, engine);
  }

  /** The compiled text as it was given. */
  final T text() {
    return kind.copy(text);
  }

  /** A number's digits as a value: refused where values are stored bytes or their text. */
  private T number(String digits) {
    if (noNumbers != null) {
      throw new IllegalArgumentException(noNumbers);
    }
    return kind.number(digits);
  }

  private void numbers() {
    if (noNumbers != null) {
      throw new IllegalArgumentException(noNumbers);
    }
  }

  /** Refuses a byte[] record under options whose values are not records. */
  final void requireRecords() {
    if (!records) {
      throw new IllegalArgumentException(
          "a byte[] value of a " + kind.name() + " picture is a stored record: its options must"
              + " have a sending item and stored raw");
    }
  }

  /** Enters an edit of the compiled form; its token, to leave it with. */
  private int enter() {
    int token = inUse.enter();
    if (token == InUse.CLOSED_TOKEN) {
      throw new IllegalStateException(getClass().getSimpleName() + ": used after close()");
    }
    return token;
  }

  /**
   * Frees the compiled form, once the edits in progress are done; any edit
   * after it throws {@link IllegalStateException}. A second call does
   * nothing.
   */
  @Override
  public final void close() {
    inUse.close();
  }

  /**
   * The width of every result: its columns, in code page 932 bytes.
   *
   * @return the width
   */
  public final int width() {
    return width;
  }

  private T editText(T value, byte[] status) {
    if (records && !(value instanceof byte[])) {
      throw new IllegalArgumentException(
          "a " + kind.name() + " is no value under stored raw: give the record's bytes, a byte[]");
    }
    int token = enter();
    try {
      return kind.edit(handle, engine, value, status);
    } finally {
      inUse.leave(token);
    }
  }

  /** The edit of a stored record's bytes; the options must say so. */
  final T editRecord(byte[] record, byte[] status) {
    Objects.requireNonNull(record, "record");
    requireRecords();
    int token = enter();
    try {
      return kind.record(handle, record, status);
    } finally {
      inUse.leave(token);
    }
  }

  /**
   * The edits of stored records, in order, in one call into the library (one
   * for each block of them); each status at statuses[i] when not null. A
   * value that is not a byte[] is refused by its place.
   */
  final T[] editRecords(Object[] given, byte[] statuses) {
    int token = enter();
    try {
      Kind.Block<T> block = kind.records(handle, width, given.length, statuses);
      for (int i = 0; i < given.length; ++i) {
        if (given[i] == null) {
          throw new NullPointerException("item " + i + " is null");
        }
        if (!(given[i] instanceof byte[] record)) {
          throw new IllegalArgumentException(
              "item " + i + ": a " + given[i].getClass().getName() + " is no value under stored"
                  + " raw: give the record's bytes, a byte[]");
        }
        block.record(record);
      }
      return block.finish();
    } finally {
      inUse.leave(token);
    }
  }

  private Edited<T> editedText(T value) {
    byte[] status = new byte[1];
    T result = editText(value, status);
    return new Edited<>(result, EditStatus.of(status[0]));
  }

  /**
   * The edit of one value.
   *
   * @param value a text of the compiled text's type
   * @return its result
   * @throws RvNumEditException for a character with no code page 932 form, or a String that is
   *     not valid text; under a COBOL picture, for a value that is not a number
   * @throws NullPointerException for a null value
   */
  public final T edit(T value) {
    return editText(Objects.requireNonNull(value, "value"), null);
  }

  /**
   * The edit of a number, as its exact plain text.
   *
   * @param value a number
   * @return its result
   * @throws NullPointerException for a null value
   */
  public final T edit(BigDecimal value) {
    return editText(number(Objects.requireNonNull(value, "value").toPlainString()), null);
  }

  /**
   * The edit of a whole number (an {@code int} too), as its digits.
   *
   * @param value a number
   * @return its result
   */
  public final T edit(long value) {
    return editText(number(Long.toString(value)), null);
  }

  /**
   * The edit of a double (a {@code float} too, as the double it widens to),
   * as the shortest digits that read back as it, in fixed notation.
   *
   * @param value a finite number
   * @return its result
   * @throws RvNumEditException for NaN or an infinity, with {@link ErrorCode#NOT_A_NUMBER}
   */
  public final T edit(double value) {
    return editText(number(Numbers.text(value, -1)), null);
  }

  /**
   * The edit of one value, and its status.
   *
   * @param value a text of the compiled text's type
   * @return its result and status
   * @throws RvNumEditException as {@link #edit(Object)} does
   * @throws NullPointerException for a null value
   */
  public final Edited<T> editWithStatus(T value) {
    return editedText(Objects.requireNonNull(value, "value"));
  }

  /**
   * The edit of a number, as its exact plain text, and its status.
   *
   * @param value a number
   * @return its result and status
   * @throws NullPointerException for a null value
   */
  public final Edited<T> editWithStatus(BigDecimal value) {
    return editedText(number(Objects.requireNonNull(value, "value").toPlainString()));
  }

  /**
   * The edit of a whole number, and its status.
   *
   * @param value a number
   * @return its result and status
   */
  public final Edited<T> editWithStatus(long value) {
    return editedText(number(Long.toString(value)));
  }

  /**
   * The edit of a double, as {@link #edit(double)} reads it, and its status.
   *
   * @param value a finite number
   * @return its result and status
   * @throws RvNumEditException for NaN or an infinity
   */
  public final Edited<T> editWithStatus(double value) {
    return editedText(number(Numbers.text(value, -1)));
  }

  private T[] editValues(int count, Kind.Adder<T> values, byte[] statuses) {
    int token = enter();
    try {
      return kind.editMany(handle, engine, width, count, values, statuses);
    } finally {
      inUse.leave(token);
    }
  }

  /**
   * The edits of many values, in order, in one call into the library (one
   * call for each block of 1,048,576 values or 16 Mi characters, for more;
   * a byte[] value goes whole, a NUL in it included).
   *
   * @param values texts of the compiled text's type
   * @return their results, in order
   * @throws RvNumEditException for a value that {@link #edit(Object)} refuses; {@link
   *     RvNumEditException#index()} is its place
   * @throws NullPointerException for a null array or a null value in it
   */
  public final T[] editMany(T[] values) {
    Objects.requireNonNull(values, "values");
    if (foreignRecords) {
      return editRecords(values, null);
    }
    return editValues(values.length, (block, i) -> block.text(values[i], i), null);
  }

  /**
   * The edits of many numbers, each as its exact plain text.
   *
   * @param values numbers
   * @return their results, in order
   * @throws NullPointerException for a null array or a null value in it
   */
  public final T[] editMany(BigDecimal[] values) {
    Objects.requireNonNull(values, "values");
    numbers();
    return editValues(values.length, (block, i) -> {
      if (values[i] == null) {
        throw new NullPointerException("item " + i + " is null");
      }
      block.decimal(values[i]);
    }, null);
  }

  /**
   * The edits of many whole numbers.
   *
   * @param values numbers
   * @return their results, in order
   */
  public final T[] editMany(long[] values) {
    numbers();
    return editValues(values.length, (block, i) -> block.integer(values[i]), null);
  }

  /**
   * The edits of many whole numbers.
   *
   * @param values numbers
   * @return their results, in order
   */
  public final T[] editMany(int[] values) {
    numbers();
    return editValues(values.length, (block, i) -> block.integer(values[i]), null);
  }

  /**
   * The edits of many doubles, each as {@link #edit(double)} reads it.
   *
   * @param values finite numbers
   * @return their results, in order
   * @throws RvNumEditException for NaN or an infinity; {@link RvNumEditException#index()} is
   *     its place
   */
  public final T[] editMany(double[] values) {
    numbers();
    for (int i = 0; i < values.length; ++i) {
      Numbers.finite(values[i], i);
    }
    String[] digits = Native.doubleTexts(values);
    return editValues(digits.length, (block, i) -> block.ascii(digits[i]), null);
  }

  /**
   * The edits of the values of a list, in order, as {@link #editMany(Object[])} makes them.
   * Each value is a text of the compiled text's type, a {@link BigDecimal}, a {@link
   * java.math.BigInteger}, a {@link Long}, {@link Integer}, {@link Short} or {@link Byte}, or
   * a {@link Double} or {@link Float}.
   *
   * @param values the values
   * @return their results, in order, in a list of the caller's to change
   * @throws RvNumEditException for a value the library refuses
   * @throws IllegalArgumentException for a value of another type, naming its place
   * @throws NullPointerException for a null list or a null value in it
   */
  public final List<T> editMany(List<?> values) {
    Object[] given = values.toArray();
    if (foreignRecords) {
      return new ArrayList<>(Arrays.asList(editRecords(given, null)));
    }
    return new ArrayList<>(
        Arrays.asList(
            editValues(
                given.length, (block, i) -> kind.add(block, given[i], noun, i, noNumbers), null)));
  }

  /**
   * The edits of the values of a list, as {@link #editMany(List)} makes them, each with its
   * status.
   *
   * @param values the values
   * @return their results and statuses, in order, in a list of the caller's to change
   * @throws RvNumEditException for a value the library refuses
   * @throws IllegalArgumentException for a value of another type, naming its place
   * @throws NullPointerException for a null list or a null value in it
   */
  public final List<Edited<T>> editManyWithStatus(List<?> values) {
    Object[] given = values.toArray();
    byte[] statuses = new byte[given.length];
    T[] results =
        foreignRecords
            ? editRecords(given, statuses)
            : editValues(
                given.length, (block, i) -> kind.add(block, given[i], noun, i, noNumbers), statuses);
    List<Edited<T>> edited = new ArrayList<>(results.length);
    for (int i = 0; i < results.length; ++i) {
      edited.add(new Edited<>(results[i], EditStatus.of(statuses[i])));
    }
    return edited;
  }
}
