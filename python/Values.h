// SPDX-License-Identifier: MIT
// The module's conversions: Python values to the C interface's texts, its
// results, status flags and errors back to Python.
#ifndef RVNUMEDIT_PYTHON_VALUES_H
#define RVNUMEDIT_PYTHON_VALUES_H

#include <pybind11/pybind11.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

#include "rvnumedit.h"

namespace RvNumEditPy {

namespace py = pybind11;

/// How a text reaches the library: str as UTF-8 (the _utf8 entries), bytes
/// as code page 932, untouched.
enum class Kind { Str, Bytes };

const char* KindName(Kind kind);
const char* TypeName(py::handle object);

/// The kind of `text`; TypeError, naming `what`, for any other type.
Kind KindOf(py::handle text, const char* what);

/// True for a str or a bytes object.
inline bool IsText(py::handle object) {
  return PyUnicode_Check(object.ptr()) || PyBytes_Check(object.ptr());
}

/// A text as Python holds it, readable without the GIL while its object is
/// held: bytes (or an ASCII str's characters, which are their UTF-8), or
/// the characters of another str, still to be written as UTF-8.
struct Text {
  std::string_view bytes;
  // `bytes` lie in the object that holds them, after its header of 16
  // bytes or more: a bytes object's, or a compact ASCII str's.
  bool inObject = false;
  int kind = 0;  // of a str's characters (PyUnicode_KIND)
  const void* data = nullptr;
  Py_ssize_t length = -1;  // -1: none, `bytes` is the text
  bool NeedsUtf8() const { return length >= 0; }
};

/// A str or bytes object as a Text.
inline Text TextOf(py::handle text) {
  PyObject* const object = text.ptr();
  if (PyBytes_Check(object)) {
    return {{PyBytes_AS_STRING(object), static_cast<std::size_t>(PyBytes_GET_SIZE(object))}, true};
  }
  if (PyUnicode_IS_ASCII(object)) {
    return {{static_cast<const char*>(PyUnicode_DATA(object)),
             static_cast<std::size_t>(PyUnicode_GET_LENGTH(object))},
            PyUnicode_IS_COMPACT(object) != 0};
  }
  return {{}, false, PyUnicode_KIND(object), PyUnicode_DATA(object), PyUnicode_GET_LENGTH(object)};
}

/// ReadValue for what is not a str or bytes object itself.
Text ReadOther(py::handle value, Kind kind, const char* noun, py::object& keep);

/// Reads `value` for a pattern (or picture, the `noun`) of `kind`: a text of
/// that kind, or a number (int or any integer with __index__,
/// decimal.Decimal, float) as the plain decimal text of its exact value,
/// made into `keep`, which must outlive the result. TypeError for a text of
/// the other kind, a bool or any other type; ValueError for NaN or an
/// infinity.
inline Text ReadValue(py::handle value, Kind kind, const char* noun, py::object& keep) {
  if (kind == Kind::Str ? PyUnicode_CheckExact(value.ptr()) : PyBytes_CheckExact(value.ptr())) {
    return TextOf(value);
  }
  return ReadOther(value, kind, noun, keep);
}

/// A lone surrogate of a str: a code point with no UTF-8 form.
struct Lone {
  Py_ssize_t at = -1;  // its index in the str; -1: none
  Py_UCS4 code = 0;
  bool Found() const { return at >= 0; }
};

/// Bytes enough for WriteText to write `text`: one a byte, four a character.
inline std::size_t Room(const Text& text) {
  return text.NeedsUtf8() ? 4 * static_cast<std::size_t>(text.length) : text.bytes.size();
}

/// Writes the characters of a str as UTF-8 at `out`; see WriteText.
char* WriteUtf8(const Text& text, char* out, bool toNul, Lone& lone);

/// Writes the library's form of `text` at `out`, which has Room(text)
/// bytes: its bytes, or the UTF-8 of its characters, a NUL among them
/// written as any other; with `toNul`, only up to its first NUL (for a
/// COBOL picture or option text, which the library reads up to there).
/// Values go whole, as the library reads each with its length. Returns
/// where it ends. Needs no GIL. A lone surrogate stops it, and is set in
/// `lone`.
inline char* WriteText(const Text& text, char* out, bool toNul, Lone& lone) {
  if (text.NeedsUtf8()) return WriteUtf8(text, out, toNul, lone);
  std::string_view bytes = text.bytes;
  if (toNul) bytes = bytes.substr(0, bytes.find('\0'));
  return std::copy(bytes.begin(), bytes.end(), out);
}

/// Copies the text of at most 16 bytes at `data`, which has 16 bytes of its
/// object before it (Text::inObject), to `out`, which has 16 bytes of its
/// buffer before it: with no look at each byte, which a text of any length
/// up to 16 costs a mispredicted branch. The 16 bytes that end where the
/// text ends are copied to end where it is to end, and the bytes before
/// `out` that they overwrite put back.
inline void CopyShort(const char* data, std::size_t size, char* out) {
  char word[16], before[16];
  std::memcpy(word, data + size - 16, 16);
  std::memcpy(before, out - 16, 16);
  std::memcpy(out + size - 16, word, 16);
  std::memcpy(out - 16, before, 16);
}

/// The library's form of `text`: itself when it is bytes or ASCII, else
/// written into `storage`; with `toNul` only up to its first NUL, as
/// WriteText. ValueError, code INVALID_UTF8, for a lone surrogate, the text
/// being `name` (VALUE, PATTERN, PICTURE).
std::string_view LibraryText(const Text& text, std::string& storage, bool toNul, const char* name);

/// ValueError, code INVALID_UTF8, for a lone surrogate of the text `name`:
/// "VALUE: U+D800 at character 2 is a lone surrogate", after `prefix`.
[[noreturn]] void RaiseLoneSurrogate(const char* name, const Lone& lone,
                                     const std::string& prefix = {}, Py_ssize_t index = -1);

/// Whether the library reads `text` as a plain number (a str with a lone
/// surrogate or a character with no code page 932 form is none); the
/// library's error raised.
bool IsPlain(const Text& text, std::string& scratch);

/// ValueError, code NOT_A_NUMBER, saying that `value` is not a plain number,
/// after `prefix`; `index` (when not -1) as its .index.
[[noreturn]] void NotPlainNumber(py::handle value, const std::string& prefix = {},
                                 Py_ssize_t index = -1);

/// ValueError with `message`, its .code `code` (a name of the interface's
/// errors) and, when not -1, its .index `index`.
[[noreturn]] void RaiseValueError(const std::string& message, const char* code,
                                  Py_ssize_t index = -1);

/// The library's error as a Python exception carrying the error's name as
/// .code (and `index`, when not -1, as .index), its message after
/// `prefix`: ValueError for a text the library refuses, MemoryError for
/// memory, RuntimeError for what no call of this module should meet.
[[noreturn]] void Raise(const rvnumedit_error& error, const std::string& prefix = {},
                        Py_ssize_t index = -1);

/// New references to a str of the ASCII `text`, to a str of the valid
/// UTF-8 `text` and to a bytes object; null with the Python error.
inline PyObject* NewAsciiStr(std::string_view text) {
  PyObject* str = PyUnicode_New(static_cast<Py_ssize_t>(text.size()), 127);
  if (str) std::memcpy(PyUnicode_1BYTE_DATA(str), text.data(), text.size());
  return str;
}
inline PyObject* NewUtf8Str(std::string_view text) {
  return PyUnicode_DecodeUTF8(text.data(), static_cast<Py_ssize_t>(text.size()), "strict");
}
inline PyObject* NewBytes(std::string_view bytes) {
  return PyBytes_FromStringAndSize(bytes.data(), static_cast<Py_ssize_t>(bytes.size()));
}

/// The new reference `object`, or the Python error that its call raised.
inline py::object Owned(PyObject* object) {
  if (!object) throw py::error_already_set();
  return py::reinterpret_steal<py::object>(object);
}

/// A result of the library as `kind`: bytes, or a str of its UTF-8.
py::object Result(std::string_view text, Kind kind);

/// The status word of an edit's flags, as the library names them
/// (borrowed: the words live as long as the module).
py::handle StatusWord(unsigned flags);

/// The result, with its status word when `withStatus`.
py::object Outcome(py::object text, unsigned flags, bool withStatus);

/// Makes the status words; at the module's load.
void LoadStatusWords();

/// Room for what the library writes by its buffer protocol, as long as the
/// text it gives lives.
class Written {
 public:
  /// The text `call(out, capacity, error)` writes, given `capacity` bytes of
  /// room or more, and again as many as it asks for when they are too few;
  /// the library's error raised.
  template <class Call>
  std::string_view operator()(std::size_t capacity, Call call) {
    if (capacity > sizeof small_) large_.resize(capacity);
    char* out = large_.empty() ? small_ : large_.data();
    rvnumedit_error error;
    std::size_t length = call(out, std::max(capacity, sizeof small_), &error);
    if (error.code == RVNUMEDIT_BUFFER_TOO_SMALL) {
      large_.resize(length + 1);
      out = large_.data();
      length = call(out, large_.size(), &error);
    }
    if (error.code != RVNUMEDIT_OK) Raise(error);
    return {out, length};
  }

 private:
  char small_[512];
  std::string large_;
};

/// The result that `edit(out, capacity, flags, error)` writes as Written
/// calls it, as `kind`, with its status word when `withStatus`.
template <class Edit>
py::object Edited(Kind kind, bool withStatus, std::size_t capacity, Edit edit) {
  unsigned flags = 0;
  Written room;
  const std::string_view text = room(capacity, [&](char* out, std::size_t size, auto* error) {
    return edit(out, size, &flags, error);
  });
  return Outcome(Result(text, kind), flags, withStatus);
}

}  // namespace RvNumEditPy

#endif
