// SPDX-License-Identifier: MIT
package rvnumedit;

import static java.nio.charset.StandardCharsets.UTF_8;

/**
 * The JNI library librvnumedit_jni.so: the C interface (rvnumedit.h) with
 * Java's types. It converts and nothing more; every choice of the binding is
 * made in the Java classes. Texts given as String reach the library as
 * UTF-8 (its _utf8 entries), byte arrays as code page 932, untouched.
 */
final class Native {
  /** The engines of a compiled handle and of a one-shot edit. */
  static final int ROUTINE = 0;

  static final int COBOL = 1;

  /** What {@link #report} writes: the library's lint or probe of a pattern or picture. */
  static final int LINT = 0;

  static final int PROBE = 1;

  /** The text of a lone surrogate's message ({@link #loneSurrogate}). */
  static final int VALUE = 0;

  static final int PATTERN = 1;

  static final int PICTURE = 2;

  /** A lone surrogate's text {@code OPTION + i}: COBOL's option {@code CobolOptions.TEXT_FIELDS[i]}. */
  static final int OPTION = 3;

  /** The library's name for System.loadLibrary. */
  static final String LIBRARY = "rvnumedit_jni";

  static {
    try {
      System.loadLibrary(LIBRARY);
    } catch (UnsatisfiedLinkError e) {
      UnsatisfiedLinkError error =
          new UnsatisfiedLinkError(
              "rvnumedit: cannot load lib"
                  + LIBRARY
                  + ".so ("
                  + e.getMessage()
                  + "); install the package librvnumedit-java, or set java.library.path to"
                  + " the folder that holds it");
      error.initCause(e);
      throw error;
    }
    String loaded = version();
    if (!loaded.equals(Built.VERSION)) {
      throw new UnsatisfiedLinkError(
          "rvnumedit: lib" + LIBRARY + ".so is version " + loaded + ", the jar " + Built.VERSION);
    }
  }

  private Native() {}

  // One-shot edits: the routine's (flags 0, texts and choices null) or
  // COBOL's, with the fields of rvnumedit_cobol_options: the flags, the
  // texts (CobolOptions.texts: null, String or byte[] each) and the choices
  // (CobolOptions.choices), in the table's order, or null for none.
  static native String edit(
      String value, String text, int engine, int flags, Object[] texts, int[] choices,
      byte[] status);

  static native byte[] editRaw(
      byte[] value, byte[] text, int engine, int flags, Object[] texts, int[] choices,
      byte[] status);

  // Compiled patterns and pictures: a handle, freed once.
  static native long create(String text, int engine, int flags, Object[] texts, int[] choices);

  static native long createRaw(
      byte[] text, int engine, int flags, Object[] texts, int[] choices);

  static native void free(long handle, int engine);

  static native int width(long handle, int engine);

  static native String editCompiled(long handle, int engine, String value, byte[] status);

  static native byte[] editCompiledRaw(long handle, int engine, byte[] value, byte[] status);

  /** The edit of a stored record, its bytes, under a compiled picture of a String. */
  static native String editCompiledRecord(long handle, byte[] record, byte[] status);

  /**
   * Edits {@code count} values in one call of the library's edit_many: value
   * i is chars (or bytes) {@code ends[i - 1]} (0 for the first) to {@code
   * ends[i]}. Returns their results one after another, each ended by a NUL,
   * result i's NUL at {@code resultEnds[i]}; writes each status at {@code
   * statuses[base + i]} when statuses is not null. An error names value
   * {@code base + i}.
   */
  static native byte[] editMany(
      long handle,
      int engine,
      char[] chars,
      int[] ends,
      int count,
      int base,
      int[] resultEnds,
      byte[] statuses);

  static native byte[] editManyRaw(
      long handle,
      int engine,
      byte[] bytes,
      int[] ends,
      int count,
      int base,
      int[] resultEnds,
      byte[] statuses);

  /**
   * {@link #editManyRaw} of stored records under a compiled picture of a
   * String: their results are UTF-8.
   */
  static native byte[] editManyRecords(
      long handle, byte[] bytes, int[] ends, int count, int base, int[] resultEnds,
      byte[] statuses);

  static native boolean isPlainNumber(String value);

  static native boolean isPlainNumberRaw(byte[] value);

  /**
   * The library's lint or probe ({@code what}) of a pattern (engine
   * ROUTINE) or picture (COBOL), as the library writes it: UTF-8 for a
   * String, code page 932 for bytes. A probe fills {@code limits} with the
   * fields of rvnumedit_limits (9) or rvnumedit_cobol_limits (4), in order.
   * A picture's options are those of the one-shot edits above.
   */
  static native byte[] report(
      String text, int engine, int what, int flags, Object[] texts, int[] choices, long[] limits);

  static native byte[] reportRaw(
      byte[] text, int engine, int what, int flags, Object[] texts, int[] choices, long[] limits);

  /** The shortest digits that read back as {@code value}, in fixed notation. */
  static native String doubleText(double value);

  /** {@link #doubleText} of each value. */
  static native String[] doubleTexts(double[] values);

  static native String version();

  static native String factsJson();

  /**
   * The exception for the library's error: called by the JNI code, which
   * throws what it returns. {@code index} is the value's place in a batch,
   * or -1.
   */
  static Throwable failure(int code, byte[] message, int index) {
    ErrorCode error = ErrorCode.of(code);
    String text = (index >= 0 ? "item " + index + ": " : "") + new String(message, UTF_8);
    return switch (error) {
      case OUT_OF_MEMORY -> new OutOfMemoryError(text);
        // The binding's own use of the library: never the caller's doing.
      case BUFFER_TOO_SMALL, NULL_ARGUMENT, INTERNAL_ERROR, UNKNOWN_FLAG, BAD_BATCH ->
          new IllegalStateException("rvnumedit: " + error + ": " + text);
      default -> new RvNumEditException(error, text, index);
    };
  }

  /**
   * The exception for a String holding a lone surrogate, which has no
   * UTF-8 form: {@code code} at the 1-based character {@code at} of the
   * text {@code name} (VALUE, PATTERN, PICTURE, or OPTION and the option's
   * place); called by the JNI code.
   */
  static Throwable loneSurrogate(int name, int code, int at, int index) {
    String text =
        name >= OPTION
            ? CobolOptions.TEXT_FIELDS[name - OPTION]
            : name == VALUE ? "VALUE" : name == PATTERN ? "PATTERN" : "PICTURE";
    return new RvNumEditException(
        ErrorCode.INVALID_UTF8,
        (index >= 0 ? "item " + index + ": " : "")
            + String.format(
                "%s: U+%04X at character %d is a lone surrogate, not a character", text, code, at),
        index);
  }
}
