// SPDX-License-Identifier: MIT
// rvnumedit: the numeric edit routine for Python, a thin binding over its C++ interface.
#include <pybind11/pybind11.h>

#include <cstddef>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Cp932.h"
#include "NumEditUtf8.h"
#include "RV_COM6B.h"

namespace py = pybind11;

namespace {

/// How a text reaches the routine: str as UTF-8, converted as numedit
/// converts; bytes as code page 932, untouched.
enum class Kind { Str, Bytes };

const char* KindName(Kind kind) { return kind == Kind::Str ? "str" : "bytes"; }

const char* TypeName(py::handle object) { return Py_TYPE(object.ptr())->tp_name; }

Kind KindOf(py::handle text, const char* what) {
  if (PyUnicode_Check(text.ptr())) return Kind::Str;
  if (PyBytes_Check(text.ptr())) return Kind::Bytes;
  throw py::type_error(std::string(what) + " must be str or bytes, not " + TypeName(text));
}

std::string_view BytesOf(py::handle bytes) {
  return {PyBytes_AS_STRING(bytes.ptr()), static_cast<std::size_t>(PyBytes_GET_SIZE(bytes.ptr()))};
}

/// The characters of a str, readable without the GIL while the str is held.
struct StrChars {
  int kind;
  const void* data;
  Py_ssize_t length;
};

StrChars CharsOf(py::handle str) {
  return {PyUnicode_KIND(str.ptr()), PyUnicode_DATA(str.ptr()), PyUnicode_GET_LENGTH(str.ptr())};
}

/// Appends the UTF-8 form of `chars` to `out`, written here rather than
/// cached in the str (which would keep a second copy of every value). A lone
/// surrogate is written as its three bytes, which the code page 932
/// conversion reports as invalid UTF-8.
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

/// True when the str is ASCII: its characters are then its code page 932
/// bytes ('\' being 0x5C either way), with no conversion.
bool IsAscii(py::handle str) { return PyUnicode_IS_ASCII(str.ptr()); }

std::string_view AsciiOf(py::handle str) {
  return {static_cast<const char*>(PyUnicode_DATA(str.ptr())),
          static_cast<std::size_t>(PyUnicode_GET_LENGTH(str.ptr()))};
}

/// A str of ASCII text.
py::object AsciiStr(std::string_view text) {
  PyObject* str = PyUnicode_New(static_cast<Py_ssize_t>(text.size()), 127);
  if (!str) throw py::error_already_set();
  std::memcpy(PyUnicode_DATA(str), text.data(), text.size());
  return py::reinterpret_steal<py::object>(str);
}

/// A str of valid UTF-8 text.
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

/// A result of the routine as `kind`: for str, 0x5C shown as U+00A5 and a
/// split double-byte character as one U+FFFD a byte, as numedit shows them.
py::object Result(std::string_view bytes, Kind kind) {
  if (kind == Kind::Bytes) return Bytes(bytes);
  if (Cp932::SameInUtf8(bytes)) return AsciiStr(bytes);
  return Utf8Str(Cp932::ToUtf8(bytes));
}

/// Raises ValueError with a message of the library's UTF-8 entry.
[[noreturn]] void Unconvertible(const std::string& error) { throw py::value_error(error); }

/// The result, with its status word when `status` is asked for.
py::object Outcome(py::object text, const RV_COM6B::EditStatus& status, bool withStatus) {
  if (!withStatus) return text;
  const std::string_view word = RV_COM6B::StatusWord(status);
  return py::make_tuple(std::move(text), py::str(word.data(), word.size()));
}

/// A pattern analysed once; edits values of the kind it was given in.
class Pattern {
 public:
  explicit Pattern(py::handle pattern) : kind_(KindOf(pattern, "pattern")) {
    given_ = kind_ == Kind::Bytes ? std::string(BytesOf(pattern)) : Utf8Of(pattern);
    if (kind_ == Kind::Bytes) {
      bytes_.emplace(given_);
    } else {
      std::string error;
      text_ = RV_COM6B::NumEditPatternUtf8::Compile(given_, error);
      if (!text_) Unconvertible(error);
    }
  }

