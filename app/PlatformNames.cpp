// SPDX-License-Identifier: MIT
// The platform setting as Qt reads it (PlatformCheck::PlatformNames).
#include <algorithm>
#include <cctype>
#include <string_view>

#include "PlatformCheck.h"

namespace PlatformCheck {
namespace {

// The setting's entries ("name:arguments"), empty ones left out.
std::vector<std::string_view> Entries(std::string_view setting) {
  std::vector<std::string_view> entries;
  while (!setting.empty()) {
    const std::string_view entry = setting.substr(0, setting.find(';'));
    setting.remove_prefix(std::min(setting.size(), entry.size() + 1));
    if (!entry.empty()) entries.push_back(entry);
  }
  return entries;
}

// The plugin name of an entry: its first non-empty part before ':', in lower
// case; empty when it has none.
std::string NameOf(std::string_view entry) {
  while (entry.starts_with(':')) entry.remove_prefix(1);
  std::string name(entry.substr(0, entry.find(':')));
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return name;
}

}  // namespace

std::optional<std::vector<std::string>> PlatformNames(int argc, const char* const* argv,
                                                      const char* environment) {
  // Qt reads QT_QPA_PLATFORM unless empty, then lets -platform override it,
  // even with an empty value.
  std::optional<std::string_view> setting;
  if (environment && *environment) setting = environment;
  for (int i = 1; i + 1 < argc; ++i) {
    std::string_view option = argv[i];
    if (option.starts_with("--")) option.remove_prefix(1);
    if (option == "-platform") setting = argv[++i];
  }
  if (!setting) return std::nullopt;
  std::vector<std::string> names;
  for (const std::string_view entry : Entries(*setting)) {
    if (std::string name = NameOf(entry); !name.empty()) names.push_back(std::move(name));
  }
  return names;
}

}  // namespace PlatformCheck
