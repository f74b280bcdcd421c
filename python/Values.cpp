// SPDX-License-Identifier: MIT
// The module's conversions: Python str, bytes and numbers to the C
// interface's texts; its results, status flags and errors back.
#include "Values.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <utility>

#include "Cp932Bytes.h"
#include "Facts.h"

namespace RvNumEditPy {

const char* KindName(Kind kind) { return kind == Kind::Str ? "str" : "bytes"; }

const char* TypeName(py::handle object) { return Py_TYPE(object.ptr())->tp_name; }

Kind KindOf(py::handle text, const char* what) {
  if (PyUnicode_Check(text.ptr())) return Kind::Str;
  if (PyBytes_Check(text.ptr())) return Kind::Bytes;
  throw py::type_error(std::string(what) + " must be str or bytes, not " + TypeName(text));
}

namespace {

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

/// The name of the library's error `code`, from the interface's table.
const char* ErrorName(int code) {
  for (const RvNumEditFacts::Error& fact : RvNumEditFacts::kErrors) {
    if (fact.code == code) return fact.name;
  }
  return "INTERNAL_ERROR";
}

[[noreturn]] void RaiseWithCode(PyObject* type, const std::string& message, const char* code,
                                Py_ssize_t index) {
  const py::object exception = Owned(PyObject_CallOneArg(type, Owned(NewUtf8Str(message)).ptr()));
  exception.attr("code") = py::str(code);
  if (index >= 0) exception.attr("index") = py::int_(index);
  PyErr_SetObject(type, exception.ptr());
  throw py::error_already_set();
}

}  // namespace

void RaiseValueError(const std::string& message, const char* code, Py_ssize_t index) {
  RaiseWithCode(PyExc_ValueError, message, code, index);
}

namespace {

[[noreturn]] void NotFinite(py::handle value) {
  RaiseValueError("value " + py::repr(value).cast<std::string>() + " is not a finite number",
                  "NOT_A_NUMBER");
}

/// The plain decimal text of a number, as an ASCII str: an int's digits, a
/// Decimal's exact value without exponent, a float's shortest round-trip
/// digits without exponent (1e-05 is "0.00001").
py::object NumberText(py::handle value) {
  PyObject* const object = value.ptr();
  // bool is an int to Python, but True is no amount.
  if (PyBool_Check(object)) NotAValue(value);
  if (PyFloat_Check(object)) {
    const double number = PyFloat_AS_DOUBLE(object);
    if (!std::isfinite(number)) NotFinite(value);
    // The shortest digits that read back as the same float, in fixed
    // notation: at most 309 integer digits, or "0." and 323 fraction digits.
    char text[400];
    const std::to_chars_result done =
        std::to_chars(text, text + sizeof text, number, std::chars_format::fixed);
    return Owned(NewAsciiStr(std::string_view(text, static_cast<std::size_t>(done.ptr - text))));
  }
  if (PyLong_Check(object)) return IntegerText(object);
  const int isDecimal = PyObject_IsInstance(object, DecimalType().ptr());
  if (isDecimal < 0) throw py::error_already_set();
  if (isDecimal) {
    if (!value.attr("is_finite")().cast<bool>()) NotFinite(value);
    return Owned(PyObject_Format(object, py::str("f").ptr()));
  }
  if (PyIndex_Check(object)) {  // an integer of another library, such as numpy's
    return IntegerText(Owned(PyNumber_Index(object)).ptr());
  }
  NotAValue(value);
}

}  // namespace

Text ReadOther(py::handle value, Kind kind, const char* noun, py::object& keep) {
  if (IsText(value)) {
    if (KindOf(value, "value") != kind) {
      throw py::type_error(std::string("a ") + KindName(kind) + " " + noun + " edits " +
                           KindName(kind) + " values or numbers, not " + TypeName(value));
    }
    return TextOf(value);
  }
  keep = NumberText(value);
  return TextOf(keep);
}

char* WriteUtf8(const Text& text, char* out, bool toNul, Lone& lone) {
  bool unread = false;  // past a NUL, which the library reads no further than
  for (Py_ssize_t i = 0; i < text.length; ++i) {
    const Py_UCS4 c = PyUnicode_READ(text.kind, text.data, i);
    if (c == 0) {
      if (toNul) break;
      unread = true;
    }
    // A lone surrogate where the library reads none goes as the three bytes
    // it would be, as any character there goes, unread.
    if (c >= 0xD800 && c <= 0xDFFF && !unread) {
      lone = {i, c};
      break;
    }
    out += Cp932::detail::EncodeUtf8(c, out);
  }
  return out;
}

namespace {

/// WriteText, appending to `out`.
Lone AppendText(const Text& text, std::string& out, bool toNul) {
  const std::size_t at = out.size();
  out.resize(at + Room(text));
  Lone lone;
  out.resize(static_cast<std::size_t>(WriteText(text, out.data() + at, toNul, lone) - out.data()));
  return lone;
}

}  // namespace

std::string_view LibraryText(const Text& text, std::string& storage, bool toNul, const char* name) {
  if (!text.NeedsUtf8()) {
    return toNul ? text.bytes.substr(0, text.bytes.find('\0')) : text.bytes;
  }
  storage.clear();
  const Lone lone = AppendText(text, storage, toNul);
  if (lone.Found()) RaiseLoneSurrogate(name, lone);
  return storage;
}

void RaiseLoneSurrogate(const char* name, const Lone& lone, const std::string& prefix,
                        Py_ssize_t index) {
  char code[16];
  std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(lone.code));
  RaiseValueError(prefix + name + ": " + code + " at character " + std::to_string(lone.at + 1) +
                      " is a lone surrogate, not a character",
                  "INVALID_UTF8", index);
}

