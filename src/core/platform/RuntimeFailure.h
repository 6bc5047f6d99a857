// A run-time failure as the windows report it: a number, a description and a
// source. The numbers are the classic ones users and the error box know:
// 6 "Overflow", 11 "Division by zero", 13 "Type mismatch".
#pragma once

#include <stdexcept>
#include <string>

namespace curvix {

inline constexpr const char* AppTitle = "Curvix";

class RuntimeFailure : public std::runtime_error {
 public:
  RuntimeFailure(int number, const std::string& description, std::string source = AppTitle)
      : std::runtime_error(description), Number(number), Source(std::move(source)) {}

  std::string Description() const { return what(); }

  int Number;
  std::string Source;
};

enum FailureNumber : int {
  ErrInvalidCall = 5,
  ErrOverflow = 6,
  ErrOutOfMemory = 7,
  ErrDivisionByZero = 11,
  ErrTypeMismatch = 13,
};

RuntimeFailure TypeMismatch();
RuntimeFailure Overflow();
RuntimeFailure DivisionByZero();
RuntimeFailure InvalidCall();

}  // namespace curvix
