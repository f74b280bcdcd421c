// SPDX-License-Identifier: MIT
package rvnumedit;

import java.util.Objects;

/**
 * A COBOL numeric-edited PICTURE compiled once with its options, to edit
 * many String values with the results {@link RvNumEdit#cobolEdit(String,
 * String, CobolOptions)} gives: each edit is a MOVE of the number into an
 * item of that picture, by COBOL's own rules. A value must be a plain number
 * ({@link RvNumEdit#isPlainNumber(String)}); anything else throws {@link
 * RvNumEditException} with {@link ErrorCode#NOT_A_NUMBER}.
 *
 * <pre>{@code
 * try (CobolPicture cheque = new CobolPicture("***,**9.99")) {
 *   cheque.edit("1234.5");                                   // "**1,234.50"
 * }
 * }</pre>
 *
 * @see Compiled
 */
public final class CobolPicture extends Compiled<String> {
  private final CobolOptions options;

  /**
   * Compiles a picture with no option.
   *
   * @param picture the picture
   * @throws RvNumEditException for a picture COBOL's rules refuse ({@link
   *     ErrorCode#BAD_PICTURE}, the message naming the column), a character with no code page 932
   *     form, or a String that is not valid text
   * @throws NullPointerException for a null picture
   */
  public CobolPicture(String picture) {
    this(picture, CobolOptions.DEFAULT);
  }

  /**
   * Compiles a picture with options.
   *
   * @param picture the picture
   * @param options the program's and the item's clauses
   * @throws RvNumEditException as {@link #CobolPicture(String)} does
   * @throws NullPointerException for a null picture or options
   */
  public CobolPicture(String picture, CobolOptions options) {
    super(Kind.STRING, Native.COBOL, "picture", picture, Objects.requireNonNull(options, "options"));
    this.options = options;
  }

  /**
   * The edit of a stored record, under options of a sending item whose
   * values are the bytes it stores ({@link CobolOptions.Stored#RAW}).
   *
   * @param record the bytes the item stores, exactly as many as it has, a NUL among them
   * @return its result
   * @throws RvNumEditException for bytes that hold no value of the item ({@link
   *     ErrorCode#NOT_A_NUMBER}, the message naming the byte: {@code "STORED: byte 4: ..."}),
   *     or the wrong number of them
   * @throws IllegalArgumentException under options whose values are not stored records
   * @throws NullPointerException for a null record
   */
  public String edit(byte[] record) {
    return editRecord(record, null);
  }

  /**
   * The edit of a stored record, and its status.
   *
   * @param record the bytes the item stores
   * @return its result and status
   * @throws RvNumEditException as {@link #edit(byte[])} does
   * @throws IllegalArgumentException under options whose values are not stored records
   * @throws NullPointerException for a null record
   */
  public Edited<String> editWithStatus(byte[] record) {
    byte[] status = new byte[1];
    String result = editRecord(record, status);
    return new Edited<>(result, EditStatus.of(status[0]));
  }

  /**
   * The edits of stored records, in order, each as {@link #edit(byte[])} makes it.
   *
   * @param records the records' bytes
   * @return their results, in order
   * @throws RvNumEditException for a record {@link #edit(byte[])} refuses; {@link
   *     RvNumEditException#index()} is its place
   * @throws IllegalArgumentException under options whose values are not stored records
   * @throws NullPointerException for a null array or a null record in it
   */
  public String[] editMany(byte[][] records) {
    Objects.requireNonNull(records, "records");
    requireRecords();
    return editRecords(records, null);
  }

  /**
   * The picture as it was given.
   *
   * @return the picture
   */
  public String picture() {
    return text();
  }

  /**
   * The options it was compiled with.
   *
   * @return the options
   */
  public CobolOptions options() {
    return options;
  }

  /**
   * The picture and its options, for a reader.
   *
   * @return such as {@code "CobolPicture[ZZ9, CobolOptions[...]]"}
   */
  @Override
  public String toString() {
    return "CobolPicture[" + text() + ", " + Objects.toString(options) + "]";
  }
}