  const RV_COM6B::NumEditPattern& Raw() const { return text_ ? text_->Raw() : *bytes_; }

  /// The pattern as it was given.
  py::object Given() const { return kind_ == Kind::Bytes ? Bytes(given_) : Utf8Str(given_); }

  py::object Edit(py::handle value, bool withStatus) const {
    CheckValue(value, "value");
    RV_COM6B::EditStatus status;
    if (kind_ == Kind::Str && !IsAscii(value)) {
      RV_COM6B::Utf8Edit edit = text_->Edit(Utf8Of(value));
      if (!edit.ok()) Unconvertible(edit.error);
      return Outcome(Utf8Str(edit.text), edit.status, withStatus);
    }
    std::string out;
    Raw().EditTo(kind_ == Kind::Bytes ? BytesOf(value) : AsciiOf(value), out, status);
    return Outcome(Result(out, kind_), status, withStatus);
  }

  py::list EditMany(py::handle values, bool withStatus) const;

 private:
  void CheckValue(py::handle value, const char* what) const {
    if (KindOf(value, what) != kind_) {
      throw py::type_error(std::string("a ") + KindName(kind_) + " pattern edits " +
                           KindName(kind_) + " values, not " + TypeName(value));
    }
  }

  Kind kind_;
  std::string given_;  // the pattern: its bytes, or the UTF-8 of its str
  std::optional<RV_COM6B::NumEditPatternUtf8> text_;  // a str pattern
  std::optional<RV_COM6B::NumEditPattern> bytes_;     // a bytes pattern
};

/// Owned references to the values of one block of edit_many.
class OwnedValues {
 public:
  OwnedValues() = default;
  OwnedValues(const OwnedValues&) = delete;
  OwnedValues& operator=(const OwnedValues&) = delete;
  ~OwnedValues() { Clear(); }
  void Add(PyObject* value) { values_.push_back(value); }
  void Clear() {
    for (PyObject* value : values_) Py_DECREF(value);
    values_.clear();
  }

