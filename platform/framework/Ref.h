#pragma once

#include "platform/framework/Exceptions.h"

#include <memory>
#include <utility>

namespace framework {

// The framework's counted reference. Using one that holds nothing throws NilObjectException instead of
// being undefined behaviour, so a missing object reaches the application's UnhandledException event.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}  // NOLINT: nil converts implicitly, as in the program's own code
  Ref(std::shared_ptr<T> p) : p_(std::move(p)) {}  // NOLINT
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : p_(other.shared()) {}  // NOLINT

  T* operator->() const { return &checked(); }
  T& operator*() const { return checked(); }
  explicit operator bool() const { return p_ != nullptr; }
  bool IsNil() const { return p_ == nullptr; }
  T* get() const { return p_.get(); }
  const std::shared_ptr<T>& shared() const { return p_; }

  friend bool operator==(const Ref& a, std::nullptr_t) { return a.p_ == nullptr; }
  template <class U>
  friend bool operator==(const Ref& a, const Ref<U>& b) {
    return a.p_ == b.shared();
  }

 private:
  T& checked() const {
    if (!p_) throw NilObjectException();
    return *p_;
  }
  std::shared_ptr<T> p_;
};

template <class T, class... Args>
Ref<T> New(Args&&... args) {
  return Ref<T>(std::make_shared<T>(std::forward<Args>(args)...));
}

// The framework's checked cast: nil stays nil; an object of the wrong class throws.
template <class T, class U>
Ref<T> CheckedCast(const Ref<U>& ref) {
  if (!ref) return nullptr;
  auto cast = std::dynamic_pointer_cast<T>(ref.shared());
  if (!cast) throw IllegalCastException("object is not of the expected class");
  return Ref<T>(cast);
}

}  // namespace framework
