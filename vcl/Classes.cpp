// SPDX-License-Identifier: MIT
#include "Classes.h"

#include <QApplication>
#include <algorithm>
#include <map>

#include "EscapeControls.h"

namespace {

char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

// Class names are found regardless of ASCII case, as the form library does;
// other bytes compare as they are.
struct CaseInsensitiveLess {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
      return static_cast<unsigned char>(AsciiLower(x)) < static_cast<unsigned char>(AsciiLower(y));
    });
  }
};

using Registry = std::map<std::string, TPersistentClass, CaseInsensitiveLess>;

// Built on first use, so registering from any start-up code works whatever
// order the static initialisers of other files run in.
Registry& TheRegistry() {
  static Registry registry;
  return registry;
}

}  // namespace

EClassNotFound::EClassNotFound(std::string_view className)
    : std::runtime_error("Class " + EscapeControls(className) + " not found") {}

void RegisterClass(const QMetaObject& metaObject, TFormFactory factory) {
  const std::string name = metaObject.className();
  if (!factory) throw std::invalid_argument("No factory given for class " + name);
  Registry& registry = TheRegistry();
  if (auto it = registry.find(name); it != registry.end()) {
    if (it->second.metaObject == &metaObject) return;
    throw std::logic_error("A class named " + name + " is already registered");
  }
  registry.emplace(name, TPersistentClass{&metaObject, std::move(factory)});
}

const TPersistentClass* GetClass(std::string_view className) {
  const Registry& registry = TheRegistry();
  auto it = registry.find(className);
  return it == registry.end() ? nullptr : &it->second;
}

const TPersistentClass& FindClass(std::string_view className) {
  if (const TPersistentClass* found = GetClass(className)) return *found;
  throw EClassNotFound(className);
}

QWidget* CreateClass(std::string_view className, QWidget* owner) {
  const TPersistentClass& cls = FindClass(className);
  // Constructing a widget without the application object aborts the process.
  if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr)
    throw std::logic_error("Cannot create " + std::string(cls.ClassName()) +
                           " before the QApplication exists");
  return cls.create(owner);
}

QWidget* GetParentForm(const QWidget* control) { return control ? control->window() : nullptr; }
