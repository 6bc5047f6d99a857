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
  // A failure on a file names it and gives the system's reason, each a line
  // of the box under the description; empty for other failures.
  std::string Path;
  std::string Reason;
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

// A failure on the file at path (file-system bytes): the reason is the
// system's text for errno error (none for 0).
RuntimeFailure FileFailure(int number, const std::string& description, const std::string& path,
                           int error);
// The same with a reason the system has no errno for ("Not a regular file").
RuntimeFailure FileFailure(int number, const std::string& description, const std::string& path,
                           const std::string& reason);

// What a box or stderr says about a failure: the description, then the path
// and the reason where they are known, a line each.
std::string FailureText(const RuntimeFailure& failure);

}  // namespace curvix
