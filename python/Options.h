// SPDX-License-Identifier: MIT
// The keyword options of a call: bools by name, COBOL's by the names of the
// C interface's table, its sending item and choice options with their words.
#ifndef RVNUMEDIT_PYTHON_OPTIONS_H
#define RVNUMEDIT_PYTHON_OPTIONS_H

#include <pybind11/pybind11.h>

#include <array>
#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <string>
#include <string_view>

#include "Facts.h"
#include "rvnumedit.h"

namespace RvNumEditPy {

namespace py = pybind11;

/// The keyword arguments of one call, borrowed for the call: a dict's items
/// (pybind11's kwargs), or a fast call's names and values but those it took
/// as its parameters. Nothing is made of them.
class KeywordArgs {
 public:
  // Not explicit: pybind11's kwargs pass as they are.
  KeywordArgs(py::handle dict = {})
      : dict_(dict.ptr() != nullptr && PyDict_GET_SIZE(dict.ptr()) != 0 ? dict.ptr() : nullptr) {}
  KeywordArgs(PyObject* names, PyObject* const* values, std::array<Py_ssize_t, 2> taken)
      : names_(names), values_(values), taken_(taken) {}

  bool Empty() const { return dict_ == nullptr && names_ == nullptr; }

  /// Calls `visit(key, value)` for each.
  template <class Visit>
  void ForEach(Visit visit) const {
    PyObject *key, *value;
    for (Py_ssize_t at = 0; dict_ != nullptr && PyDict_Next(dict_, &at, &key, &value);) {
      visit(key, value);
    }
    const Py_ssize_t count = names_ == nullptr ? 0 : PyTuple_GET_SIZE(names_);
    for (Py_ssize_t i = 0; i < count; ++i) {
      if (i != taken_[0] && i != taken_[1]) visit(PyTuple_GET_ITEM(names_, i), values_[i]);
    }
  }

 private:
  PyObject* dict_ = nullptr;
  PyObject* names_ = nullptr;
  PyObject* const* values_ = nullptr;
  std::array<Py_ssize_t, 2> taken_{-1, -1};
};

/// COBOL's sending item and choice options (stored, charset, dialect) of a
/// call or a picture, as the C interface takes them.
struct CobolItem {
  static constexpr std::size_t kChoices = std::size(RvNumEditFacts::kCobolChoices);

  py::object sending = py::none();          // the description as given, a str, or None
  std::array<unsigned, kChoices> values{};  // each choice option's value, in the table's order

  /// Whether each value is the bytes a sending item stores, or their
  /// hexadecimal text.
  bool Raw() const;
  bool Hex() const;
  /// The word of the value of choice option `i` (the table's).
  const char* Word(std::size_t i) const;
  /// The bytes of a stored record, `value`, which must be bytes (TypeError
  /// naming `call` else); borrowed from it.
  std::string_view Record(py::handle value, const char* call) const;
  /// TypeError, naming `call`, unless `value` is a text, as hexadecimal
  /// text is: a number is no record's bytes.
  void CheckHexText(py::handle value, const char* call) const;
  /// Sets the sending item and the choice options in `entry`; `storage`
  /// holds the description's bytes. ValueError for a lone surrogate.
  void Fill(rvnumedit_cobol_options& entry, std::string& storage) const;
};

/// The value of choice option `i` named by `word`, a str: ValueError (code
/// BAD_OPTION), naming `call` and the words the option takes, for another
/// word; TypeError for what is not a str.
unsigned ChoiceValue(std::size_t i, py::handle word, const char* call);

/// The keyword options given to one call. Each is a bool, but those named
/// in `objects`; with `cobol`, COBOL's options are taken too, by their
/// Python names in the interface's table: its flags as bools, its text
/// options (currency_sign, picture_symbol) as str, bytes or None, its
/// sending item as a str or None and its choice options as their words. A
/// name the call does not take, or a bool option given anything but True or
/// False, is a TypeError naming the call: nothing is quietly ignored or
/// taken for true.
class Keywords {
 public:
  Keywords(const char* call, const KeywordArgs& given, std::initializer_list<const char*> flags,
           std::initializer_list<const char*> objects = {}, bool cobol = false)
      : given_(given) {
    if (!given.Empty()) Check(call, flags, objects, cobol);
  }

  /// The bool option `name`, or `otherwise` when it is not given.
  bool Flag(const char* name, bool otherwise = false) const {
    PyObject* const value = given_.Empty() ? nullptr : Find(name);
    return value == nullptr ? otherwise : value == Py_True;
  }
  /// The option `name`, or None when it is not given (borrowed).
  py::handle Object(const char* name) const {
    PyObject* const value = Find(name);
    return value == nullptr ? Py_None : value;
  }
  /// The C interface's flags of COBOL's options given as True.
  unsigned CobolFlags() const;
  /// COBOL's text option `name` (a str, bytes or None, borrowed).
  py::handle CobolText(const char* name) const { return given_.Empty() ? Py_None : Object(name); }
  /// COBOL's sending item and choice options; ValueError, naming `call`,
  /// for a word that a choice option does not take.
  CobolItem Item(const char* call) const;

 private:
  void Check(const char* call, std::initializer_list<const char*> flags,
             std::initializer_list<const char*> objects, bool cobol) const;
  PyObject* Find(const char* name) const;

  KeywordArgs given_;
};

}  // namespace RvNumEditPy

#endif
