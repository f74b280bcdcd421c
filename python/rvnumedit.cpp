// SPDX-License-Identifier: MIT
// The Python module rvnumedit: its functions and classes, with their docstrings, over the
// conversions (Values, Options), the one-shot functions (OneShot), the compiled patterns and
// pictures (Compiled) and numedit's batch over a block of lines (Batch).
#include "rvnumedit.h"

#include <pybind11/pybind11.h>

#include <stdexcept>
#include <string>

#include "Batch.h"
#include "Compiled.h"
#include "Facts.h"
#include "FastCall.h"
#include "OneShot.h"

namespace py = pybind11;
using RvNumEditPy::Pattern;

namespace {

/// The status words in the order of their precedence, as the interface's
/// table has them: "overflow", ... or "ok".
std::string StatusWords() {
  // Each word goes in quoted and followed by a comma and a space, so the closing `or` phrase can
  // be added straight after the loop. Two entries a and b before "ok" would give `"a", "b", or
  // "ok"`.
  std::string words;
  for (const RvNumEditFacts::Status& status : RvNumEditFacts::kStatuses) {
    ((words += '"') += status.word) += "\", ";
  }
  return ((words += "or \"") += RvNumEditFacts::kOk.word) += '"';
}

// CPython's fast call passes borrowed references: `args` holds the `nargs` positional values and
// then the keyword values, whose names are in the tuple `kwnames`, null when the call has no
// keywords.
PyObject* NumEditStrCall(PyObject* /*module*/, PyObject* const* args, Py_ssize_t nargs,
                         PyObject* kwnames) {
  // Reading the arguments can throw as well as the edit, so both run inside the callable. CPython
  // calls this function directly, with none of pybind11's dispatch around it to turn a C++
  // exception into a Python one.
  return RvNumEditPy::Answer([&] {
    // The order of the names fixes the indexes: `given[0]` is the value and `given[1]` the
    // pattern, whether they came by position or by keyword.
    const RvNumEditPy::Arguments given("num_edit_str", args, nargs, kwnames, {"value", "pattern"});
    return RvNumEditPy::NumEditStr(given[0], given[1], given.Options());
  });
}

// CPython keeps a pointer to this table instead of copying it, so it must live as long as the
// function object, hence the namespace scope. The cast hides the real type of `NumEditStrCall`;
// the flags alone tell CPython to call it with four arguments, so signature and flags must change
// together. The raw literal needs no escapes for the quotes in its examples.
PyMethodDef kNumEditStr = {
    "num_edit_str", reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(NumEditStrCall)),
    METH_FASTCALL | METH_KEYWORDS,
    R"(num_edit_str(value: str | bytes | int | float | Decimal, pattern: str | bytes, *, status: bool = False, strict: bool = False) -> str | bytes | tuple

Edits `value` under `pattern` and returns the result, of the pattern's kind.

Both are str, or both bytes; or `value` is a number. An empty pattern means
"---------9". With status=True, returns (result, status word); with
strict=True, a value that is not a plain number raises ValueError.

>>> num_edit_str("-1234.5", "---,--9.99")
' -1,234.50'
>>> num_edit_str("12.345", "ZZ9.99", status=True)
(' 12.34', 'truncated')
>>> num_edit_str(1e-05, "9.99999")
'0.00001'
)"};

// The pattern object arrives as `self`, apart from `args`, so the value is argument 0 here.
PyObject* PatternEditCall(PyObject* self, PyObject* const* args, Py_ssize_t nargs,
                          PyObject* kwnames) {
  return RvNumEditPy::Answer([&] {
    const RvNumEditPy::Arguments given("NumEditPattern.edit", args, nargs, kwnames, {"value"});
    // Casting to a reference borrows the C++ object inside `self`; a cast to plain `Pattern` would
    // copy the analysed pattern on each call.
    return py::cast<const Pattern&>(py::handle(self)).Edit(given[0], given.Options());
  });
}

// Kept at namespace scope for the same reason as `kNumEditStr`, and with the same tie between
// flags and signature. The docstring names `self`, though it is not among the parsed arguments.
PyMethodDef kPatternEdit = {
    "edit", reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(PatternEditCall)),
    METH_FASTCALL | METH_KEYWORDS,
    "edit(self, value: str | bytes | int | float | Decimal, *, status: bool = False, "
    "strict: bool = False) -> str | bytes | tuple\n\n"
    "The edited text of `value` (of the pattern's kind, or a number); with status=True,\n"
    "(text, status word); with strict=True, ValueError for a value that is not a plain\n"
    "number."};

}  // namespace

