// SPDX-License-Identifier: MIT
// librvnumedit_jni.so: the C interface (rvnumedit.h) for the Java binding,
// the native methods of java/src/rvnumedit/Native.java. Conversions only:
// Java's strings, byte arrays and doubles to the library's texts, and its
// results, status flags and errors back; every choice of the binding is
// made in Java. No C++ exception leaves a JNI function: a failed allocation
// is Java's OutOfMemoryError.
#include <jni.h>

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstddef>
#include <cstring>
#include <iterator>
#include <memory>
#include <new>
#include <string_view>
#include <vector>

#include "Facts.h"
#include "rvnumedit.h"
#include "rvnumedit_Native.h"

namespace {

constexpr jint kCobol = rvnumedit_Native_COBOL;
constexpr jint kLint = rvnumedit_Native_LINT;
constexpr jint kValue = rvnumedit_Native_VALUE;
constexpr jint kPattern = rvnumedit_Native_PATTERN;
constexpr jint kPicture = rvnumedit_Native_PICTURE;
constexpr jint kOption = rvnumedit_Native_OPTION;

// COBOL's options come from Java as arrays in the facts table's order (the
// text options, then the sending item; the choice options): the fields of
// rvnumedit_cobol_options that they are filled into below.
constexpr bool Named(const char* name, std::string_view field) { return field == name; }
static_assert(std::size(RvNumEditFacts::kCobolOptions) == 2 &&
                  Named(RvNumEditFacts::kCobolOptions[0].c, "currency_sign") &&
                  Named(RvNumEditFacts::kCobolOptions[1].c, "picture_symbol") &&
                  Named(RvNumEditFacts::kCobolSending.c, "sending"),
              "the texts of COBOL's options, in the table's order");
static_assert(std::size(RvNumEditFacts::kCobolChoices) == 3 &&
                  Named(RvNumEditFacts::kCobolChoices[0].c, "value_form") &&
                  Named(RvNumEditFacts::kCobolChoices[1].c, "charset") &&
                  Named(RvNumEditFacts::kCobolChoices[2].c, "dialect"),
              "the choices of COBOL's options, in the table's order");
constexpr std::size_t kTexts = std::size(RvNumEditFacts::kCobolOptions) + 1;
constexpr std::size_t kChoices = std::size(RvNumEditFacts::kCobolChoices);

// Classes and methods found once, when the library is loaded.
jclass nativeClass;
jclass stringClass;
jclass outOfMemoryClass;
jclass nullPointerClass;
jclass illegalStateClass;
jmethodID failureMethod;
jmethodID loneSurrogateMethod;

/// Room for `N` elements on the stack, or more on the heap, uninitialised.
template <class T, std::size_t N>
class Scratch {
 public:
  T* Get(std::size_t n) {
    if (n <= N) return small_;
    large_.reset(new T[n]);
    return large_.get();
  }

 private:
  T small_[N];
  std::unique_ptr<T[]> large_;
};

/// A lone surrogate of a Java string: its code and its 1-based character.
struct Lone {
  jint code = 0;
  jint at = 0;
};

/// Writes the three bytes of UTF-8 of `c` (U+0800 up) at `out`.
char* Put3(unsigned c, char* out) {
  *out++ = static_cast<char>(0xE0 | (c >> 12));
  *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
  *out++ = static_cast<char>(0x80 | (c & 0x3F));
  return out;
}

/// Values go to the library whole (ToUtf8's `whole`), a NUL in them included.
constexpr bool kWhole = true;

/// Writes the UTF-8 of chars[0, n) at `out`, which has room for 3 n bytes.
/// A text (a pattern, a picture, an option's text) goes up to its first
/// U+0000: a NUL ends a UTF-8 text before the library converts it, so what
/// follows is never read and need not be text. A value goes `whole`, as the
/// library's entries that take its length read it: a NUL in it is its own,
/// and a lone surrogate after it goes as the three bytes it would be, as
/// any character there goes, unread. Returns where it ends, or nullptr at a
/// lone surrogate that would be read, which has no UTF-8 form, told in
/// `lone`.
char* ToUtf8(const jchar* chars, std::size_t n, char* out, bool whole, Lone& lone) {
  // ASCII but NUL, the common case: a byte a character.
  std::size_t i = 0;
  while (i < n && chars[i] - 1u < 0x7Fu) {
    out[i] = static_cast<char>(chars[i]);
    ++i;
  }
  out += i;
  auto character = static_cast<jint>(i);
  bool unread = false;  // past a NUL, which the library reads no further than
  for (; i < n; ++i) {
    const unsigned c = chars[i];
    ++character;
    if (c < 0x80) {
      if (c == 0) {
        if (!whole) break;
        unread = true;
      }
      *out++ = static_cast<char>(c);
    } else if (c < 0x800) {
      *out++ = static_cast<char>(0xC0 | (c >> 6));
      *out++ = static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0xD800 || c > 0xDFFF) {
      out = Put3(c, out);
    } else if (c <= 0xDBFF && i + 1 < n && chars[i + 1] >= 0xDC00 && chars[i + 1] <= 0xDFFF) {
      const unsigned code = 0x10000 + ((c - 0xD800) << 10) + (chars[++i] - 0xDC00u);
      *out++ = static_cast<char>(0xF0 | (code >> 18));
      *out++ = static_cast<char>(0x80 | ((code >> 12) & 0x3F));
      *out++ = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      *out++ = static_cast<char>(0x80 | (code & 0x3F));
    } else if (unread) {
      out = Put3(c, out);
    } else {
      lone = {static_cast<jint>(c), character};
      return nullptr;
    }
  }
  return out;
}

/// A Java string as UTF-8, in a buffer of its own (on the stack when short).
class Utf8 {
 public:
  /// Reads `text`, up to its first U+0000, or `whole` (a value). False at a
  /// lone surrogate (told in `lone`) or with a Java exception pending.
  bool Read(JNIEnv* env, jstring text, Lone& lone, bool whole = false) {
    const jsize n = env->GetStringLength(text);
    jchar* chars = chars_.Get(static_cast<std::size_t>(n));
    env->GetStringRegion(text, 0, n, chars);
    if (env->ExceptionCheck()) return false;
    char* out = bytes_.Get(3 * static_cast<std::size_t>(n));
    const char* end = ToUtf8(chars, static_cast<std::size_t>(n), out, whole, lone);
    if (end == nullptr) return false;
    data = out;
    size = static_cast<std::size_t>(end - out);
    return true;
  }

