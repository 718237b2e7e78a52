// A variable set for the life of a scope and given back what it held at the scope's end, however
// the scope is left.
#pragma once

#include <utility>

namespace kelto::platform {

template <typename T>
class ScopedValue {
 public:
  ScopedValue(T& variable, T value) : variable_(variable), held_(std::exchange(variable, value)) {}
  ScopedValue(const ScopedValue&) = delete;
  ScopedValue& operator=(const ScopedValue&) = delete;
  ~ScopedValue() { variable_ = held_; }

 private:
  T& variable_;
  T held_;
};

}  // namespace kelto::platform
