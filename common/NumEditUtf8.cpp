// SPDX-License-Identifier: MIT
// The routine on UTF-8 texts: conversion at both ends, skipped for ASCII.
#include "NumEditUtf8.h"

#include "Cp932.h"
#include "Cp932Bytes.h"
#include "RoutineText.h"

namespace RV_COM6B {
namespace detail {

bool ToRoutine(std::string_view name, std::string_view text, std::string& storage,
               std::string_view& bytes, std::string& error, Cp932::Problem& problem) {
  if (Cp932::detail::SameInCp932(text)) {
    bytes = text;
    return true;
  }
  if (!Cp932::AppendFromUtf8(text, Cp932::Unmappable::Fail, storage, error, problem)) {
    error.insert(0, std::string(name) + ": ");
    return false;
  }
  bytes = storage;
  return true;
}

}  // namespace detail

namespace {

using detail::ToRoutine;

// The routine's result in `text` as the user sees it, in UTF-8. ASCII texts
// go to the routine as they are, and ASCII results other than 0x5C come back
// so: the conversions are for the others.
void Show(std::string& text) {
  if (!Cp932::detail::SameInUtf8(text)) text = Cp932::ToUtf8(text);
}

}  // namespace

// The entries look for texts that need no conversion before they set up
// any storage, which going through ToRoutine alone (it looks too) would set
// up in every call (bench/README.md, "The UTF-8 entries' early look").
Utf8Edit NumEditStrUtf8(std::string_view value, std::string_view pattern) {
  Utf8Edit edit;
  if (Cp932::detail::SameInCp932(value) && Cp932::detail::SameInCp932(pattern)) {
    edit.text = NumEditStr(value, pattern, edit.status);
  } else {
    std::string valueStorage, patternStorage;
    std::string_view valueBytes, patternBytes;
    Cp932::Problem problem;
    if (!ToRoutine("VALUE", value, valueStorage, valueBytes, edit.error, problem) ||
        !ToRoutine("PATTERN", pattern, patternStorage, patternBytes, edit.error, problem)) {
      return edit;
    }
    edit.text = NumEditStr(valueBytes, patternBytes, edit.status);
  }
  Show(edit.text);
  return edit;
}

std::optional<NumEditPatternUtf8> NumEditPatternUtf8::Compile(std::string_view pattern,
                                                              std::string& error) {
  std::string storage;
  std::string_view bytes;
  Cp932::Problem problem;
  if (!ToRoutine("PATTERN", pattern, storage, bytes, error, problem)) return std::nullopt;
  return NumEditPatternUtf8(NumEditPattern(bytes));
}

Utf8Edit NumEditPatternUtf8::Edit(std::string_view value) const {
  Utf8Edit edit;
  if (Cp932::detail::SameInCp932(value)) {
    raw_.EditTo(value, edit.text, edit.status);
  } else {
    std::string storage;
    std::string_view bytes;
    Cp932::Problem problem;
    if (!ToRoutine("VALUE", value, storage, bytes, edit.error, problem)) return edit;
    raw_.EditTo(bytes, edit.text, edit.status);
  }
  Show(edit.text);
  return edit;
}

bool IsPlainNumberUtf8(std::string_view value) {
  std::string storage, error;
  std::string_view bytes;
  Cp932::Problem problem;
  return ToRoutine("VALUE", value, storage, bytes, error, problem) && IsPlainNumber(bytes);
}

}  // namespace RV_COM6B