  const char* data = nullptr;
  std::size_t size = 0;

 private:
  Scratch<jchar, 128> chars_;
  Scratch<char, 384> bytes_;
};

/// A Java byte array's bytes, copied (on the stack when short).
class Bytes {
 public:
  bool Read(JNIEnv* env, jbyteArray bytes) {
    const jsize n = env->GetArrayLength(bytes);
    char* copy = bytes_.Get(static_cast<std::size_t>(n));
    env->GetByteArrayRegion(bytes, 0, n, reinterpret_cast<jbyte*>(copy));
    if (env->ExceptionCheck()) return false;
    data = copy;
    size = static_cast<std::size_t>(n);
    return true;
  }

  const char* data = nullptr;
  std::size_t size = 0;

 private:
  Scratch<char, 256> bytes_;
};

/// Throws `type` with `message`; whatever is pending first stays.
void ThrowNew(JNIEnv* env, jclass type, const char* message) {
  if (!env->ExceptionCheck()) env->ThrowNew(type, message);
}

/// Throws what Native.failure makes of the library's error (`index`: the
/// value's place in a batch, or -1).
void Fail(JNIEnv* env, const rvnumedit_error& error, jint index) {
  if (env->ExceptionCheck()) return;
  const jsize length = static_cast<jsize>(strnlen(error.message, sizeof error.message));
  const jbyteArray message = env->NewByteArray(length);
  if (message == nullptr) return;
  env->SetByteArrayRegion(message, 0, length, reinterpret_cast<const jbyte*>(error.message));
  const jobject thrown =
      env->CallStaticObjectMethod(nativeClass, failureMethod, error.code, message, index);
  if (thrown != nullptr && !env->ExceptionCheck()) env->Throw(static_cast<jthrowable>(thrown));
}

/// Throws for a lone surrogate in the text `name`, unless an exception is
/// pending already (which is why the text could not be read).
void FailLone(JNIEnv* env, jint name, const Lone& lone, jint index) {
  if (env->ExceptionCheck()) return;
  const jobject thrown = env->CallStaticObjectMethod(nativeClass, loneSurrogateMethod, name,
                                                     lone.code, lone.at, index);
  if (thrown != nullptr && !env->ExceptionCheck()) env->Throw(static_cast<jthrowable>(thrown));
}

/// A text of COBOL's options from Java: null (none), a String (as UTF-8, up
/// to its first U+0000) or a byte[] (its bytes).
class OptionText {
 public:
  /// False with an exception pending; a lone surrogate is thrown as that of
  /// the option text `name`.
  bool Read(JNIEnv* env, jobject text, jint name) {
    if (text == nullptr) return true;
    if (env->IsInstanceOf(text, stringClass)) {
      Lone lone;
      if (!utf8_.Read(env, static_cast<jstring>(text), lone)) {
        FailLone(env, name, lone, -1);
        return false;
      }
      data = utf8_.data;
      size = utf8_.size;
      return true;
    }
    if (!bytes_.Read(env, static_cast<jbyteArray>(text))) return false;
    data = bytes_.data;
    size = bytes_.size;
    return true;
  }

  const char* data = nullptr;
  std::size_t size = 0;

 private:
  Utf8 utf8_;
  Bytes bytes_;
};

/// COBOL's options entry of the flags, the texts (kTexts of them, each
/// null, a String or a byte[]) and the choices (kChoices numbers) that
/// Native.java gives, or of the flags alone when both arrays are null.
class CobolEntry {
 public:
  /// False with an exception pending.
  bool Read(JNIEnv* env, jint flags, jobjectArray texts, jintArray choices) {
    entry.flags = static_cast<unsigned>(flags);
    if (texts == nullptr && choices == nullptr) return true;
    if (texts == nullptr || choices == nullptr ||
        env->GetArrayLength(texts) != static_cast<jsize>(kTexts) ||
        env->GetArrayLength(choices) != static_cast<jsize>(kChoices)) {
      ThrowNew(env, illegalStateClass, "rvnumedit: COBOL's options of another table");
      return false;
    }
    for (std::size_t i = 0; i < kTexts; ++i) {
      const jobject text = env->GetObjectArrayElement(texts, static_cast<jsize>(i));
      if (env->ExceptionCheck()) return false;
      const bool read = texts_[i].Read(env, text, kOption + static_cast<jint>(i));
      if (text != nullptr) env->DeleteLocalRef(text);
      if (!read) return false;
    }
    jint values[kChoices];
    env->GetIntArrayRegion(choices, 0, static_cast<jsize>(kChoices), values);
    if (env->ExceptionCheck()) return false;
    entry.currency_sign = texts_[0].data;
    entry.currency_sign_length = texts_[0].size;
    entry.picture_symbol = texts_[1].data;
    entry.picture_symbol_length = texts_[1].size;
    entry.sending = texts_[2].data;
    entry.sending_length = texts_[2].size;
    entry.value_form = static_cast<unsigned>(values[0]);
    entry.charset = static_cast<unsigned>(values[1]);
    entry.dialect = static_cast<unsigned>(values[2]);
    return true;
  }

  rvnumedit_cobol_options entry = RVNUMEDIT_COBOL_OPTIONS_INIT;