bool IsPlain(const Text& text, std::string& scratch) {
  rvnumedit_error error;
  int plain = 0;
  if (!text.NeedsUtf8()) {
    plain = rvnumedit_is_plain_number(text.bytes.data(), text.bytes.size(), &error);
  } else {
    scratch.clear();
    // A NUL makes no plain number, and may be followed by a lone surrogate,
    // which the library would take for invalid UTF-8.
    if (AppendText(text, scratch, false).Found() || scratch.find('\0') != std::string::npos) {
      return false;
    }
    plain = rvnumedit_is_plain_number_utf8(scratch.data(), scratch.size(), &error);
  }
  if (error.code != RVNUMEDIT_OK) Raise(error);
  return plain == 1;
}

void NotPlainNumber(py::handle value, const std::string& prefix, Py_ssize_t index) {
  RaiseValueError(
      prefix + "value " + py::repr(value).cast<std::string>() + " is not a plain number",
      "NOT_A_NUMBER", index);
}

void Raise(const rvnumedit_error& error, const std::string& prefix, Py_ssize_t index) {
  PyObject* type = PyExc_ValueError;
  switch (error.code) {
    case RVNUMEDIT_OUT_OF_MEMORY: type = PyExc_MemoryError; break;
    // The module's own use of the interface: never the caller's doing.
    case RVNUMEDIT_BUFFER_TOO_SMALL:
    case RVNUMEDIT_NULL_ARGUMENT:
    case RVNUMEDIT_INTERNAL_ERROR:
    case RVNUMEDIT_UNKNOWN_FLAG:
    case RVNUMEDIT_BAD_BATCH: type = PyExc_RuntimeError; break;
    default: break;
  }
  RaiseWithCode(type, prefix + error.message, ErrorName(error.code), index);
}

namespace {

// The word of each value of the flags, which fit in a byte: interned str
// objects, made once, as the library words them.
std::array<PyObject*, 256> words{};

}  // namespace

void LoadStatusWords() {
  for (unsigned flags = 0; flags < words.size(); ++flags) {
    if (words[flags] == nullptr) {
      words[flags] =
          Owned(PyUnicode_InternFromString(rvnumedit_status_word(flags))).release().ptr();
    }
  }
}

py::object Result(std::string_view text, Kind kind) {
  return Owned(kind == Kind::Bytes                ? NewBytes(text)
               : Cp932::detail::SameInCp932(text) ? NewAsciiStr(text)
                                                  : NewUtf8Str(text));
}

py::handle StatusWord(unsigned flags) { return words[flags & 0xFFu]; }

py::object Outcome(py::object text, unsigned flags, bool withStatus) {
  if (!withStatus) return text;
  return py::make_tuple(std::move(text), StatusWord(flags));
}

}  // namespace RvNumEditPy
