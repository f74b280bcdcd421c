// rvnumedit: the numeric edit routine for Python, a thin binding over its C++ interface.
#include <pybind11/pybind11.h>

#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Cp932.h"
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

/// The UTF-8 form of a str: its own cached form. A str holding a lone
/// surrogate has none; its bytes are then kept in `holder` as they are, for
/// the code page 932 conversion to report as invalid UTF-8.
std::string_view Utf8Of(py::handle str, py::object& holder) {
  Py_ssize_t size = 0;
  if (const char* data = PyUnicode_AsUTF8AndSize(str.ptr(), &size)) {
    return {data, static_cast<std::size_t>(size)};
  }
  PyErr_Clear();
  holder = py::reinterpret_steal<py::object>(
      PyUnicode_AsEncodedString(str.ptr(), "utf-8", "surrogatepass"));
  if (!holder) throw py::error_already_set();
  return BytesOf(holder);
}

/// True when the str is ASCII: its characters are then its code page 932
/// bytes ('\' being 0x5C either way), with no conversion.
bool IsAscii(py::handle str) { return PyUnicode_IS_ASCII(str.ptr()); }

std::string_view AsciiOf(py::handle str) {
  return {static_cast<const char*>(PyUnicode_DATA(str.ptr())),
          static_cast<std::size_t>(PyUnicode_GET_LENGTH(str.ptr()))};
}