 private:
  OptionText texts_[kTexts];
};

/// Runs a native method's body, turning a C++ exception into Java's.
template <class Body>
auto Guarded(JNIEnv* env, Body body) -> decltype(body()) {
  using Result = decltype(body());
  try {
    return body();
  } catch (const std::bad_alloc&) {
    ThrowNew(env, outOfMemoryClass, "rvnumedit: out of memory");
  } catch (...) {
    ThrowNew(env, illegalStateClass, "rvnumedit: internal error in the JNI library");
  }
  if constexpr (!std::is_void_v<Result>) return Result{};
}

/// False, with NullPointerException thrown, when `object` is null.
bool Given(JNIEnv* env, jobject object) {
  if (object != nullptr) return true;
  ThrowNew(env, nullPointerClass, "rvnumedit: a null text");
  return false;
}

/// A Java string of the library's UTF-8 text at utf8[0, n).
jstring NewString(JNIEnv* env, const char* utf8, std::size_t n) {
  // The library's UTF-8 holds characters of code page 932 and U+FFFD only:
  // no NUL and no 4-byte sequence, so it is the modified UTF-8 that
  // NewStringUTF takes, when a NUL ends it.
  bool modified = utf8[n] == '\0';
  for (std::size_t i = 0; i < n && modified; ++i) {
    const auto byte = static_cast<unsigned char>(utf8[i]);
    modified = byte != 0 && byte < 0xF0;
  }
  if (modified) return env->NewStringUTF(utf8);
  // Anything else, decoded here: a malformed byte as U+FFFD.
  std::vector<jchar> chars;
  chars.reserve(n);
  for (std::size_t i = 0; i < n;) {
    const auto byte = static_cast<unsigned char>(utf8[i]);
    const std::size_t length = byte < 0x80 ? 1 : byte < 0xE0 ? 2 : byte < 0xF0 ? 3 : 4;
    unsigned code = length == 1 ? byte : byte & (0x7Fu >> length);
    bool good = byte < 0x80 || (byte >= 0xC2 && byte < 0xF5 && i + length <= n);
    for (std::size_t k = 1; good && k < length; ++k) {
      const auto next = static_cast<unsigned char>(utf8[i + k]);
      good = (next & 0xC0) == 0x80;
      code = (code << 6) | (next & 0x3F);
    }
    if (!good) {
      chars.push_back(0xFFFD);
      ++i;
      continue;
    }
    if (code >= 0x10000) {
      chars.push_back(static_cast<jchar>(0xD800 + ((code - 0x10000) >> 10)));
      chars.push_back(static_cast<jchar>(0xDC00 + ((code - 0x10000) & 0x3FF)));
    } else {
      chars.push_back(static_cast<jchar>(code));
    }
    i += length;
  }
  return env->NewString(chars.data(), static_cast<jsize>(chars.size()));
}

/// A Java byte array of bytes[0, n).
jbyteArray NewBytes(JNIEnv* env, const char* bytes, std::size_t n) {
  if (n > static_cast<std::size_t>(INT_MAX) - 8) {
    ThrowNew(env, outOfMemoryClass, "rvnumedit: a result too large for a Java array");
    return nullptr;
  }
  const jbyteArray array = env->NewByteArray(static_cast<jsize>(n));
  if (array != nullptr) {
    env->SetByteArrayRegion(array, 0, static_cast<jsize>(n), reinterpret_cast<const jbyte*>(bytes));
  }
  return array;
}

void SetStatus(JNIEnv* env, jbyteArray status, unsigned flags) {
  if (status == nullptr) return;
  const auto byte = static_cast<jbyte>(flags);
  env->SetByteArrayRegion(status, 0, 1, &byte);
}

rvnumedit_pattern* Pattern(jlong handle) { return reinterpret_cast<rvnumedit_pattern*>(handle); }
rvnumedit_cobol_picture* Picture(jlong handle) {
  return reinterpret_cast<rvnumedit_cobol_picture*>(handle);
}

std::size_t Width(jlong handle, jint engine) {
  return engine == kCobol ? rvnumedit_cobol_picture_width(Picture(handle))
                          : rvnumedit_pattern_width(Pattern(handle));
}

/// The name of a compiled text in messages.
jint TextName(jint engine) { return engine == kCobol ? kPicture : kPattern; }

/// A one-shot edit: `call(out, capacity, &error)` tried in a buffer of 1 KiB,
/// then in one of the size it asks for. Returns the result's length, its
/// bytes at `out`, or false with the exception thrown.
template <class Call>
bool Written(JNIEnv* env, Scratch<char, 1024>& buffer, char*& out, std::size_t& length, Call call) {
  std::size_t capacity = 1024;
  out = buffer.Get(capacity);
  rvnumedit_error error;
  length = call(out, capacity, &error);
  if (error.code == RVNUMEDIT_BUFFER_TOO_SMALL) {
    capacity = length + 1;
    out = buffer.Get(capacity);
    length = call(out, capacity, &error);
  }
  if (error.code != RVNUMEDIT_OK) {
    Fail(env, error, -1);
    return false;
  }
  return true;
}

/// A batch's results, one after another, each ended by a NUL, in a Java
/// byte array that grows to twice its size when full.
class JavaResults {
 public:
  JavaResults(JNIEnv* env, std::size_t capacity) : env_(env), capacity_(Clamp(capacity)) {
    array_ = env->NewByteArray(static_cast<jsize>(capacity_));
  }
  /// False with a Java exception pending.
  bool Good() const { return array_ != nullptr; }
  /// Appends bytes[0, n); false with a Java exception pending.
  bool Append(const char* bytes, std::size_t n) {
    if (n > capacity_ - used_ && !Grow(used_ + n)) return false;
    env_->SetByteArrayRegion(array_, static_cast<jsize>(used_), static_cast<jsize>(n),
                             reinterpret_cast<const jbyte*>(bytes));
    used_ += n;
    return !env_->ExceptionCheck();
  }
  std::size_t Size() const { return used_; }
  jbyteArray Array() const { return array_; }

