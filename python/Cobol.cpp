// SPDX-License-Identifier: MIT
// The bindings of rvnumedit.cobol_edit and rvnumedit.CobolPicture: COBOL's
// own numeric editing, beside the routine, with the routine's rules for
// str, bytes and numbers; its options, the sending item and the choice
// options' words by the names of the interface's table.
#include <pybind11/pybind11.h>

#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "Compiled.h"
#include "Facts.h"
#include "FastCall.h"
#include "OneShot.h"
#include "Options.h"

namespace py = pybind11;

using RvNumEditPy::Picture;

namespace {

// COBOL's text options, by their Python names in the interface's table.
constexpr const RvNumEditFacts::CobolOption& kCurrencySign = RvNumEditFacts::kCobolOptions[0];
constexpr const RvNumEditFacts::CobolOption& kPictureSymbol = RvNumEditFacts::kCobolOptions[1];
static_assert(std::string_view(kCurrencySign.name) == "CURRENCY_SIGN" &&
                  std::string_view(kPictureSymbol.name) == "PICTURE_SYMBOL",
              "the table's text options, in its order");

/// The interface's table of COBOL's options, flags, texts, the sending item
/// and the choice options, with their English texts.
py::object CobolFacts() {
  const py::object facts =
      py::module_::import("json").attr("loads")(py::str(rvnumedit_facts_json()));
  py::list sending;
  sending.append(facts["cobol_sending"]);
  return facts["cobol_flags"] + facts["cobol_options"] + sending + facts["cobol_choices"];
}

/// The English text of each word of the choice option `name`: "'number' (a
/// plain number, ...), 'raw' (...)".
std::string WordsText(const py::object& facts, const char* name) {
  for (const py::handle option : facts) {
    if (option["name"].cast<std::string>() != name) continue;
    std::string words;
    for (const py::handle choice : option["choices"]) {
      (((((words += words.empty() ? "'" : ", '") += choice["word"].cast<std::string>()) += "' (") +=
        choice["en"].cast<std::string>()) += ')');
    }
    return words;
  }
  throw std::logic_error(std::string("rvnumedit: no words for the option ") + name);
}

/// What the option `name` does, in English.
std::string OptionText(const py::object& facts, const char* name) {
  for (const py::handle option : facts) {
    if (option["name"].cast<std::string>() == name) return option["en"].cast<std::string>();
  }
  throw std::logic_error(std::string("rvnumedit: no text for the option ") + name);
}

/// COBOL's options as a signature's keywords: "decimal_comma: bool = False,
/// ..., currency_sign: str | bytes | None = None, ...".
std::string CobolSignature() {
  std::string signature;
  for (const RvNumEditFacts::CobolFlag& option : RvNumEditFacts::kCobolFlags) {
    ((signature += signature.empty() ? "" : ", ") += option.python) += ": bool = False";
  }
  for (const RvNumEditFacts::CobolOption& option : RvNumEditFacts::kCobolOptions) {
    ((signature += ", ") += option.python) += ": str | bytes | None = None";
  }
  ((signature += ", ") += RvNumEditFacts::kCobolSending.python) += ": str | None = None";
  for (const RvNumEditFacts::CobolChoiceOption& option : RvNumEditFacts::kCobolChoices) {
    ((((signature += ", ") += option.python) += ": str = '") += option.choices[0].word) += '\'';
  }
  return signature;
}

/// The options of a picture as keywords of a call: ", decimal_comma=True,
/// currency_sign='F'".
std::string CobolKeywords(const Picture& picture) {
  std::string keywords;
  for (const RvNumEditFacts::CobolFlag& option : RvNumEditFacts::kCobolFlags) {
    if ((picture.Flags() & option.flag) != 0) ((keywords += ", ") += option.python) += "=True";
  }
  for (const auto& [option, value] : {std::pair{&kCurrencySign, picture.CurrencySign()},
                                      std::pair{&kPictureSymbol, picture.PictureSymbol()}}) {
    if (!value.is_none()) {
      (((keywords += ", ") += option->python) += '=') += py::repr(value).cast<std::string>();
    }
  }
  const RvNumEditPy::CobolItem& item = picture.Item();
  if (!item.sending.is_none()) {
    (((keywords += ", ") += RvNumEditFacts::kCobolSending.python) += '=') +=
        py::repr(item.sending).cast<std::string>();
  }
  for (std::size_t i = 0; i < RvNumEditPy::CobolItem::kChoices; ++i) {
    if (item.values[i] != RvNumEditFacts::kCobolChoices[i].choices[0].value) {
      ((((keywords += ", ") += RvNumEditFacts::kCobolChoices[i].python) += "='") += item.Word(i)) +=
          '\'';
    }
  }
  return keywords;
}

PyObject* CobolEditCall(PyObject* /*module*/, PyObject* const* args, Py_ssize_t nargs,
                        PyObject* kwnames) {
  return RvNumEditPy::Answer([&] {
    const RvNumEditPy::Arguments given("cobol_edit", args, nargs, kwnames, {"value", "picture"});
    return RvNumEditPy::CobolEdit(given[0], given[1], given.Options());
  });
}

PyMethodDef kCobolEdit = {
    "cobol_edit", reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(CobolEditCall)),
    METH_FASTCALL | METH_KEYWORDS, nullptr};