 private:
  std::vector<PyObject*> values_;
};

// Values edited between two looks at Python: each block is read with the
// GIL held, edited without it, and turned into Python objects with it again,
// and Ctrl-C is checked between blocks.
constexpr std::size_t kBlock = 4096;
// Below this many values a block is edited without letting the GIL go.
constexpr std::size_t kReleaseFrom = 64;

py::list Pattern::EditMany(py::handle values, bool withStatus) const {
  if (PyUnicode_Check(values.ptr()) || PyBytes_Check(values.ptr())) {
    throw py::type_error(std::string("values must be an iterable of ") + KindName(kind_) +
                         ", not a single " + TypeName(values));
  }
  const py::iterator iterator = py::iter(values);
  const Py_ssize_t hint = PyObject_LengthHint(values.ptr(), 0);
  if (hint < 0) throw py::error_already_set();
  // The list is made at the size the values announce, and filled in place.
  py::list results(hint);
  Py_ssize_t count = 0;

  OwnedValues owned;
  std::vector<std::string_view> texts;  // each value's code page 932 bytes, or
  std::vector<StrChars> chars;          // the characters of a str to convert (length -1: none)
  std::string out;                      // the block's results, one after another
  std::vector<std::size_t> ends;        // where each result ends in `out`
  std::vector<bool> plain;              // a result that is ASCII in a str
  std::vector<RV_COM6B::EditStatus> statuses;
  std::string utf8, utf8Value, error;
  texts.reserve(kBlock);
  ends.reserve(kBlock);
  bool more = true;
  while (more) {
    texts.clear();
    chars.clear();
    owned.Clear();
    while (texts.size() < kBlock) {
      PyObject* value = PyIter_Next(iterator.ptr());
      if (!value) {
        if (PyErr_Occurred()) throw py::error_already_set();
        more = false;
        break;
      }
      owned.Add(value);
      CheckValue(value, "value");
      if (kind_ == Kind::Bytes) {
        texts.push_back(BytesOf(value));
        chars.push_back({0, nullptr, -1});
      } else if (IsAscii(value)) {
        texts.push_back(AsciiOf(value));
        chars.push_back({0, nullptr, -1});
      } else {
        texts.emplace_back();
        chars.push_back(CharsOf(value));
      }
    }

    std::size_t failed = texts.size();  // the first value that cannot be converted
    const auto edit = [&] {
      out.clear();
      ends.clear();
      plain.clear();
      statuses.clear();
      RV_COM6B::EditStatus status;
      for (std::size_t i = 0; i < texts.size(); ++i) {
        if (chars[i].length >= 0) {
          utf8Value.clear();
          AppendUtf8(chars[i], utf8Value);
          RV_COM6B::Utf8Edit edit = text_->Edit(utf8Value);
          if (!edit.ok()) {
            failed = i;
            error = std::move(edit.error);
            return;
          }
          out += edit.text;
          status = edit.status;
          plain.push_back(false);
        } else {
          const std::size_t start = out.size();
          Raw().EditTo(texts[i], out, status);
          const bool ascii =
              kind_ == Kind::Bytes || Cp932::SameInUtf8(std::string_view(out).substr(start));
          if (!ascii) {
            utf8.clear();
            Cp932::AppendUtf8(std::string_view(out).substr(start), utf8);
            out.resize(start);
            out += utf8;
          }
          plain.push_back(ascii);
        }
        ends.push_back(out.size());
        if (withStatus) statuses.push_back(status);
      }
    };
    if (texts.size() >= kReleaseFrom) {
      py::gil_scoped_release release;
      edit();
    } else {
      edit();
    }
    if (failed < texts.size()) {
      throw py::value_error("item " + std::to_string(count + static_cast<Py_ssize_t>(failed)) +
                            ": " + error);
    }

    std::size_t start = 0;
    for (std::size_t i = 0; i < ends.size(); ++i) {
      const std::string_view text(out.data() + start, ends[i] - start);
      start = ends[i];
      py::object result = kind_ == Kind::Bytes ? Bytes(text)
                          : plain[i]           ? AsciiStr(text)
                                               : Utf8Str(text);
      if (withStatus) result = Outcome(std::move(result), statuses[i], true);
      if (count < hint) {
        PyList_SET_ITEM(results.ptr(), count, result.release().ptr());
      } else if (PyList_Append(results.ptr(), result.ptr()) != 0) {
        throw py::error_already_set();
      }
      ++count;
    }
    if (PyErr_CheckSignals() != 0) throw py::error_already_set();
  }
  // Fewer values than announced: the unused places go.
  if (count < hint && PyList_SetSlice(results.ptr(), count, hint, nullptr) != 0) {
    throw py::error_already_set();
  }
  return results;
}

/// num_edit_str: both texts of one kind.
py::object NumEditStr(py::handle value, py::handle pattern, bool withStatus) {
  const Kind kind = KindOf(value, "value");
  if (KindOf(pattern, "pattern") != kind) {
    throw py::type_error(std::string("value and pattern must be of one kind, not ") +
                         TypeName(value) + " and " + TypeName(pattern));
  }
  RV_COM6B::EditStatus status;
  if (kind == Kind::Bytes) {
    return Outcome(Bytes(RV_COM6B::NumEditStr(BytesOf(value), BytesOf(pattern), status)), status,
                   withStatus);
  }
  if (IsAscii(value) && IsAscii(pattern)) {
    return Outcome(Result(RV_COM6B::NumEditStr(AsciiOf(value), AsciiOf(pattern), status), kind),
                   status, withStatus);
  }
  RV_COM6B::Utf8Edit edit = RV_COM6B::NumEditStrUtf8(Utf8Of(value), Utf8Of(pattern));
  if (!edit.ok()) Unconvertible(edit.error);
  return Outcome(Utf8Str(edit.text), edit.status, withStatus);
}

bool IsPlainNumber(py::handle value) {
  if (KindOf(value, "value") == Kind::Bytes) return RV_COM6B::IsPlainNumber(BytesOf(value));
  if (IsAscii(value)) return RV_COM6B::IsPlainNumber(AsciiOf(value));
  return RV_COM6B::IsPlainNumberUtf8(Utf8Of(value));
}

}  // namespace

void BindLintProbe(py::module_& m);  // LintProbe.cpp
void BindCobol(py::module_& m);      // Cobol.cpp