 private:
  static constexpr std::size_t kLargest = static_cast<std::size_t>(INT_MAX) - 8;
  static std::size_t Clamp(std::size_t n) { return n < kLargest ? n : kLargest; }

  bool Grow(std::size_t needed) {
    if (needed > kLargest) {
      ThrowNew(env_, outOfMemoryClass, "rvnumedit: results too large for a Java array");
      return false;
    }
    const std::size_t capacity = Clamp(std::max(2 * capacity_, needed));
    const jbyteArray larger = env_->NewByteArray(static_cast<jsize>(capacity));
    if (larger == nullptr) return false;
    void* const to = env_->GetPrimitiveArrayCritical(larger, nullptr);
    void* const from = to == nullptr ? nullptr : env_->GetPrimitiveArrayCritical(array_, nullptr);
    if (from != nullptr) std::memcpy(to, from, used_);
    if (from != nullptr) env_->ReleasePrimitiveArrayCritical(array_, from, JNI_ABORT);
    if (to != nullptr) env_->ReleasePrimitiveArrayCritical(larger, to, 0);
    if (from == nullptr) return false;
    env_->DeleteLocalRef(array_);
    array_ = larger;
    capacity_ = capacity;
    return true;
  }

  JNIEnv* env_;
  jbyteArray array_ = nullptr;
  std::size_t capacity_;
  std::size_t used_ = 0;
};

/// The values of a batch as Java holds them: one array of characters (or
/// bytes), value i ending at ends[i].
template <class Array, class Unit>
struct Batch {
  JNIEnv* env;
  Array array;
  const std::vector<jint>& ends;
  jint Start(std::size_t i) const { return i == 0 ? 0 : ends[i - 1]; }
  /// Copies units [Start(first), ends[last - 1]) out of Java.
  bool Copy(std::size_t first, std::size_t last, Unit* to) const;
};

template <>
bool Batch<jcharArray, jchar>::Copy(std::size_t first, std::size_t last, jchar* to) const {
  env->GetCharArrayRegion(array, Start(first), ends[last - 1] - Start(first), to);
  return !env->ExceptionCheck();
}

template <>
bool Batch<jbyteArray, jbyte>::Copy(std::size_t first, std::size_t last, jbyte* to) const {
  env->GetByteArrayRegion(array, Start(first), ends[last - 1] - Start(first), to);
  return !env->ExceptionCheck();
}

/// Writes value i of a chunk, its units at `units`, in the library's form at
/// `out`, for the batch that takes each value's length: UTF-8 from UTF-16,
/// whole (nullptr at a lone surrogate, told in `lone`), or the bytes as they
/// are, a NUL among them included either way.
char* LibraryForm(const jchar* units, std::size_t n, char* out, Lone& lone) {
  return ToUtf8(units, n, out, kWhole, lone);
}

char* LibraryForm(const jbyte* units, std::size_t n, char* out, Lone&) {
  if (n > 0) std::memcpy(out, units, n);
  return out + n;
}

/// Edits a batch's `count` values through the library's edit_many, a chunk
/// of them at a time (up to 16 Ki characters or bytes, copied out of Java,
/// into the library's form), into a Java byte array of their NUL-ended
/// results, result i's NUL at resultEnds[i]; statuses[base + i] gets each
/// status when not null. The results go through a buffer of 64 KiB (or one
/// result's room, `roomPerResult`, when larger) and the edit goes on from
/// where the library stopped each time it is full. An error names value
/// base + i.
template <class Array, class Unit>
jbyteArray EditBatch(JNIEnv* env, jlong handle, jint engine, const Batch<Array, Unit>& batch,
                     std::size_t count, jint base, std::size_t roomPerResult, jintArray resultEnds,
                     jbyteArray statuses) {
  constexpr std::size_t kChunkUnits = 1 << 14;
  constexpr std::size_t kOutBytes = 1 << 16;
  // Room for results as wide as the pattern, as an ASCII or raw one is.
  JavaResults results(env, count * (Width(handle, engine) + 1) + 1);
  if (!results.Good()) return nullptr;
  std::vector<Unit> units;
  std::vector<char> in;
  std::vector<std::size_t> starts, lengths;
  std::vector<unsigned char> flags;
  std::vector<jint> ends;
  std::vector<char> out(std::max(kOutBytes, roomPerResult));
  for (std::size_t first = 0; first < count;) {
    // The chunk: values [first, last), at least one.
    std::size_t last = first + 1;
    while (last < count &&
           static_cast<std::size_t>(batch.ends[last] - batch.Start(first)) <= kChunkUnits) {
      ++last;
    }
    const auto length = static_cast<std::size_t>(batch.ends[last - 1] - batch.Start(first));
    units.resize(length);
    if (!batch.Copy(first, last, units.data())) return nullptr;
    // Never empty, so that its data() is no nullptr, even for empty values.
    in.resize(3 * length + 1);
    starts.resize(last - first + 1);
    Lone lone;
    std::size_t edit = last;  // the values before the first with a lone surrogate
    char* at = in.data();
    for (std::size_t i = first; i < last; ++i) {
      starts[i - first] = static_cast<std::size_t>(at - in.data());
      const jint from = batch.Start(i) - batch.Start(first);
      char* const next = LibraryForm(
          units.data() + from, static_cast<std::size_t>(batch.ends[i] - batch.Start(i)), at, lone);
      if (next == nullptr) {
        edit = i;
        break;
      }
      at = next;
    }
    const std::size_t n = edit - first;
    starts[n] = static_cast<std::size_t>(at - in.data());
    flags.resize(n);
    ends.resize(n);
    lengths.resize(n);
    for (std::size_t i = 0; i < n; ++i) lengths[i] = starts[i + 1] - starts[i];
    for (std::size_t done = 0; done < n;) {
      std::size_t edited = 0;
      rvnumedit_error error;
      const char* const values = in.data() + starts[done];
      unsigned char* const status = flags.data() + done;
      // Each value with its length: a NUL in a value is the value's own.
      const std::size_t* const length = lengths.data() + done;
      const std::size_t wrote =
          engine == kCobol
              ? rvnumedit_cobol_picture_edit_many_n(Picture(handle), values, length, n - done,
                                                    out.data(), out.size(), status, &edited, &error)
              : rvnumedit_pattern_edit_many_n(Pattern(handle), values, length, n - done, out.data(),
                                              out.size(), status, &edited, &error);
      if (error.code != RVNUMEDIT_OK && error.code != RVNUMEDIT_BUFFER_TOO_SMALL) {
        Fail(env, error, base + static_cast<jint>(first + done + edited));
        return nullptr;
      }
      if (edited == 0 && error.code == RVNUMEDIT_BUFFER_TOO_SMALL) {
        ThrowNew(env, illegalStateClass, "rvnumedit: a batch's result outgrew its room");
        return nullptr;
      }
      // Where each result written ends, in the Java array.
      const char* nul = out.data();
      for (std::size_t i = 0; i < edited; ++i) {
        nul = static_cast<const char*>(std::memchr(nul, '\0', wrote - (nul - out.data())));
        if (nul == nullptr) {
          ThrowNew(env, illegalStateClass, "rvnumedit: a batch's results are cut short");
          return nullptr;
        }
        ends[done + i] = static_cast<jint>(results.Size() + (nul - out.data()));
        ++nul;
      }
      if (!results.Append(out.data(), wrote)) return nullptr;
      done += edited;
    }
    env->SetIntArrayRegion(resultEnds, static_cast<jsize>(first), static_cast<jsize>(n),
                           ends.data());
    if (statuses != nullptr) {
      env->SetByteArrayRegion(statuses, base + static_cast<jsize>(first), static_cast<jsize>(n),
                              reinterpret_cast<const jbyte*>(flags.data()));
    }
    if (env->ExceptionCheck()) return nullptr;
    if (edit < last) {
      FailLone(env, kValue, lone, base + static_cast<jint>(edit));
      return nullptr;
    }
    first = last;
  }
  return results.Array();
}

/// The ends of a batch's values, checked against the length of their text.
bool ReadEnds(JNIEnv* env, jintArray ends, jint count, jsize total, std::vector<jint>& out) {
  if (count < 0 || env->GetArrayLength(ends) < count) {
    ThrowNew(env, illegalStateClass, "rvnumedit: a batch's ends do not match its count");
    return false;
  }
  out.resize(static_cast<std::size_t>(count));
  env->GetIntArrayRegion(ends, 0, count, out.data());
  jint previous = 0;
  for (const jint end : out) {
    if (end < previous || end > total) {
      ThrowNew(env, illegalStateClass, "rvnumedit: a batch's ends do not match its text");
      return false;
    }
    previous = end;
  }
  return !env->ExceptionCheck();
}

/// The library's lint or probe of a text, by the buffer protocol: the
/// functions of the text's form (UTF-8 or code page 932) in `F`.
template <class F>
jbyteArray Report(JNIEnv* env, const char* text, std::size_t size, jint engine, jint what,
                  const rvnumedit_cobol_options& options, jlongArray limits) {
  rvnumedit_limits found{};
  rvnumedit_cobol_limits cobolFound{};
  Scratch<char, 1024> buffer;
  char* out = nullptr;
  std::size_t length = 0;
  const bool written = Written(
      env, buffer, out, length, [&](char* to, std::size_t capacity, rvnumedit_error* error) {
        if (engine == kCobol) {
          return what == kLint
                     ? F::CobolLint(text, size, &options, to, capacity, nullptr, error)
                     : F::CobolProbe(text, size, &options, to, capacity, &cobolFound, error);
        }
        return what == kLint ? F::Lint(text, size, to, capacity, nullptr, error)
                             : F::Probe(text, size, to, capacity, &found, error);
      });
  if (!written) return nullptr;
  if (what != kLint && limits != nullptr) {
    if (engine == kCobol) {
      const jlong fields[] = {
          static_cast<jlong>(cobolFound.width), static_cast<jlong>(cobolFound.integer_digits),
          static_cast<jlong>(cobolFound.fraction_digits), static_cast<jlong>(cobolFound.scaling)};
      env->SetLongArrayRegion(limits, 0, 4, fields);
    } else {
      const jlong fields[] = {static_cast<jlong>(found.width),
                              found.fits,
                              static_cast<jlong>(found.integer_digits),
                              found.negative_fits,
                              static_cast<jlong>(found.negative_digits),
                              static_cast<jlong>(found.fraction_digits),
                              found.integer_positions,
                              found.floating_sign,
                              found.floating_currency};
      env->SetLongArrayRegion(limits, 0, 9, fields);
    }
    if (env->ExceptionCheck()) return nullptr;
  }
  return NewBytes(env, out, length);
}

struct Utf8Reports {
  static constexpr auto Lint = rvnumedit_lint_utf8;
  static constexpr auto Probe = rvnumedit_probe_utf8;
  static constexpr auto CobolLint = rvnumedit_cobol_lint_with_utf8;
  static constexpr auto CobolProbe = rvnumedit_cobol_probe_with_utf8;
};

struct RawReports {
  static constexpr auto Lint = rvnumedit_lint;
  static constexpr auto Probe = rvnumedit_probe;
  static constexpr auto CobolLint = rvnumedit_cobol_lint_with;
  static constexpr auto CobolProbe = rvnumedit_cobol_probe_with;
};

/// The shortest digits that read back as `value`, in fixed notation: at
/// most 309 integer digits, or "0." and 324 fraction digits.
jstring DoubleText(JNIEnv* env, jdouble value) {
  char text[400];
  const std::to_chars_result done =
      std::to_chars(text, text + sizeof text - 1, value, std::chars_format::fixed);
  *done.ptr = '\0';
  return env->NewStringUTF(text);
}

jclass GlobalClass(JNIEnv* env, const char* name) {
  const jclass local = env->FindClass(name);
  if (local == nullptr) return nullptr;
  const auto global = static_cast<jclass>(env->NewGlobalRef(local));
  env->DeleteLocalRef(local);
  return global;
}

/// A native editMany of a batch in one Java array `units` (characters or
/// bytes), value i ending at ends[i]: the checks of the arguments, then
/// EditBatch, each result's room `bytesPerColumn` bytes a column and a NUL.
template <class Array, class Unit>
jbyteArray EditMany(JNIEnv* env, jlong handle, jint engine, Array units, jintArray ends, jint count,
                    jint base, jintArray resultEnds, jbyteArray statuses,
                    std::size_t bytesPerColumn) {
  return Guarded(env, [&]() -> jbyteArray {
    if (!Given(env, units) || !Given(env, ends) || !Given(env, resultEnds)) return nullptr;
    std::vector<jint> end;
    if (!ReadEnds(env, ends, count, env->GetArrayLength(units), end)) return nullptr;
    const Batch<Array, Unit> batch{env, units, end};
    return EditBatch(env, handle, engine, batch, static_cast<std::size_t>(count), base,
                     bytesPerColumn * Width(handle, engine) + 1, resultEnds, statuses);
  });
}

}  // namespace