// Declared at global scope, since inside the unnamed namespace these would be different functions,
// local to this one, and the link would fail.
void BindLintProbe(py::module_& m);  // LintProbe.cpp
void BindCobol(py::module_& m);      // Cobol.cpp

// The name here becomes part of the init function that Python looks up, so it must match the name
// of the built extension. The body runs at import, and an exception leaving it makes the import
// fail.
PYBIND11_MODULE(rvnumedit, m) {
  RvNumEditPy::LoadStatusWords();
  m.attr("__version__") = RVNUMEDIT_VERSION_STRING;
  // Each docstring opens with its signature in Python's types.
  py::options options;
  // The setting is pybind11's global state and lasts until `options` is destroyed at the end of
  // this body. It therefore covers the definitions made by the two Bind calls near the end too.
  options.disable_function_signatures();
  // The literal is made a std::string so that the status words can be appended with `+`. Being
  // raw, it shows the backslashes in `'\'` and `" \0"` as written.
  m.doc() = std::string(R"(Numeric editing after the manner of a COBOL numeric-edited picture.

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
message, and the C interface's name of the error as its .code
("NO_CP932_FORM"); a lone surrogate is no character: ValueError, code
"INVALID_UTF8". A value goes to the library whole, a NUL in it included:
the routine reads no further (what follows, a lone surrogate too, is not
read), but reads a value that ends at a NUL otherwise than one that just
ends: " \0" under "ZZ9" is "   " where " " is "  0", as in the C interface.

A value may also be a number, edited as the plain decimal text of its exact
value: an int (or an integer type with __index__), a decimal.Decimal, or a
float by its shortest round-trip digits, never with an exponent (1e-05 is
"0.00001"). NaN and the infinities raise ValueError; bool and any other
type raise TypeError.

With strict=True a value that is not a plain number (see is_plain_number)
raises ValueError naming it, where the routine would read what it can.

Options are keywords, each True or False: any other value, or a name the
call does not take, raises TypeError.

With status=True an edit gives (result, word), the word saying what the
edit did that the result may not show: )") +
            StatusWords() + ".";

  // The calls made once a value go as CPython's fast calls (FastCall.h).
  RvNumEditPy::AddFunction(m, kNumEditStr);

  // In the example, "-1,234.5" passes with one leading sign and one group of three digits, while
  // "12-34" fails because digits follow the sign that ended the number.
  m.def("is_plain_number", &RvNumEditPy::IsPlainNumber, py::arg("value"),
        R"(is_plain_number(value: str | bytes) -> bool

True when `value` (str or bytes) is a plain number, which the routine edits as it reads.

Leading spaces, at most one sign before or right after the number, an
optional currency sign ('¥' or '\'), ASCII digits optionally grouped by ','
in threes, and at most one point with a digit after it.

>>> is_plain_number("-1,234.5"), is_plain_number("12-34")
(True, False)
)");

  // Only `block` is named to pybind11; the keyword defaults appear here as docstring text, to be
  // kept in step by hand with the code that reads them. In the example the third line has two
  // tabs: it gives an empty result line as well as a problem, so results stay aligned with input
  // lines.
  m.def(
      "edit_batch", &RvNumEditPy::EditBatch, py::arg("block"),
      R"(edit_batch(block: bytes, *, start: bool = True, raw: bool = False, status: bool = False, strict: bool = False, header: bool = False, pattern: str | bytes | None = None) -> tuple[bytes, int, list[tuple[int, str]]]

Edits the lines of `block` exactly as `numedit --batch` edits its input.

`block` holds whole VALUE<TAB>PATTERN lines (or VALUE lines under `pattern`),
UTF-8, or code page 932 with raw=True; the options are numedit's of the same
names. `start` says that the block begins its input: only there is a
byte-order mark skipped, the heading line taken, and UTF-16 looked for.

Returns (results, lines, problems): the bytes numedit prints for these lines,
the number of lines read, and a (line number within the block, message)
pair for each bad line, where numedit says "numedit: line N: message".
Input that is UTF-16 gives the message as line 0, and no results.
The whole block is edited in C++ with the GIL released.

>>> edit_batch(b"-1234.5\t---,--9.99\n12-\tZZ9\n1\t2\t3\n")
(b' -1,234.50\n 12\n\n', 3, [(3, 'more than one tab')])
)");

  // Writing to the descriptor goes past any buffer of a Python file object, so a caller that has
  // written through such an object must flush it first. In the example the bad second line still
  // writes its newline.
  m.def(
      "edit_batch_to", &RvNumEditPy::EditBatchTo, py::arg("fd"), py::arg("block"),
      R"(edit_batch_to(fd: int, block: bytes, *, start: bool = True, raw: bool = False, status: bool = False, strict: bool = False, header: bool = False, pattern: str | bytes | None = None) -> tuple[int, list[tuple[int, str]]]

Edits the lines of `block` as edit_batch does, and writes the results to the
open file descriptor `fd`, at its current position, as numedit writes its
output: 64 KiB or so at a time, never the whole result in memory.

Returns (lines, problems), as edit_batch does. Input that is UTF-16 gives
the message as line 0 and writes nothing. A failed write raises OSError;
what was written before it stays written.

>>> import os, tempfile
>>> with tempfile.TemporaryFile() as file:
...     edit_batch_to(file.fileno(), b"-1234.5\t---,--9.99\n1\t2\t3\n"), os.pread(file.fileno(), 99, 0)
((2, [(2, 'more than one tab')]), b' -1,234.50\n\n')
)");

  // Kept in a variable because `edit` is attached further down, outside the chain of definitions.
  py::class_<Pattern> pattern(m, "NumEditPattern", R"(A pattern analysed once, to edit many values.

A str pattern edits str values, a bytes pattern bytes values, and either
numbers; each result is what num_edit_str gives for the same value. Pickles, so it can be sent to
worker processes; immutable, so threads may share one.)");
  // The text is taken as a plain handle so that str and bytes reach `Pattern` distinct; a
  // std::string parameter would accept both and lose which it was.
  pattern
      .def(py::init([](py::handle text) { return Pattern(text, 0); }), py::arg("pattern"),
           "__init__(self, pattern: str | bytes) -> None\n\n"
           "Analyses `pattern` (str or bytes); an empty pattern means \"---------9\".")
      .def(
          "edit_many",
          [](const Pattern& self, py::handle values, const py::kwargs& options) {
            // pybind11 gathers every extra keyword into `options` without checking it, so refusing
            // an unknown name falls to `EditMany`.
            return self.EditMany(values, options);
          },
          py::arg("values"),
          R"(edit_many(self, values: Iterable[str | int | float | Decimal] | Iterable[bytes | int | float | Decimal], *, status: bool = False, strict: bool = False) -> list

The edited texts of `values`, any iterable of texts of the pattern's kind or
numbers, in order.

The values are edited a block at a time, each block by one call of the
library with the GIL released, so threads edit in parallel; Ctrl-C is
honoured on a long list. A value of the wrong kind raises TypeError, one
that cannot be converted ValueError naming its index ("item N: ", and as
.index), as does with strict=True one that is not a plain number. With
status=True, a (text, status word) pair for each value.)")
      .def_property_readonly("width", &Pattern::Width,
                             "Width of every result, in code page 932 bytes.")
      .def_property_readonly("pattern", &Pattern::Given, "The pattern as it was given.")
      .def("__repr__",
           [](const Pattern& self) {
             // Python's own repr supplies quotes and escapes, so the text reads as a constructor
             // call: `NumEditPattern('ZZ9')` for str, `NumEditPattern(b'ZZ9')` for bytes.
             return "NumEditPattern(" + py::repr(self.Given()).cast<std::string>() + ")";
           })
      .def(py::pickle([](const Pattern& self) { return py::make_tuple(self.Given()); },
                      [](const py::tuple& state) {
                        // The state is the one-element tuple made just above; a change to its
                        // shape must change both lambdas and would make pickles already stored
                        // unreadable.
                        if (state.size() != 1) throw std::runtime_error("bad NumEditPattern state");
                        // Only the given pattern travels in the pickle, so it is analysed again
                        // here, by the same constructor call as in `__init__`.
                        return Pattern(state[0], 0);
                      }));
  RvNumEditPy::AddMethod(pattern, kPatternEdit);
  // These two calls must supply the names in `__all__` that are not defined above, such as `lint`
  // and `cobol_edit`: a listed name that the module lacks makes `import *` raise AttributeError.
  BindLintProbe(m);
  BindCobol(m);
  // What `from rvnumedit import *` takes: every public name, none of them a
  // builtin's.
  m.attr("__all__") = py::list(py::make_tuple(
      "num_edit_str", "is_plain_number", "NumEditPattern", "edit_batch", "edit_batch_to", "lint",
      "probe", "PatternWarning", "Limits", "cobol_edit", "CobolPicture"));
}