PYBIND11_MODULE(rvnumedit, m) {
  // Each docstring opens with its signature in Python's types.
  py::options options;
  options.disable_function_signatures();
  m.doc() = R"(Numeric editing after the manner of a COBOL numeric-edited picture.

A value text such as "-1234.5" is edited under a pattern such as
"---,--9.99" into a text exactly as wide as the pattern: digits right-aligned,
commas inserted, leading zeros blanked, the fraction truncated (never
rounded) or padded, a floating sign or currency sign, or '*' across the
integer positions when the value does not fit.

Texts are str or bytes, never mixed:
  str    converted to and from code page 932 as the numedit command converts:
         '\' and '¥' are the currency sign, which results show as '¥';
  bytes  code page 932 bytes, passed to the routine and back untouched.
A character with no code page 932 form raises ValueError with numedit's
message; any other type raises TypeError.

With status=True an edit gives (result, word), the word saying what the
edit did that the result may not show: "overflow", "no-sign-room",
"sign-lost", "truncated" or "ok".)";

  m.def(
      "num_edit_str", &NumEditStr, py::arg("value"), py::arg("pattern"), py::kw_only(),
      py::arg("status") = false,
      R"(num_edit_str(value: str | bytes, pattern: str | bytes, *, status: bool = False) -> str | bytes | tuple

Edits `value` under `pattern` and returns the result, of their kind.

Both are str, or both bytes. An empty pattern means "---------9".
With status=True, returns (result, status word).

>>> num_edit_str("-1234.5", "---,--9.99")
' -1,234.50'
>>> num_edit_str("12.345", "ZZ9.99", status=True)
(' 12.34', 'truncated')
)");

  m.def("is_plain_number", &IsPlainNumber, py::arg("value"),
        R"(is_plain_number(value: str | bytes) -> bool

True when `value` (str or bytes) is a plain number, which the routine edits as it reads.

Leading spaces, at most one sign before or right after the number, an
optional currency sign ('¥' or '\'), ASCII digits optionally grouped by ','
in threes, and at most one point with a digit after it.

>>> is_plain_number("-1,234.5"), is_plain_number("12-34")
(True, False)
)");

  py::class_<Pattern>(m, "NumEditPattern", R"(A pattern analysed once, to edit many values.

A str pattern edits str values, a bytes pattern bytes values; each result is
what num_edit_str gives for the same texts. Pickles, so it can be sent to
worker processes; immutable, so threads may share one.)")
      .def(py::init<py::handle>(), py::arg("pattern"),
           "__init__(self, pattern: str | bytes) -> None\n\n"
           "Analyses `pattern` (str or bytes); an empty pattern means \"---------9\".")
      .def("edit", &Pattern::Edit, py::arg("value"), py::kw_only(), py::arg("status") = false,
           "edit(self, value: str | bytes, *, status: bool = False) -> str | bytes | tuple\n\n"
           "The edited text of `value`; with status=True, (text, status word).")
      .def(
          "edit_many", &Pattern::EditMany, py::arg("values"), py::kw_only(),
          py::arg("status") = false,
          R"(edit_many(self, values: Iterable[str] | Iterable[bytes], *, status: bool = False) -> list

The edited texts of `values`, any iterable of str or of bytes, in order.

The loop runs in C++ with the GIL released while it edits, so threads edit in
parallel; Ctrl-C is honoured on a long list. A value of the wrong kind raises
TypeError, one that cannot be converted ValueError naming its index. With
status=True, a (text, status word) pair for each value.)")
      .def_property_readonly(
          "width", [](const Pattern& self) { return self.Raw().Width(); },
          "Width of every result, in code page 932 bytes.")
      .def_property_readonly("pattern", &Pattern::Given, "The pattern as it was given.")
      .def("__repr__",
           [](const Pattern& self) {
             return "NumEditPattern(" + py::repr(self.Given()).cast<std::string>() + ")";
           })
      .def(py::pickle([](const Pattern& self) { return py::make_tuple(self.Given()); },
                      [](const py::tuple& state) {
                        if (state.size() != 1) throw std::runtime_error("bad NumEditPattern state");
                        return Pattern(state[0]);
                      }));
  BindLintProbe(m);
  BindCobol(m);
}
