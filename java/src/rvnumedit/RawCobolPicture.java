// SPDX-License-Identifier: MIT
package rvnumedit;

import static java.nio.charset.StandardCharsets.ISO_8859_1;

import java.util.Objects;

/**
 * A COBOL picture of code page 932 bytes compiled once with its options,
 * to edit many values of code page 932 bytes with the results {@link
 * RvNumEdit#cobolEdit(byte[], byte[], CobolOptions)} gives. The byte 0x5C
 * is the currency sign, as {@code '$'} is.
 *
 * @see CobolPicture
 * @see Compiled
 */
public final class RawCobolPicture extends Compiled<byte[]> {
  private final CobolOptions options;

  /**
   * Compiles a picture with no option.
   *
   * @param picture the picture's bytes, copied
   * @throws RvNumEditException for a picture COBOL's rules refuse ({@link
   *     ErrorCode#BAD_PICTURE}, the message naming the byte column)
   * @throws NullPointerException for a null picture
   */
  public RawCobolPicture(byte[] picture) {
    this(picture, CobolOptions.DEFAULT);
  }

  /**
   * Compiles a picture with options.
   *
   * @param picture the picture's bytes, copied
   * @param options the program's and the item's clauses
   * @throws RvNumEditException as {@link #RawCobolPicture(byte[])} does
   * @throws NullPointerException for a null picture or options
   */
  public RawCobolPicture(byte[] picture, CobolOptions options) {
    super(Kind.BYTES, Native.COBOL, "picture", picture, Objects.requireNonNull(options, "options"));
    this.options = options;
  }

  /**
   * The picture as it was given.
   *
   * @return a copy of its bytes
   */
  public byte[] picture() {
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
   * The picture, each byte as the character of its value, and its options, for a reader.
   *
   * @return such as {@code "RawCobolPicture[ZZ9, CobolOptions[...]]"}
   */
  @Override
  public String toString() {
    return "RawCobolPicture[" + new String(text(), ISO_8859_1) + ", " + options + "]";
  }
}
