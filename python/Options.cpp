// SPDX-License-Identifier: MIT
// The keyword options of a call, checked by name and type; COBOL's choice
// options' words read by the interface's table.
#include "Options.h"

#include <stdexcept>
#include <string>

#include "Facts.h"
#include "Values.h"

namespace RvNumEditPy {

namespace {

bool Named(PyObject* key, const char* name) {
  return PyUnicode_CompareWithASCIIString(key, name) == 0;
}

/// The index of the choice option `name` in the interface's table.
constexpr std::size_t ChoiceIndex(std::string_view name) {
  std::size_t i = 0;
  while (i < CobolItem::kChoices && RvNumEditFacts::kCobolChoices[i].name != name) ++i;
  return i;
}
constexpr std::size_t kStored = ChoiceIndex("STORED");
static_assert(kStored < CobolItem::kChoices, "the table has the option STORED");

/// The field of `entry` that the table names `c`.
unsigned& Field(rvnumedit_cobol_options& entry, std::string_view c) {
  if (c == "value_form") return entry.value_form;
  if (c == "charset") return entry.charset;
  if (c == "dialect") return entry.dialect;
  throw std::logic_error("rvnumedit: no field " + std::string(c) + " of rvnumedit_cobol_options");
}

/// The choice option `i`'s words, each quoted: "'number', 'raw', 'hex'".
std::string Words(std::size_t i) {
  const RvNumEditFacts::CobolChoiceOption& option = RvNumEditFacts::kCobolChoices[i];
  std::string words;
  for (unsigned k = 0; k < option.count; ++k) {
    (((words += k == 0 ? "'" : ", '") += option.choices[k].word) += '\'');
  }
  return words;
}

}  // namespace

bool CobolItem::Raw() const { return values[kStored] == RVNUMEDIT_VALUE_BYTES; }
bool CobolItem::Hex() const { return values[kStored] == RVNUMEDIT_VALUE_HEX; }

const char* CobolItem::Word(std::size_t i) const {
  const RvNumEditFacts::CobolChoiceOption& option = RvNumEditFacts::kCobolChoices[i];
  for (unsigned k = 0; k < option.count; ++k) {
    if (option.choices[k].value == values[i]) return option.choices[k].word;
  }
  throw std::logic_error("rvnumedit: a value with no word");
}

std::string_view CobolItem::Record(py::handle value, const char* call) const {
  if (!PyBytes_Check(value.ptr())) {
    throw py::type_error(std::string(call) + "(): with " +
                         RvNumEditFacts::kCobolChoices[kStored].python + "='" + Word(kStored) +
                         "' a value is the bytes the sending item stores, not " + TypeName(value));
  }
  return {PyBytes_AS_STRING(value.ptr()), static_cast<std::size_t>(PyBytes_GET_SIZE(value.ptr()))};
}

void CobolItem::CheckHexText(py::handle value, const char* call) const {
  if (!IsText(value)) {
    throw py::type_error(std::string(call) + "(): with " +
                         RvNumEditFacts::kCobolChoices[kStored].python + "='" + Word(kStored) +
                         "' a value is the stored bytes as hexadecimal text, not " +
                         TypeName(value));
  }
}

void CobolItem::Fill(rvnumedit_cobol_options& entry, std::string& storage) const {
  if (sending.is_none() && values == decltype(values){}) return;  // the entry's own zeros
  if (!sending.is_none()) {
    const std::string_view text =
        LibraryText(TextOf(sending), storage, false, RvNumEditFacts::kCobolSending.name);
    entry.sending = text.data();
    entry.sending_length = text.size();
  }
  for (std::size_t i = 0; i < kChoices; ++i) {
    Field(entry, RvNumEditFacts::kCobolChoices[i].c) = values[i];
  }
}

unsigned ChoiceValue(std::size_t i, py::handle word, const char* call) {
  const RvNumEditFacts::CobolChoiceOption& option = RvNumEditFacts::kCobolChoices[i];
  if (!PyUnicode_Check(word.ptr())) {
    throw py::type_error(std::string(call) + "(): " + option.python + " must be a str (" +
                         Words(i) + "), not " + TypeName(word));
  }
  for (unsigned k = 0; k < option.count; ++k) {
    if (Named(word.ptr(), option.choices[k].word)) return option.choices[k].value;
  }
  RaiseValueError(std::string(call) + "(): " + option.python + "=" +
                      py::repr(word).cast<std::string>() + " is none of its words: " + Words(i),
                  "BAD_OPTION");
}

namespace {

/// Whether `key` names COBOL's sending item or one of its choice options.
bool ItemKey(PyObject* key) {
  bool named = Named(key, RvNumEditFacts::kCobolSending.python);
  for (const RvNumEditFacts::CobolChoiceOption& option : RvNumEditFacts::kCobolChoices) {
    named = named || Named(key, option.python);
  }
  return named;
}

}  // namespace

void Keywords::Check(const char* call, std::initializer_list<const char*> flags,
                     std::initializer_list<const char*> objects, bool cobol) const {
  given_.ForEach([&](PyObject* key, PyObject* value) {
    bool flag = false, object = false;
    for (const char* name : flags) flag = flag || Named(key, name);
    for (const char* name : objects) object = object || Named(key, name);
    for (const RvNumEditFacts::CobolFlag& option : RvNumEditFacts::kCobolFlags) {
      flag = flag || (cobol && Named(key, option.python));
    }
    bool text = false;  // one of COBOL's text options
    for (const RvNumEditFacts::CobolOption& option : RvNumEditFacts::kCobolOptions) {
      text = text || (cobol && Named(key, option.python));
    }
    const bool item = cobol && ItemKey(key);
    if (!flag && !object && !text && !item) {
      std::string known;
      const auto add = [&](const char* name) { (known += known.empty() ? "" : ", ") += name; };
      for (const char* name : objects) add(name);
      for (const char* name : flags) add(name);
      for (const RvNumEditFacts::CobolFlag& option : RvNumEditFacts::kCobolFlags) {
        if (cobol) add(option.python);
      }
      for (const RvNumEditFacts::CobolOption& option : RvNumEditFacts::kCobolOptions) {
        if (cobol) add(option.python);
      }
      if (cobol) add(RvNumEditFacts::kCobolSending.python);
      for (const RvNumEditFacts::CobolChoiceOption& option : RvNumEditFacts::kCobolChoices) {
        if (cobol) add(option.python);
      }
      throw py::type_error(std::string(call) + "() got an unexpected keyword argument " +
                           py::repr(key).cast<std::string>() + " (it takes " +
                           (known.empty() ? "none" : known) + ")");
    }
    if (flag && !PyBool_Check(value)) {
      throw py::type_error(std::string(call) + "(): " + py::str(key).cast<std::string>() +
                           " must be True or False, not " + TypeName(value));
    }
    if (text && value != Py_None && !IsText(value)) {
      throw py::type_error(std::string(call) + "(): " + py::str(key).cast<std::string>() +
                           " must be str, bytes or None, not " + TypeName(value));
    }
    if (item && Named(key, RvNumEditFacts::kCobolSending.python) && value != Py_None &&
        !PyUnicode_Check(value)) {
      throw py::type_error(std::string(call) + "(): " + py::str(key).cast<std::string>() +
                           " must be str or None, not " + TypeName(value));
    }
  });
}

PyObject* Keywords::Find(const char* name) const {
  PyObject* found = nullptr;
  given_.ForEach([&](PyObject* key, PyObject* value) {
    if (found == nullptr && Named(key, name)) found = value;
  });
  return found;
}

CobolItem Keywords::Item(const char* call) const {
  CobolItem item;
  if (given_.Empty()) return item;
  item.sending = py::reinterpret_borrow<py::object>(Object(RvNumEditFacts::kCobolSending.python));
  for (std::size_t i = 0; i < CobolItem::kChoices; ++i) {
    PyObject* const word = Find(RvNumEditFacts::kCobolChoices[i].python);
    if (word != nullptr) item.values[i] = ChoiceValue(i, word, call);
  }
  return item;
}

unsigned Keywords::CobolFlags() const {
  unsigned flags = 0;
  for (const RvNumEditFacts::CobolFlag& option : RvNumEditFacts::kCobolFlags) {
    if (Flag(option.python)) flags |= option.flag;
  }
  return flags;
}

}  // namespace RvNumEditPy
