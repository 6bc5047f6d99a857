// A variable's name: a string whose every assignment, to any variable's name,
// is counted. A compiled expression that found its variables by name keeps
// the count of then; while it is unchanged (and nothing was removed) no name
// can have moved, and the variables found then are read directly, where
// comparing the texts at each evaluation would cost more than the reading.
#pragma once

#include <atomic>
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>

namespace curvix {

class VariableName {
 public:
  VariableName() = default;
  VariableName(std::string text) : text_(std::move(text)) {}  // NOLINT: a name is a string
  VariableName(const char* text) : text_(text) {}             // NOLINT
  VariableName(const VariableName&) = default;
  VariableName& operator=(const VariableName& other) { return *this = other.text_; }
  VariableName& operator=(std::string text) {
    text_ = std::move(text);
    assignments_.fetch_add(1, std::memory_order_relaxed);
    return *this;
  }
  VariableName& operator=(const char* text) { return *this = std::string(text); }

  operator const std::string&() const { return text_; }  // NOLINT: reads as the string
  const std::string& str() const { return text_; }
  bool empty() const { return text_.empty(); }
  size_t size() const { return text_.size(); }

  // How many times any variable's name was assigned so far. Making a
  // variable does not count: a new one goes last and hides none found before.
  static uint64_t Assignments() { return assignments_.load(std::memory_order_relaxed); }

  friend bool operator==(const VariableName& a, std::string_view b) { return a.text_ == b; }
  friend bool operator==(const VariableName& a, const std::string& b) { return a.text_ == b; }
  friend bool operator==(const VariableName& a, const char* b) { return a.text_ == b; }
  friend bool operator==(const VariableName& a, const VariableName& b) {
    return a.text_ == b.text_;
  }
  friend std::string operator+(const VariableName& a, std::string_view b) {
    return a.text_ + std::string(b);
  }
  friend std::ostream& operator<<(std::ostream& os, const VariableName& n) { return os << n.text_; }

 private:
  std::string text_;
  inline static std::atomic<uint64_t> assignments_{0};
};

}  // namespace curvix