extern "C" {

JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
  JNIEnv* env = nullptr;
  if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_10) != JNI_OK) return JNI_ERR;
  nativeClass = GlobalClass(env, "rvnumedit/Native");
  stringClass = GlobalClass(env, "java/lang/String");
  outOfMemoryClass = GlobalClass(env, "java/lang/OutOfMemoryError");
  nullPointerClass = GlobalClass(env, "java/lang/NullPointerException");
  illegalStateClass = GlobalClass(env, "java/lang/IllegalStateException");
  if (!nativeClass || !stringClass || !outOfMemoryClass || !nullPointerClass ||
      !illegalStateClass) {
    return JNI_ERR;
  }
  failureMethod = env->GetStaticMethodID(nativeClass, "failure", "(I[BI)Ljava/lang/Throwable;");
  loneSurrogateMethod =
      env->GetStaticMethodID(nativeClass, "loneSurrogate", "(IIII)Ljava/lang/Throwable;");
  if (!failureMethod || !loneSurrogateMethod) return JNI_ERR;
  return JNI_VERSION_10;
}

JNIEXPORT jstring JNICALL Java_rvnumedit_Native_edit(JNIEnv* env, jclass, jstring value,
                                                     jstring text, jint engine, jint flags,
                                                     jobjectArray texts, jintArray choices,
                                                     jbyteArray status) {
  return Guarded(env, [&]() -> jstring {
    if (!Given(env, value) || !Given(env, text)) return nullptr;
    CobolEntry options;
    if (!options.Read(env, flags, texts, choices)) return nullptr;
    Utf8 v, t;
    Lone lone;
    if (!v.Read(env, value, lone, kWhole)) {
      FailLone(env, kValue, lone, -1);
      return nullptr;
    }
    if (!t.Read(env, text, lone)) {
      FailLone(env, TextName(engine), lone, -1);
      return nullptr;
    }
    Scratch<char, 1024> buffer;
    char* out = nullptr;
    std::size_t length = 0;
    unsigned flagsSet = 0;
    const bool written = Written(
        env, buffer, out, length, [&](char* to, std::size_t capacity, rvnumedit_error* error) {
          return engine == kCobol ? rvnumedit_cobol_edit_with_utf8(v.data, v.size, t.data, t.size,
                                                                   &options.entry, to, capacity,
                                                                   &flagsSet, error)
                                  : rvnumedit_edit_utf8(v.data, v.size, t.data, t.size, to,
                                                        capacity, &flagsSet, error);
        });
    if (!written) return nullptr;
    SetStatus(env, status, flagsSet);
    return NewString(env, out, length);
  });
}