/// Code page 932 bytes of a str, as numedit converts them; raises
/// ValueError naming the text (`name`: VALUE or PATTERN), as numedit does.
std::string Cp932Of(py::handle str, const char* name) {
  if (IsAscii(str)) return std::string(AsciiOf(str));
  py::object holder;
  std::string bytes, error;
  if (!Cp932::AppendFromUtf8(Utf8Of(str, holder), Cp932::Unmappable::Fail, bytes, error)) {
    throw py::value_error(std::string(name) + ": " + error);
  }
  return bytes;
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

/// A pattern analysed once; edits values of the kind it was given in.
class Pattern {
 public:
  explicit Pattern(py::handle pattern)
      : kind_(KindOf(pattern, "pattern")),
        given_(kind_ == Kind::Bytes ? std::string(BytesOf(pattern)) : std::string()),
        raw_(kind_ == Kind::Bytes ? std::string_view(given_) : Compiled(pattern, given_)) {}

  Kind kind() const { return kind_; }
  const RV_COM6B::NumEditPattern& raw() const { return raw_; }

  /// The pattern as it was given.
  py::object Given() const { return kind_ == Kind::Bytes ? Bytes(given_) : Utf8Str(given_); }

  py::object Edit(py::handle value) const {
    CheckValue(value, "value");
    std::string out;
    if (kind_ == Kind::Bytes) {
      raw_.EditTo(BytesOf(value), out);
    } else if (IsAscii(value)) {
      raw_.EditTo(AsciiOf(value), out);
    } else {
      raw_.EditTo(Cp932Of(value, "VALUE"), out);
    }
    return Result(out, kind_);
  }

  py::list EditMany(py::handle values) const;

 private:
  // Converts a str pattern, keeping its UTF-8 form in `given` for pickling.
  static std::string Compiled(py::handle pattern, std::string& given) {
    std::string bytes = Cp932Of(pattern, "PATTERN");
    py::object holder;
    given = std::string(Utf8Of(pattern, holder));
    return bytes;
  }

  void CheckValue(py::handle value, const char* what) const {
    if (KindOf(value, what) != kind_) {
      throw py::type_error(std::string("a ") + KindName(kind_) + " pattern edits " +
                           KindName(kind_) + " values, not " + TypeName(value));
    }
  }

  Kind kind_;
  std::string given_;  // the pattern: its bytes, or the UTF-8 of its str
  RV_COM6B::NumEditPattern raw_;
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

py::list Pattern::EditMany(py::handle values) const {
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
  std::vector<std::string_view> texts;  // each value's bytes: code page 932, or UTF-8 of a str
  std::vector<bool> converted;          // a str value that needs converting
  std::vector<py::object> holders;      // UTF-8 of strs with lone surrogates
  std::string out;                      // the block's results, one after another
  std::vector<std::size_t> ends;        // where each result ends in `out`
  std::vector<bool> plain;              // a result that is ASCII in a str
  std::string bytes, utf8, error;
  texts.reserve(kBlock);
  ends.reserve(kBlock);
  bool more = true;
  while (more) {
    texts.clear();
    converted.clear();
    holders.clear();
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
        converted.push_back(false);
      } else if (IsAscii(value)) {
        texts.push_back(AsciiOf(value));
        converted.push_back(false);
      } else {
        py::object holder;
        texts.push_back(Utf8Of(value, holder));
        if (holder) holders.push_back(std::move(holder));
        converted.push_back(true);
      }
    }

    std::size_t failed = texts.size();  // the first value that cannot be converted
    const auto edit = [&] {
      out.clear();
      ends.clear();
      plain.clear();
      for (std::size_t i = 0; i < texts.size(); ++i) {
        std::string_view text = texts[i];
        if (converted[i]) {
          bytes.clear();
          if (!Cp932::AppendFromUtf8(text, Cp932::Unmappable::Fail, bytes, error)) {
            failed = i;
            return;
          }
          text = bytes;
        }
        const std::size_t start = out.size();
        raw_.EditTo(text, out);
        const bool ascii =
            kind_ == Kind::Bytes || Cp932::SameInUtf8(std::string_view(out).substr(start));
        if (!ascii) {
          utf8.clear();
          Cp932::AppendUtf8(std::string_view(out).substr(start), utf8);
          out.resize(start);
          out += utf8;
        }
        ends.push_back(out.size());
        plain.push_back(ascii);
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
                            ": VALUE: " + error);
    }

    std::size_t start = 0;
    for (std::size_t i = 0; i < ends.size(); ++i) {
      const std::string_view text(out.data() + start, ends[i] - start);
      start = ends[i];
      py::object result = kind_ == Kind::Bytes ? Bytes(text)
                          : plain[i]           ? AsciiStr(text)
                                               : Utf8Str(text);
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
py::object NumEditStr(py::handle value, py::handle pattern) {
  const Kind kind = KindOf(value, "value");
  if (KindOf(pattern, "pattern") != kind) {
    throw py::type_error(std::string("value and pattern must be of one kind, not ") +
                         TypeName(value) + " and " + TypeName(pattern));
  }
  if (kind == Kind::Bytes) return Bytes(RV_COM6B::NumEditStr(BytesOf(value), BytesOf(pattern)));
  // numedit converts the value first, then the pattern.
  const std::string valueBytes = Cp932Of(value, "VALUE");
  return Result(RV_COM6B::NumEditStr(valueBytes, Cp932Of(pattern, "PATTERN")), kind);
}

}  // namespace

PYBIND11_MODULE(rvnumedit, m) {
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
A character with no code page 932 form raises ValueError; any other type
raises TypeError.)";

  m.def("num_edit_str", &NumEditStr, py::arg("value"), py::arg("pattern"),
        R"(Edits `value` under `pattern` and returns the result, of their kind.

Both are str, or both bytes. An empty pattern means "---------9".

>>> num_edit_str("-1234.5", "---,--9.99")
' -1,234.50'
)");

  py::class_<Pattern>(m, "NumEditPattern", R"(A pattern analysed once, to edit many values.

A str pattern edits str values, a bytes pattern bytes values; each result is
what num_edit_str gives for the same texts. Pickles, so it can be sent to
worker processes; immutable, so threads may share one.)")
      .def(py::init<py::handle>(), py::arg("pattern"),
           "Analyses `pattern` (str or bytes); an empty pattern means \"---------9\".")
      .def("edit", &Pattern::Edit, py::arg("value"), "The edited text of `value`.")
      .def("edit_many", &Pattern::EditMany, py::arg("values"),
           R"(The edited texts of `values`, any iterable of str or of bytes, in order.

The loop runs in C++ with the GIL released while it edits, so threads edit in
parallel; Ctrl-C is honoured on a long list. A value of the wrong kind raises
TypeError, one that cannot be converted ValueError naming its index.)")
      .def_property_readonly(
          "width", [](const Pattern& self) { return self.raw().Width(); },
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
}
