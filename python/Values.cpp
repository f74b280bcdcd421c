// SPDX-License-Identifier: MIT
// The module's texts: Python str and bytes to the routine's bytes and back.
#include "Values.h"

#include <cstring>
#include <utility>

#include "Cp932.h"

namespace RvNumEditPy {

const char* KindName(Kind kind) { return kind == Kind::Str ? "str" : "bytes"; }

const char* TypeName(py::handle object) { return Py_TYPE(object.ptr())->tp_name; }

Kind KindOf(py::handle text, const char* what) {
  if (PyUnicode_Check(text.ptr())) return Kind::Str;
  if (PyBytes_Check(text.ptr())) return Kind::Bytes;
  throw py::type_error(std::string(what) + " must be str or bytes, not " + TypeName(text));
}

void AppendUtf8(const StrChars& chars, std::string& out) {
  for (Py_ssize_t i = 0; i < chars.length; ++i) {
    const Py_UCS4 c = PyUnicode_READ(chars.kind, chars.data, i);
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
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