JNIEXPORT jbyteArray JNICALL Java_rvnumedit_Native_editRaw(JNIEnv* env, jclass, jbyteArray value,
                                                           jbyteArray text, jint engine, jint flags,
                                                           jobjectArray texts, jintArray choices,
                                                           jbyteArray status) {
  return Guarded(env, [&]() -> jbyteArray {
    if (!Given(env, value) || !Given(env, text)) return nullptr;
    CobolEntry options;
    if (!options.Read(env, flags, texts, choices)) return nullptr;
    Bytes v, t;
    if (!v.Read(env, value) || !t.Read(env, text)) return nullptr;
    Scratch<char, 1024> buffer;
    char* out = nullptr;
    std::size_t length = 0;
    unsigned flagsSet = 0;
    const bool written = Written(
        env, buffer, out, length, [&](char* to, std::size_t capacity, rvnumedit_error* error) {
          return engine == kCobol
                     ? rvnumedit_cobol_edit_with(v.data, v.size, t.data, t.size, &options.entry, to,
                                                 capacity, &flagsSet, error)
                     : rvnumedit_edit(v.data, v.size, t.data, t.size, to, capacity, &flagsSet,
                                      error);
        });
    if (!written) return nullptr;
    SetStatus(env, status, flagsSet);
    return NewBytes(env, out, length);
  });
}

