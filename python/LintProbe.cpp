// SPDX-License-Identifier: MIT
// rvnumedit.lint and rvnumedit.probe: a pattern's warnings and its limits,
// as numedit --lint and --probe give them.
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <string>
#include <string_view>
#include <vector>

#include "Cp932.h"
#include "PatternProbe.h"
#include "RV_COM6B.h"
#include "RoutineText.h"

namespace py = pybind11;

namespace {

/// The pattern's code page 932 bytes: a str converted as numedit converts
/// it, bytes as they are. `isStr` tells which it was.
std::string PatternBytes(py::handle pattern, bool& isStr) {
  if (PyBytes_Check(pattern.ptr())) {
    isStr = false;
    return std::string(PyBytes_AS_STRING(pattern.ptr()),
                       static_cast<std::size_t>(PyBytes_GET_SIZE(pattern.ptr())));
  }
  if (!PyUnicode_Check(pattern.ptr())) {
    throw py::type_error(std::string("pattern must be str or bytes, not ") +
                         Py_TYPE(pattern.ptr())->tp_name);
  }
  isStr = true;
  Py_ssize_t size = 0;
  const char* utf8 = PyUnicode_AsUTF8AndSize(pattern.ptr(), &size);  // a lone surrogate raises
  if (utf8 == nullptr) throw py::error_already_set();
  std::string storage, error;
  std::string_view bytes;
  Cp932::Problem problem;
  if (!RV_COM6B::detail::ToRoutine("PATTERN",
                                   std::string_view(utf8, static_cast<std::size_t>(size)), storage,
                                   bytes, error, problem)) {
    throw py::value_error(error);
  }
  return std::string(bytes);
}

py::object Text(std::string_view bytes, bool isStr) {
  if (!isStr) return py::bytes(bytes.data(), bytes.size());
  const std::string utf8 = Cp932::ToUtf8(bytes);
  return py::str(utf8.data(), utf8.size());
}

py::object OptionalSize(const std::optional<std::size_t>& n) {
  return n ? py::object(py::int_(*n)) : py::object(py::none());
}

}  // namespace

void BindLintProbe(py::module_& m) {
  const py::object namedtuple = py::module_::import("collections").attr("namedtuple");
  py::object warning = namedtuple("Warning", "column text", py::arg("module") = "rvnumedit");
  warning.attr("__doc__") =
      "A pattern warning: the 1-based byte column of the code page 932 pattern where the "
      "finding starts, and one line of ASCII saying what the routine does there.";
  m.attr("Warning") = warning;
  py::object limits = namedtuple(
      "Limits",
      "width integer_digits negative_digits fraction_digits integer_positions floating_sign "
      "floating_currency rows",
      py::arg("module") = "rvnumedit");
  limits.attr("__doc__") =
      "A pattern's limits, as numedit --probe shows them: the result's width; the most integer "
      "digits of a value of 0 or more that fit (None: not even 0 fits) and of a negative value "
      "(None: none fits); the fraction digits shown; whether overflow shows '*' (else integer "
      "digits are lost); whether the sign and the currency sign float; and rows of (value, "
      "result, status word) for 0, 1, -1, the smallest fraction, the largest values that fit "
      "and the first that overflows.";
  m.attr("Limits") = limits;

  m.def(
      "lint",
      [warning](py::handle pattern) {
        bool isStr = false;
        const std::string bytes = PatternBytes(pattern, isStr);
        py::list found;
        for (const RV_COM6B::PatternWarning& w : RV_COM6B::LintPattern(bytes)) {
          found.append(warning(w.column, py::str(w.text)));
        }
        return found;
      },
      py::arg("pattern"),
      R"(lint(pattern: str | bytes) -> list[Warning]

What in `pattern` does not mean what it seems, as numedit --lint says it:
one Warning(column, text) a finding, in column order; [] when there is none.)");

  m.def(
      "probe",
      [limits](py::handle pattern) {
        bool isStr = false;
        const std::string bytes = PatternBytes(pattern, isStr);
        const RV_COM6B::PatternLimits found = RV_COM6B::ProbePattern(bytes);
        py::list rows;
        for (const RV_COM6B::ProbeRow& row : found.rows) {
          const std::string_view word = RV_COM6B::StatusWord(row.status);
          rows.append(py::make_tuple(Text(row.value, isStr), Text(row.result, isStr),
                                     py::str(word.data(), word.size())));
        }
        return limits(found.width, OptionalSize(found.integerDigits),
                      OptionalSize(found.negativeDigits), found.fractionDigits,
                      found.integerPositions, found.floatingSign, found.floatingCurrency, rows);
      },
      py::arg("pattern"),
      R"(probe(pattern: str | bytes) -> Limits

The limits of `pattern`, as numedit --probe shows them, found by editing
values with the routine. Texts in the rows are of the pattern's type.)");
}