PyObject* PictureEditCall(PyObject* self, PyObject* const* args, Py_ssize_t nargs,
                          PyObject* kwnames) {
  return RvNumEditPy::Answer([&] {
    const RvNumEditPy::Arguments given("CobolPicture.edit", args, nargs, kwnames, {"value"});
    return py::cast<const Picture&>(py::handle(self)).Edit(given[0], given.Options());
  });
}

PyMethodDef kPictureEdit = {
    "edit", reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(PictureEditCall)),
    METH_FASTCALL | METH_KEYWORDS,
    "edit(self, value: str | bytes | int | float | Decimal, *, status: bool = False) -> "
    "str | bytes | tuple\n\n"
    "The edited text of `value` (of the picture's kind, or a number); with status=True, "
    "(text, status word). A value that is not a plain number raises ValueError."};

}  // namespace

void BindCobol(py::module_& m) {
  const std::string options = CobolSignature();
  const py::object facts = CobolFacts();
  std::string prose;
  for (const RvNumEditFacts::CobolFlag& option : RvNumEditFacts::kCobolFlags) {
    ((prose += "  ") += option.python) += ": " + OptionText(facts, option.name) + ".\n";
  }
  std::string textProse;
  for (const RvNumEditFacts::CobolOption& option : RvNumEditFacts::kCobolOptions) {
    ((textProse += "  ") += option.python) += ": " + OptionText(facts, option.name) + ".\n";
  }
  std::string itemProse = std::string("  ") + RvNumEditFacts::kCobolSending.python + ": " +
                          OptionText(facts, RvNumEditFacts::kCobolSending.name) +
                          "; a str, ASCII, or None.\n";
  for (const RvNumEditFacts::CobolChoiceOption& option : RvNumEditFacts::kCobolChoices) {
    ((itemProse += "  ") += option.python) +=
        ": " + OptionText(facts, option.name) + ": " + WordsText(facts, option.name) + ".\n";
  }
  // Made once, for as long as the module is loaded.
  static const std::string doc =
      "cobol_edit(value: str | bytes | int | float | Decimal, picture: str | bytes, *, " + options +
      ", status: bool = False) -> str | bytes | tuple\n\n" +
      R"(Edits `value` under the numeric-edited `picture` by COBOL's own rules, as a
MOVE of the number into an item of that PICTURE does, and returns the
result, of the picture's kind.

Both are str, or both bytes; or `value` is a number, edited as the plain
decimal text of its exact value, as num_edit_str takes it. The currency
symbol is '¥' (or '\') or '$', and the result shows the one the picture
used, unless currency_sign names the program's own. The options, each True
or False:
)" + prose +
      R"(and CURRENCY SIGN IS, each None or a text of the picture's kind:
)" + textProse +
      R"(Without picture_symbol the currency sign is one character, the picture's
symbol; with it the string may be longer, and takes its every column.
The sending item, as a program declares it, and the options that take one
of a few words, the first word the default:
)" + itemProse +
      R"(With stored='raw' the value is bytes holding the record exactly, a NUL
a byte like any other, under a picture of either kind; with stored='hex',
a text of the picture's kind. A word an option does not take raises
ValueError (BAD_OPTION) naming the words it takes.
A picture the language refuses, or a value that is not a plain number,
raises ValueError with the library's message and its .code (BAD_PICTURE,
NOT_A_NUMBER); a currency sign it refuses, BAD_OPTION. Integer digits that do not fit are lost from the left
("overflow"), fraction digits dropped ("truncated"). With status=True,
returns (result, status word).

