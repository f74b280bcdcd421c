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
  PyObject* operator[](std::size_t i) const { return values_[i]; }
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

py::list Pattern::EditMany(py::handle values, bool withStatus, bool strict) const {
  if (PyUnicode_Check(values.ptr()) || PyBytes_Check(values.ptr())) {
    throw py::type_error(std::string("values must be an iterable of ") + KindName(kind_) +
                         ", not a single " + TypeName(values));
  }
  const py::iterator iterator = py::iter(values);
  const Py_ssize_t hint = PyObject_LengthHint(values.ptr(), 0);
  if (hint < 0) throw py::error_already_set();
  // The list is made at the size the values announce, and filled in place;
  // a size that cannot be had is a MemoryError, as list() makes it.
  const auto results = py::reinterpret_steal<py::list>(PyList_New(hint));
  if (!results) throw py::error_already_set();
  Py_ssize_t count = 0;

  OwnedValues owned;              // the block's values
  OwnedValues numbers;            // the texts made of its numbers
  std::vector<ValueText> texts;   // each value as the routine reads it
  std::string out;                // the block's results, one after another
  std::vector<std::size_t> ends;  // where each result ends in `out`
  std::vector<bool> plain;        // a result that is ASCII in a str
  std::vector<RV_COM6B::EditStatus> statuses;
  std::string utf8, utf8Value, error;
  texts.reserve(kBlock);
  ends.reserve(kBlock);
  bool more = true;
  while (more) {
    texts.clear();
    owned.Clear();
    numbers.Clear();
    while (texts.size() < kBlock) {
      PyObject* value = PyIter_Next(iterator.ptr());
      if (!value) {
        if (PyErr_Occurred()) throw py::error_already_set();
        more = false;
        break;
      }
      owned.Add(value);
      py::object number;
      texts.push_back(ReadValue(value, kind_, number));
      if (number) numbers.Add(number.release().ptr());
    }

    std::size_t failed = texts.size();  // the first value refused
    bool notPlain = false;              // refused by `strict`, else by the conversion
    const auto edit = [&] {
      out.clear();
      ends.clear();
      plain.clear();
      statuses.clear();
      RV_COM6B::EditStatus status;
      for (std::size_t i = 0; i < texts.size(); ++i) {
        if (texts[i].Converted()) {
          utf8Value.clear();
          AppendUtf8(texts[i].chars, utf8Value);
          if (strict && !RV_COM6B::IsPlainNumberUtf8(utf8Value)) {
            failed = i;
            notPlain = true;
            return;
          }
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
          if (strict && !RV_COM6B::IsPlainNumber(texts[i].bytes)) {
            failed = i;
            notPlain = true;
            return;
          }
          const std::size_t start = out.size();
          Raw().EditTo(texts[i].bytes, out, status);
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
      const std::string item =
          "item " + std::to_string(count + static_cast<Py_ssize_t>(failed)) + ": ";
      if (notPlain) NotPlainNumber(owned[failed], item);
      throw py::value_error(item + error);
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
