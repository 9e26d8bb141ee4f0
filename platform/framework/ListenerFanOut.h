#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <vector>

namespace framework {

// The desktop reports to one listener; a fan-out hands each report to every object that listens, in
// the order they started listening. A handler may start or end listeners while a report is delivered:
// delivery works on a snapshot and skips any listener that has gone meanwhile.
template <class Listener>
class ListenerFanOut {
 public:
  // Listening again is harmless.
  void Add(Listener* listener) {
    if (!Has(listener)) listeners_.push_back(listener);
  }
  void Remove(const Listener* listener) { std::erase(listeners_, listener); }
  bool Has(const Listener* listener) const {
    return std::find(listeners_.begin(), listeners_.end(), listener) != listeners_.end();
  }
  void Clear() { listeners_.clear(); }

  template <class Deliver>
  void ForEach(Deliver deliver) {
    // A few listeners (the pointer's one monitor, at every movement) are taken on the stack.
    constexpr size_t kFew = 4;
    if (listeners_.size() <= kFew) {
      std::array<Listener*, kFew> few{};
      const size_t count = listeners_.size();
      std::copy(listeners_.begin(), listeners_.end(), few.begin());
      for (size_t i = 0; i < count; ++i)
        if (Has(few[i])) deliver(*few[i]);
      return;
    }
    const std::vector<Listener*> snapshot = listeners_;
    for (Listener* listener : snapshot)
      if (Has(listener)) deliver(*listener);
  }

 private:
  std::vector<Listener*> listeners_;
};

}  // namespace framework
