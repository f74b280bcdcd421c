// SPDX-License-Identifier: MIT
// The module's texts: Python str and bytes to the routine's bytes and back.
#include "Values.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <utility>

#include "Cp932.h"
#include "Cp932Bytes.h"
#include "NumEditUtf8.h"

namespace RvNumEditPy {

const char* KindName(Kind kind) { return kind == Kind::Str ? "str" : "bytes"; }

const char* TypeName(py::handle object) { return Py_TYPE(object.ptr())->tp_name; }

Kind KindOf(py::handle text, const char* what) {
  if (PyUnicode_Check(text.ptr())) return Kind::Str;
  if (PyBytes_Check(text.ptr())) return Kind::Bytes;
  throw py::type_error(std::string(what) + " must be str or bytes, not " + TypeName(text));
}

namespace {

/// The new reference `object`, or the Python error that its call raised.
py::object Owned(PyObject* object) {
  if (!object) throw py::error_already_set();
  return py::reinterpret_steal<py::object>(object);
}

[[noreturn]] void NotAValue(py::handle value) {
  throw py::type_error(std::string("value must be str, bytes or a number, not ") + TypeName(value));
}

/// decimal.Decimal, imported on the first value that is neither text nor int nor float.
py::handle DecimalType() {
  static PyObject* const type =
      py::object(py::module_::import("decimal").attr("Decimal")).release().ptr();
  return type;
}

/// The digits of an int. Past the digits that str() gives (sys.get_int_max_str_digits),
/// through decimal.Decimal, which reads an int whole.
py::object IntegerText(PyObject* integer) {
  if (PyObject* text = PyLong_Type.tp_str(integer)) return py::reinterpret_steal<py::object>(text);
  if (!PyErr_ExceptionMatches(PyExc_ValueError)) throw py::error_already_set();
  PyErr_Clear();
  return Owned(PyObject_Format(DecimalType()(py::handle(integer)).ptr(), py::str("f").ptr()));
}

}  // namespace

py::object NumberText(py::handle value) {
  PyObject* const object = value.ptr();
  // bool is an int to Python, but True is no amount.
  if (PyBool_Check(object)) NotAValue(value);
  if (PyFloat_Check(object)) {
    const double number = PyFloat_AS_DOUBLE(object);
    if (!std::isfinite(number)) {
      throw py::value_error("value " + py::repr(value).cast<std::string>() +
                            " is not a finite number");
    }
    // The shortest digits that read back as the same float, in fixed
    // notation: at most 309 integer digits, or "0." and 323 fraction digits.
    char text[400];
    const std::to_chars_result done =
        std::to_chars(text, text + sizeof text, number, std::chars_format::fixed);
    return AsciiStr(std::string_view(text, static_cast<std::size_t>(done.ptr - text)));
  }
  if (PyLong_Check(object)) return IntegerText(object);
  const int isDecimal = PyObject_IsInstance(object, DecimalType().ptr());
  if (isDecimal < 0) throw py::error_already_set();
  if (isDecimal) {
    if (!value.attr("is_finite")().cast<bool>()) {
      throw py::value_error("value " + py::repr(value).cast<std::string>() +
                            " is not a finite number");
    }
    return Owned(PyObject_Format(object, py::str("f").ptr()));
  }
  if (PyIndex_Check(object)) {  // an integer of another library, such as numpy's
    return IntegerText(Owned(PyNumber_Index(object)).ptr());
  }
  NotAValue(value);
}

ValueText ReadValue(py::handle value, Kind kind, py::object& keep) {
  if (IsText(value)) {
    if (KindOf(value, "value") != kind) {
      throw py::type_error(std::string("a ") + KindName(kind) + " pattern edits " + KindName(kind) +
                           " values or numbers, not " + TypeName(value));
    }
    if (kind == Kind::Bytes) return {BytesOf(value)};
    if (IsAscii(value)) return {AsciiOf(value)};
    return {{}, CharsOf(value)};
  }
  keep = NumberText(value);
  return {AsciiOf(keep)};
}

bool IsPlain(const ValueText& text) {
  if (!text.Converted()) return RV_COM6B::IsPlainNumber(text.bytes);
  std::string utf8;
  AppendUtf8(text.chars, utf8);
  return RV_COM6B::IsPlainNumberUtf8(utf8);
}

void NotPlainNumber(py::handle value, const std::string& where) {
  throw py::value_error(where + "value " + py::repr(value).cast<std::string>() +
                        " is not a plain number");
}

void AppendUtf8(const StrChars& chars, std::string& out) {
  // A lone surrogate is encoded as any other code point, so that the
  // library's UTF-8 entry reports it as invalid UTF-8.
  for (Py_ssize_t i = 0; i < chars.length; ++i) {
    Cp932::detail::AppendUtf8CodePoint(PyUnicode_READ(chars.kind, chars.data, i), out);
  }
}

std::string Utf8Of(py::handle str) {
  std::string utf8;
  AppendUtf8(CharsOf(str), utf8);
  return utf8;
}

py::object AsciiStr(std::string_view text) {
  PyObject* str = PyUnicode_New(static_cast<Py_ssize_t>(text.size()), 127);
  if (!str) throw py::error_already_set();
  std::memcpy(PyUnicode_DATA(str), text.data(), text.size());
  return py::reinterpret_steal<py::object>(str);
}

py::object Utf8Str(std::string_view text) {
  PyObject* str = PyUnicode_DecodeUTF8(text.data(), static_cast<Py_ssize_t>(text.size()), "strict");
  if (!str) throw py::error_already_set();
  return py::reinterpret_steal<py::object>(str);
}

py::object Bytes(std::string_view bytes) {
  PyObject* object = PyBytes_FromStringAndSize(bytes.data(), static_cast<Py_ssize_t>(bytes.size()));
  if (!object) throw py::error_already_set();
  return py::reinterpret_steal<py::object>(object);
}

py::object Result(std::string_view bytes, Kind kind) {
  if (kind == Kind::Bytes) return Bytes(bytes);
  if (Cp932::SameInUtf8(bytes)) return AsciiStr(bytes);
  return Utf8Str(Cp932::ToUtf8(bytes));
}

void Unconvertible(const std::string& error) { throw py::value_error(error); }

py::object Outcome(py::object text, const RV_COM6B::EditStatus& status, bool withStatus) {
  if (!withStatus) return text;
  const std::string_view word = RV_COM6B::StatusWord(status);
  return py::make_tuple(std::move(text), py::str(word.data(), word.size()));
}

}  // namespace RvNumEditPy