JNIEXPORT jlong JNICALL Java_rvnumedit_Native_create(JNIEnv* env, jclass, jstring text, jint engine,
                                                     jint flags, jobjectArray texts,
                                                     jintArray choices) {
  return Guarded(env, [&]() -> jlong {
    if (!Given(env, text)) return 0;
    CobolEntry options;
    if (!options.Read(env, flags, texts, choices)) return 0;
    Utf8 t;
    Lone lone;
    if (!t.Read(env, text, lone)) {
      FailLone(env, TextName(engine), lone, -1);
      return 0;
    }
    rvnumedit_error error;
    void* const compiled =
        engine == kCobol
            ? static_cast<void*>(
                  rvnumedit_cobol_picture_create_with_utf8(t.data, t.size, &options.entry, &error))
            : static_cast<void*>(rvnumedit_pattern_create_utf8(t.data, t.size, &error));
    if (compiled == nullptr) Fail(env, error, -1);
    return reinterpret_cast<jlong>(compiled);
  });
}

JNIEXPORT jlong JNICALL Java_rvnumedit_Native_createRaw(JNIEnv* env, jclass, jbyteArray text,
                                                        jint engine, jint flags, jobjectArray texts,
                                                        jintArray choices) {
  return Guarded(env, [&]() -> jlong {
    if (!Given(env, text)) return 0;
    CobolEntry options;
    if (!options.Read(env, flags, texts, choices)) return 0;
    Bytes t;
    if (!t.Read(env, text)) return 0;
    rvnumedit_error error;
    void* const compiled =
        engine == kCobol ? static_cast<void*>(rvnumedit_cobol_picture_create_with(
                               t.data, t.size, &options.entry, &error))
                         : static_cast<void*>(rvnumedit_pattern_create(t.data, t.size, &error));
    if (compiled == nullptr) Fail(env, error, -1);
    return reinterpret_cast<jlong>(compiled);
  });
}

JNIEXPORT void JNICALL Java_rvnumedit_Native_free(JNIEnv*, jclass, jlong handle, jint engine) {
  if (engine == kCobol) {
    rvnumedit_cobol_picture_free(Picture(handle));
  } else {
    rvnumedit_pattern_free(Pattern(handle));
  }
}

JNIEXPORT jint JNICALL Java_rvnumedit_Native_width(JNIEnv* env, jclass, jlong handle, jint engine) {
  const std::size_t width = Width(handle, engine);
  if (width > static_cast<std::size_t>(INT_MAX) / 3 - 1) {
    ThrowNew(env, outOfMemoryClass, "rvnumedit: a pattern too wide for Java's texts");
    return 0;
  }
  return static_cast<jint>(width);
}

JNIEXPORT jstring JNICALL Java_rvnumedit_Native_editCompiled(JNIEnv* env, jclass, jlong handle,
                                                             jint engine, jstring value,
                                                             jbyteArray status) {
  return Guarded(env, [&]() -> jstring {
    if (!Given(env, value)) return nullptr;
    Utf8 v;
    Lone lone;
    if (!v.Read(env, value, lone, kWhole)) {
      FailLone(env, kValue, lone, -1);
      return nullptr;
    }
    // Room for any result: its width, up to 3 bytes a column in UTF-8.
    const std::size_t capacity = 3 * Width(handle, engine) + 1;
    Scratch<char, 512> buffer;
    char* const out = buffer.Get(capacity);
    unsigned flagsSet = 0;
    rvnumedit_error error;
    const std::size_t length = engine == kCobol
                                   ? rvnumedit_cobol_picture_edit(Picture(handle), v.data, v.size,
                                                                  out, capacity, &flagsSet, &error)
                                   : rvnumedit_pattern_edit(Pattern(handle), v.data, v.size, out,
                                                            capacity, &flagsSet, &error);
    if (error.code != RVNUMEDIT_OK) {
      Fail(env, error, -1);
      return nullptr;
    }
    SetStatus(env, status, flagsSet);
    return NewString(env, out, length);
  });
}

JNIEXPORT jbyteArray JNICALL Java_rvnumedit_Native_editCompiledRaw(JNIEnv* env, jclass,
                                                                   jlong handle, jint engine,
                                                                   jbyteArray value,
                                                                   jbyteArray status) {
  return Guarded(env, [&]() -> jbyteArray {
    if (!Given(env, value)) return nullptr;
    Bytes v;
    if (!v.Read(env, value)) return nullptr;
    const std::size_t capacity = Width(handle, engine) + 1;
    Scratch<char, 256> buffer;
    char* const out = buffer.Get(capacity);
    unsigned flagsSet = 0;
    rvnumedit_error error;
    const std::size_t length = engine == kCobol
                                   ? rvnumedit_cobol_picture_edit(Picture(handle), v.data, v.size,
                                                                  out, capacity, &flagsSet, &error)
                                   : rvnumedit_pattern_edit(Pattern(handle), v.data, v.size, out,
                                                            capacity, &flagsSet, &error);
    if (error.code != RVNUMEDIT_OK) {
      Fail(env, error, -1);
      return nullptr;
    }
    SetStatus(env, status, flagsSet);
    return NewBytes(env, out, length);
  });
}

JNIEXPORT jstring JNICALL Java_rvnumedit_Native_editCompiledRecord(JNIEnv* env, jclass,
                                                                   jlong handle, jbyteArray record,
                                                                   jbyteArray status) {
  return Guarded(env, [&]() -> jstring {
    if (!Given(env, record)) return nullptr;
    Bytes r;
    if (!r.Read(env, record)) return nullptr;
    // The record's bytes as they are, its result UTF-8: up to 3 bytes a column.
    const std::size_t capacity = 3 * Width(handle, kCobol) + 1;
    Scratch<char, 512> buffer;
    char* const out = buffer.Get(capacity);
    unsigned flagsSet = 0;
    rvnumedit_error error;
    const std::size_t length = rvnumedit_cobol_picture_edit(Picture(handle), r.data, r.size, out,
                                                            capacity, &flagsSet, &error);
    if (error.code != RVNUMEDIT_OK) {
      Fail(env, error, -1);
      return nullptr;
    }
    SetStatus(env, status, flagsSet);
    return NewString(env, out, length);
  });
}

