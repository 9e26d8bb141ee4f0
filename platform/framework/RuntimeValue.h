#pragma once

#include <memory>
#include <type_traits>
#include <utility>

namespace framework {

// A part of the process-wide state. Each one is put back to how it was when the process started
// whenever a runtime begins and whenever one ends (see Runtime), so that nothing one run leaves
// behind (a setting, a cached picture, a window, a listener) reaches the next one or outlives Qt.
class RuntimeStatePart {
 public:
  RuntimeStatePart(const RuntimeStatePart&) = delete;
  RuntimeStatePart& operator=(const RuntimeStatePart&) = delete;

  // Every part, in no particular order: no part's put-back may rely on another's.
  static void PutAllBack();

 protected:
  RuntimeStatePart();
  virtual ~RuntimeStatePart();

 private:
  virtual void PutBack() = 0;

  RuntimeStatePart* next_ = nullptr;
};

// A process-wide value of the framework, the kit or the program, declared where it belongs and put
// back to its start value by the runtime. Reads and writes go through the value itself:
//   inline framework::RuntimeValue<int32_t> pZoomSize{400};
//   pZoomSize = 300;  int32_t z = pZoomSize;  pName->empty();
// A value that cannot be copied (one that holds a lock, say) starts, and is put back, as T{}.
template <class T>
class RuntimeValue final : public RuntimeStatePart {
  static constexpr bool kCopied = std::is_copy_assignable_v<T>;
  struct NoStartValue {};

 public:
  RuntimeValue() = default;
  explicit RuntimeValue(T start) requires kCopied : start_(start), value_(std::move(start)) {}

  template <class U>
  RuntimeValue& operator=(U&& value) {
    value_ = std::forward<U>(value);
    return *this;
  }

  T& operator*() { return value_; }
  const T& operator*() const { return value_; }
  T* operator->() { return &value_; }
  const T* operator->() const { return &value_; }
  operator T&() { return value_; }
  operator const T&() const { return value_; }

  const T& StartValue() const requires kCopied { return start_; }

  // Compared and printed as the value it holds (the standard library's templates for text and the like
  // take no conversions).
  template <class U>
  friend bool operator==(const RuntimeValue& held, const U& other) {
    return held.value_ == other;
  }
  template <class Stream>
  friend Stream& operator<<(Stream& out, const RuntimeValue& held) requires requires {
    out << held.value_;
  }
  {
    out << held.value_;
    return out;
  }

 private:
  void PutBack() override {
    if constexpr (kCopied) {
      value_ = start_;
    } else {
      std::destroy_at(&value_);
      std::construct_at(&value_);
    }
  }

  [[no_unique_address]] const std::conditional_t<kCopied, T, NoStartValue> start_{};
  T value_{};
};

}  // namespace framework
