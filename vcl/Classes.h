// SPDX-License-Identifier: MIT
// The class registry (find and create a form class by its name) and
// GetParentForm.
// Part of vcl/, which mirrors the few pieces of the Windows form library that
// the original forms use, on Qt Widgets, so that app/ and launch/ keep the
// original code's names and shape.
#pragma once

#include <QMetaObject>
#include <QWidget>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

/// Raised when a class name is not in the registry; the message names it.
class EClassNotFound : public std::runtime_error {
 public:
  explicit EClassNotFound(std::string_view className);
};

/// Creates an instance of a registered class, owned by `owner` when given.
using TFormFactory = std::function<QWidget*(QWidget* owner)>;

/// A registered class: its meta-object and how to create an instance.
struct TPersistentClass {
  const QMetaObject* metaObject = nullptr;
  TFormFactory create;

  /// The name the class is registered and found under.
  const char* ClassName() const { return metaObject->className(); }
};

/// Registers a class under its meta-object's class name. Registering the same
/// class again does nothing; another class under a taken name throws
/// std::logic_error, an empty factory std::invalid_argument. Needs no
/// application object.
void RegisterClass(const QMetaObject& metaObject, TFormFactory factory);

/// Registers widget class T, created as `new T(owner)`.
template <class T>
void RegisterClass() {
  RegisterClass(T::staticMetaObject, [](QWidget* owner) -> QWidget* { return new T(owner); });
}

/// The class registered under `className` (ASCII case ignored), or nullptr.
const TPersistentClass* GetClass(std::string_view className);

/// The class registered under `className`; throws EClassNotFound if none.
const TPersistentClass& FindClass(std::string_view className);

/// Creates an instance of the class registered under `className`, owned by
/// `owner` when given, else by the caller. Throws EClassNotFound for an
/// unknown name and std::logic_error when no QApplication exists yet.
QWidget* CreateClass(std::string_view className, QWidget* owner = nullptr);

/// The top-level form that contains `control` (the form itself for a form);
/// nullptr for nullptr.
QWidget* GetParentForm(const QWidget* control);
