// SPDX-License-Identifier: MIT
package rvnumedit;

/**
 * A pattern of the routine analysed once, to edit many String values with
 * the results {@link RvNumEdit#numEditStr(String, String)} gives. Texts are
 * converted as the library's UTF-8 entry converts them: {@code '\'} and
 * {@code '¥'} both mean the currency byte 0x5C, a result's 0x5C comes back
 * as {@code '¥'}, and each byte of a double-byte character that the edit
 * split as one U+FFFD.
 *
 * <pre>{@code
 * try (NumEditPattern amount = new NumEditPattern("---,--9.99")) {
 *   amount.edit("-1234.5");                               // " -1,234.50"
 *   amount.editMany(new String[] {"1", "12.345", "1234"}); // one call for all
 * }
 * }</pre>
 *
 * @see Compiled
 */
public final class NumEditPattern extends Compiled<String> {
  /**
   * Analyses a pattern.
   *
   * @param pattern the pattern
   * @throws RvNumEditException for a character with no code page 932 form, or a String that is
   *     not valid text (a lone surrogate)
   * @throws NullPointerException for a null pattern
   */
  public NumEditPattern(String pattern) {
    super(Kind.STRING, Native.ROUTINE, "pattern", pattern, null);
  }

  /**
   * The pattern as it was given.
   *
   * @return the pattern
   */
  public String pattern() {
    return text();
  }

  /**
   * The pattern, for a reader.
   *
   * @return such as {@code "NumEditPattern[---,--9.99]"}
   */
  @Override
  public String toString() {
    return "NumEditPattern[" + text() + "]";
  }
}
