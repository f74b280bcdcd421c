// SPDX-License-Identifier: MIT
// NumEditPattern.edit_many: values read, edited and returned a block at a time.
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Cp932.h"
#include "Pattern.h"

namespace RvNumEditPy {

namespace {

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

}  // namespace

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

}  // namespace RvNumEditPy