JNIEXPORT jbyteArray JNICALL Java_rvnumedit_Native_editMany(JNIEnv* env, jclass, jlong handle,
                                                            jint engine, jcharArray chars,
                                                            jintArray ends, jint count, jint base,
                                                            jintArray resultEnds,
                                                            jbyteArray statuses) {
  // Each value as UTF-8, whole, with its length; a result up to 3 bytes a column.
  return EditMany<jcharArray, jchar>(env, handle, engine, chars, ends, count, base, resultEnds,
                                     statuses, 3);
}

JNIEXPORT jbyteArray JNICALL Java_rvnumedit_Native_editManyRaw(JNIEnv* env, jclass, jlong handle,
                                                               jint engine, jbyteArray bytes,
                                                               jintArray ends, jint count,
                                                               jint base, jintArray resultEnds,
                                                               jbyteArray statuses) {
  // Each value as it is, with its length: a NUL in it stays its own.
  return EditMany<jbyteArray, jbyte>(env, handle, engine, bytes, ends, count, base, resultEnds,
                                     statuses, 1);
}

JNIEXPORT jbyteArray JNICALL Java_rvnumedit_Native_editManyRecords(JNIEnv* env, jclass,
                                                                   jlong handle, jbyteArray bytes,
                                                                   jintArray ends, jint count,
                                                                   jint base, jintArray resultEnds,
                                                                   jbyteArray statuses) {
  // Stored records, each with its length, under a picture of UTF-8, whose
  // results take up to 3 bytes a column.
  return EditMany<jbyteArray, jbyte>(env, handle, kCobol, bytes, ends, count, base, resultEnds,
                                     statuses, 3);
}

JNIEXPORT jboolean JNICALL Java_rvnumedit_Native_isPlainNumber(JNIEnv* env, jclass, jstring value) {
  return Guarded(env, [&]() -> jboolean {
    if (!Given(env, value)) return JNI_FALSE;
    Utf8 v;
    Lone lone;
    // A String that is not valid text is no number, nor one with a NUL
    // (after which may come a lone surrogate, no UTF-8 for the library).
    if (!v.Read(env, value, lone, kWhole) || std::memchr(v.data, '\0', v.size) != nullptr) {
      return JNI_FALSE;
    }
    rvnumedit_error error;
    const int plain = rvnumedit_is_plain_number_utf8(v.data, v.size, &error);
    if (error.code != RVNUMEDIT_OK) Fail(env, error, -1);
    return plain ? JNI_TRUE : JNI_FALSE;
  });
}

JNIEXPORT jboolean JNICALL Java_rvnumedit_Native_isPlainNumberRaw(JNIEnv* env, jclass,
                                                                  jbyteArray value) {
  return Guarded(env, [&]() -> jboolean {
    if (!Given(env, value)) return JNI_FALSE;
    Bytes v;
    if (!v.Read(env, value)) return JNI_FALSE;
    rvnumedit_error error;
    const int plain = rvnumedit_is_plain_number(v.data, v.size, &error);
    if (error.code != RVNUMEDIT_OK) Fail(env, error, -1);
    return plain ? JNI_TRUE : JNI_FALSE;
  });
}

JNIEXPORT jbyteArray JNICALL Java_rvnumedit_Native_report(JNIEnv* env, jclass, jstring text,
                                                          jint engine, jint what, jint flags,
                                                          jobjectArray texts, jintArray choices,
                                                          jlongArray limits) {
  return Guarded(env, [&]() -> jbyteArray {
    if (!Given(env, text)) return nullptr;
    CobolEntry options;
    if (!options.Read(env, flags, texts, choices)) return nullptr;
    Utf8 t;
    Lone lone;
    if (!t.Read(env, text, lone)) {
      FailLone(env, TextName(engine), lone, -1);
      return nullptr;
    }
    return Report<Utf8Reports>(env, t.data, t.size, engine, what, options.entry, limits);
  });
}

JNIEXPORT jbyteArray JNICALL Java_rvnumedit_Native_reportRaw(JNIEnv* env, jclass, jbyteArray text,
                                                             jint engine, jint what, jint flags,
                                                             jobjectArray texts, jintArray choices,
                                                             jlongArray limits) {
  return Guarded(env, [&]() -> jbyteArray {
    if (!Given(env, text)) return nullptr;
    CobolEntry options;
    if (!options.Read(env, flags, texts, choices)) return nullptr;
    Bytes t;
    if (!t.Read(env, text)) return nullptr;
    return Report<RawReports>(env, t.data, t.size, engine, what, options.entry, limits);
  });
}

JNIEXPORT jstring JNICALL Java_rvnumedit_Native_doubleText(JNIEnv* env, jclass, jdouble value) {
  return DoubleText(env, value);
}

JNIEXPORT jobjectArray JNICALL Java_rvnumedit_Native_doubleTexts(JNIEnv* env, jclass,
                                                                 jdoubleArray values) {
  if (!Given(env, values)) return nullptr;
  const jsize n = env->GetArrayLength(values);
  const jobjectArray texts = env->NewObjectArray(n, stringClass, nullptr);
  if (texts == nullptr) return nullptr;
  for (jsize i = 0; i < n; ++i) {
    jdouble value = 0;
    env->GetDoubleArrayRegion(values, i, 1, &value);
    const jstring text = DoubleText(env, value);
    if (text == nullptr) return nullptr;
    env->SetObjectArrayElement(texts, i, text);
    env->DeleteLocalRef(text);
  }
  return texts;
}

JNIEXPORT jstring JNICALL Java_rvnumedit_Native_version(JNIEnv* env, jclass) {
  return env->NewStringUTF(rvnumedit_version());
}

JNIEXPORT jstring JNICALL Java_rvnumedit_Native_factsJson(JNIEnv* env, jclass) {
  return Guarded(env, [&]() -> jstring {
    const char* const json = rvnumedit_facts_json();
    return NewString(env, json, std::strlen(json));
  });
}

}  // extern "C"
