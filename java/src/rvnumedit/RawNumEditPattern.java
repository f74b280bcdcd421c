// SPDX-License-Identifier: MIT
package rvnumedit;

import static java.nio.charset.StandardCharsets.ISO_8859_1;

/**
 * A pattern of the routine, of code page 932 bytes, analysed once, to edit
 * many values of code page 932 bytes, untouched, with the results {@link
 * RvNumEdit#numEditStr(byte[], byte[])} gives; numbers give ASCII results'
 * bytes too. The byte 0x5C is the currency sign.
 *
 * @see Compiled
 */
public final class RawNumEditPattern extends Compiled<byte[]> {
  /**
   * Analyses a pattern. Any bytes are a pattern; a NUL ends it.
   *
   * @param pattern the pattern's bytes, copied
   * @throws NullPointerException for a null pattern
   */
  public RawNumEditPattern(byte[] pattern) {
    super(Kind.BYTES, Native.ROUTINE, "pattern", pattern, null);
  }

  /**
   * The pattern as it was given.
   *
   * @return a copy of its bytes
   */
  public byte[] pattern() {
    return text();
  }

  /**
   * The pattern, for a reader, each byte as the character of its value.
   *
   * @return such as {@code "RawNumEditPattern[ZZ9]"}
   */
  @Override
  public String toString() {
    return "RawNumEditPattern[" + new String(text(), ISO_8859_1) + "]";
  }
}
