// SPDX-License-Identifier: MIT
// The module's texts: how a Python value reaches the routine and how a result goes back.
#ifndef RVNUMEDIT_PYTHON_VALUES_H
#define RVNUMEDIT_PYTHON_VALUES_H

#include <pybind11/pybind11.h>

#include <string>
#include <string_view>

#include "RV_COM6B.h"

namespace RvNumEditPy {

namespace py = pybind11;

/// How a text reaches the routine: str as UTF-8, converted as numedit
/// converts; bytes as code page 932, untouched.
enum class Kind { Str, Bytes };

const char* KindName(Kind kind);
const char* TypeName(py::handle object);

/// The kind of `text`; TypeError, naming `what`, for any other type.
Kind KindOf(py::handle text, const char* what);

/// True for a str or a bytes object.
inline bool IsText(py::handle object) {
  return PyUnicode_Check(object.ptr()) || PyBytes_Check(object.ptr());
}

inline std::string_view BytesOf(py::handle bytes) {
  return {PyBytes_AS_STRING(bytes.ptr()), static_cast<std::size_t>(PyBytes_GET_SIZE(bytes.ptr()))};
}

/// The characters of a str, readable without the GIL while the str is held.
struct StrChars {
  int kind;
  const void* data;
  Py_ssize_t length;
};

inline StrChars CharsOf(py::handle str) {
  return {PyUnicode_KIND(str.ptr()), PyUnicode_DATA(str.ptr()), PyUnicode_GET_LENGTH(str.ptr())};
}

/// Appends the UTF-8 form of `chars` to `out`, written here rather than
/// cached in the str (which would keep a second copy of every value). A lone
/// surrogate is written as its three bytes, which the code page 932
/// conversion reports as invalid UTF-8.
void AppendUtf8(const StrChars& chars, std::string& out);

std::string Utf8Of(py::handle str);

/// True when the str is ASCII: its characters are then its code page 932
/// bytes ('\' being 0x5C either way), with no conversion.
inline bool IsAscii(py::handle str) { return PyUnicode_IS_ASCII(str.ptr()); }

inline std::string_view AsciiOf(py::handle str) {
  return {static_cast<const char*>(PyUnicode_DATA(str.ptr())),
          static_cast<std::size_t>(PyUnicode_GET_LENGTH(str.ptr()))};
}

/// A value as the routine reads it: code page 932 bytes, or the characters
/// of a str still to be converted.
struct ValueText {
  std::string_view bytes;
  StrChars chars{0, nullptr, -1};  // length -1: none, `bytes` is the text
  bool Converted() const { return chars.length >= 0; }
};

/// Reads `value` for a pattern of `kind`: a text of that kind, or a number
/// (int or any integer with __index__, decimal.Decimal, float) as the plain
/// decimal text of its exact value, made into `keep`, which must outlive the
/// result. TypeError for a text of the other kind, a bool or any other type;
/// ValueError for NaN or an infinity.
ValueText ReadValue(py::handle value, Kind kind, py::object& keep);

/// The plain decimal text of a number, as an ASCII str: an int's digits, a
/// Decimal's exact value without exponent, a float's shortest round-trip
/// digits without exponent (1e-05 is "0.00001").
py::object NumberText(py::handle value);

/// True when the value read is a plain number. Needs no GIL while the value is held.
bool IsPlain(const ValueText& text);

/// ValueError saying that `value` is not a plain number, after `where`.
[[noreturn]] void NotPlainNumber(py::handle value, const std::string& where);

/// A str of ASCII text.
py::object AsciiStr(std::string_view text);
/// A str of valid UTF-8 text.
py::object Utf8Str(std::string_view text);
py::object Bytes(std::string_view bytes);

/// A result of the routine as `kind`: for str, 0x5C shown as U+00A5 and a
/// split double-byte character as one U+FFFD a byte, as numedit shows them.
py::object Result(std::string_view bytes, Kind kind);

/// Raises ValueError with a message of the library's UTF-8 entry.
[[noreturn]] void Unconvertible(const std::string& error);

/// The result, with its status word when `status` is asked for.
py::object Outcome(py::object text, const RV_COM6B::EditStatus& status, bool withStatus);

}  // namespace RvNumEditPy

#endif
