#pragma once

#include <stdexcept>
#include <string>

namespace framework {

// The framework's run-time errors. Program code throws none of its own; these come from the framework
// (a reference that holds nothing, a file that cannot be written) and travel to the application's
// UnhandledException event when nothing catches them.
class RuntimeException : public std::runtime_error {
 public:
  explicit RuntimeException(const std::string& message = "") : std::runtime_error(message) {}
  virtual std::string ClassName() const { return "RuntimeException"; }
  std::string Message() const { return what(); }
};

class NilObjectException : public RuntimeException {
 public:
  explicit NilObjectException(const std::string& message = "a reference that holds nothing was used")
      : RuntimeException(message) {}
  std::string ClassName() const override { return "NilObjectException"; }
};

class IOException : public RuntimeException {
 public:
  using RuntimeException::RuntimeException;
  std::string ClassName() const override { return "IOException"; }
};

class IllegalCastException : public RuntimeException {
 public:
  using RuntimeException::RuntimeException;
  std::string ClassName() const override { return "IllegalCastException"; }
};

}  // namespace framework