>>> cobol_edit("1234.5", "***,**9.99")
'**1,234.50'
>>> cobol_edit("-12", "ZZ9CR", status=True)
(' 12CR', 'ok')
>>> from decimal import Decimal
>>> cobol_edit(Decimal("1.5"), "ZZ9.99")
'  1.50'
>>> cobol_edit("1234", "UU,UU9", currency_sign="EUR ", picture_symbol="U")
'EUR 1,234'
>>> cobol_edit(b"\x12\x34\x5d", "ZZ9.99-", sending="S9(3)V99 COMP-3", stored="raw")
'123.45-'
)";
  kCobolEdit.ml_doc = doc.c_str();
  RvNumEditPy::AddFunction(m, kCobolEdit);

  py::class_<Picture> picture(m, "CobolPicture",
                              R"(A COBOL picture compiled once, to edit many values.

A str picture edits str values, a bytes picture bytes values, and either
numbers; each result is what cobol_edit gives for the same value and
options. Creating one raises ValueError for a picture the language refuses.
Pickles; immutable, so threads may share one.)");
  picture
      .def(py::init([](py::handle text, const py::kwargs& given) {
             const RvNumEditPy::Keywords keywords("CobolPicture", given, {}, {}, true);
             return Picture(text, keywords.CobolFlags(), keywords.CobolText(kCurrencySign.python),
                            keywords.CobolText(kPictureSymbol.python),
                            keywords.Item("CobolPicture"));
           }),
           py::arg("picture"),
           ("__init__(self, picture: str | bytes, *, " + options +
            ") -> None\n\n"
            "Compiles `picture` (str or bytes) by COBOL's rules; ValueError names the column "
            "and the rule of a picture the language refuses.")
               .c_str())
      .def(
          "edit_many",
          [](const Picture& self, py::handle values, const py::kwargs& options) {
            return self.EditMany(values, options);
          },
          py::arg("values"),
          "edit_many(self, values: Iterable[str | int | float | Decimal] | Iterable[bytes | int "
          "| float | Decimal], *, status: bool = False) -> list\n\n"
          "The edited texts of `values`, any iterable of texts of the picture's kind or "
          "numbers (a pandas column, say), in order, edited with the GIL released; a value "
          "that is not a plain number raises ValueError naming its index. With stored='raw', "
          "each value is a record's bytes; one that the sending item does not store raises "
          "ValueError naming its index and the byte.")
      .def_property_readonly("width", &Picture::Width,
                             "Width of every result, in code page 932 bytes.")
      .def_property_readonly("picture", &Picture::Given, "The picture as it was given.");
  for (const RvNumEditFacts::CobolFlag& option : RvNumEditFacts::kCobolFlags) {
    const unsigned flag = option.flag;
    picture.def_property_readonly(
        option.python, [flag](const Picture& self) { return (self.Flags() & flag) != 0; },
        ("Whether the option is on: " + OptionText(facts, option.name) + " (RVNUMEDIT_" +
         option.name + ").")
            .c_str());
  }
  picture
      .def_property_readonly(
          kCurrencySign.python, &Picture::CurrencySign,
          ("CURRENCY SIGN IS as given, or None: " + OptionText(facts, kCurrencySign.name) + ".")
              .c_str())
      .def_property_readonly(
          kPictureSymbol.python, &Picture::PictureSymbol,
          ("WITH PICTURE SYMBOL as given, or None: " + OptionText(facts, kPictureSymbol.name) + ".")
              .c_str())
      .def_property_readonly(
          RvNumEditFacts::kCobolSending.python,
          [](const Picture& self) { return self.Item().sending; },
          ("The sending item's description as given, or None: " +
           OptionText(facts, RvNumEditFacts::kCobolSending.name) + ".")
              .c_str());
  for (std::size_t i = 0; i < RvNumEditPy::CobolItem::kChoices; ++i) {
    const RvNumEditFacts::CobolChoiceOption& option = RvNumEditFacts::kCobolChoices[i];
    picture.def_property_readonly(
        option.python, [i](const Picture& self) { return py::str(self.Item().Word(i)); },
        ("The word of the option: " + OptionText(facts, option.name) + ": " +
         WordsText(facts, option.name) + ".")
            .c_str());
  }
  picture
      .def("__repr__",
           [](const Picture& self) {
             return "CobolPicture(" + py::repr(self.Given()).cast<std::string>() +
                    CobolKeywords(self) + ")";
           })
      .def(py::pickle(
          [](const Picture& self) {
            py::list state;
            state.append(self.Given());
            for (const RvNumEditFacts::CobolFlag& option : RvNumEditFacts::kCobolFlags) {
              state.append(py::bool_((self.Flags() & option.flag) != 0));
            }
            state.append(self.CurrencySign());
            state.append(self.PictureSymbol());
            state.append(self.Item().sending);
            for (std::size_t i = 0; i < RvNumEditPy::CobolItem::kChoices; ++i) {
              state.append(py::str(self.Item().Word(i)));
            }
            return py::tuple(state);
          },
          [](const py::tuple& state) {
            unsigned flags = 0;
            std::size_t at = 1;
            for (const RvNumEditFacts::CobolFlag& option : RvNumEditFacts::kCobolFlags) {
              if (state.size() <= at || !PyBool_Check(state[at].ptr())) break;
              if (state[at++].ptr() == Py_True) flags |= option.flag;
            }
            // The state of a picture before it had a sending item ends at
            // the picture symbol.
            const std::size_t texts = 3 + std::size(RvNumEditFacts::kCobolFlags);
            const bool withItem = state.size() == texts + 1 + RvNumEditPy::CobolItem::kChoices;
            if (at + 2 > state.size() || (state.size() != texts && !withItem)) {
              throw std::runtime_error("bad CobolPicture state");
            }
            RvNumEditPy::CobolItem item;
            if (withItem) {
              if (!state[texts].is_none() && !PyUnicode_Check(state[texts].ptr())) {
                throw std::runtime_error("bad CobolPicture state");
              }
              item.sending = state[texts];
              for (std::size_t i = 0; i < RvNumEditPy::CobolItem::kChoices; ++i) {
                item.values[i] = RvNumEditPy::ChoiceValue(i, state[texts + 1 + i], "CobolPicture");
              }
            }
            return Picture(state[0], flags, state[at], state[at + 1], std::move(item));
          }));
  RvNumEditPy::AddMethod(picture, kPictureEdit);
}
