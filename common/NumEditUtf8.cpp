#include "NumEditUtf8.h"

#include "Cp932.h"

namespace RV_COM6B {
namespace {

// The routine's bytes for `text`, named `name` in an error; ASCII text is
// its own code page 932 form and is used where it is.
bool ToRoutine(std::string_view name, std::string_view text, std::string& storage,
               std::string_view& bytes, std::string& error) {
  if (Cp932::SameInCp932(text)) {
    bytes = text;
    return true;
  }
  if (!Cp932::AppendFromUtf8(text, Cp932::Unmappable::Fail, storage, error)) {
    error.insert(0, std::string(name) + ": ");
    return false;
  }
  bytes = storage;
  return true;
}

// The result as the user sees it, in UTF-8.
void Show(std::string&& result, Utf8Edit& edit) {
  if (Cp932::SameInUtf8(result)) {
    edit.text = std::move(result);
  } else {
    Cp932::AppendUtf8(result, edit.text);
  }
}

}  // namespace

Utf8Edit NumEditStrUtf8(std::string_view value, std::string_view pattern) {
  Utf8Edit edit;
  std::string valueStorage, patternStorage;
  std::string_view valueBytes, patternBytes;
  if (ToRoutine("VALUE", value, valueStorage, valueBytes, edit.error) &&
      ToRoutine("PATTERN", pattern, patternStorage, patternBytes, edit.error)) {
    Show(NumEditStr(valueBytes, patternBytes), edit);
  }
  return edit;
}

std::optional<NumEditPatternUtf8> NumEditPatternUtf8::Compile(std::string_view pattern,
                                                              std::string& error) {
  std::string storage;
  std::string_view bytes;
  if (!ToRoutine("PATTERN", pattern, storage, bytes, error)) return std::nullopt;
  return NumEditPatternUtf8(NumEditPattern(bytes));
}

Utf8Edit NumEditPatternUtf8::Edit(std::string_view value) const {
  Utf8Edit edit;
  std::string storage;
  std::string_view bytes;
  if (ToRoutine("VALUE", value, storage, bytes, edit.error)) Show(raw_.Edit(bytes), edit);
  return edit;
}

}  // namespace RV_COM6B
