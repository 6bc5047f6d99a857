/*
 * Builds the failures that callers throw and the text shown for them. The factories return the
 * object and leave the throw to the caller.
 */
#include "platform/RuntimeFailure.h"

#include <cstring>

namespace curvix {

RuntimeFailure TypeMismatch() { return RuntimeFailure(ErrTypeMismatch, "Type mismatch"); }
RuntimeFailure Overflow() { return RuntimeFailure(ErrOverflow, "Overflow"); }
RuntimeFailure DivisionByZero() { return RuntimeFailure(ErrDivisionByZero, "Division by zero"); }
RuntimeFailure InvalidCall() {
  return RuntimeFailure(ErrInvalidCall, "Invalid procedure call or argument");
}

// Source keeps the constructor's default, the application title.
RuntimeFailure FileFailure(int number, const std::string& description, const std::string& path,
                           const std::string& reason) {
  RuntimeFailure failure(number, description);
  failure.Path = path;
  failure.Reason = reason;
  return failure;
}

RuntimeFailure FileFailure(int number, const std::string& description, const std::string& path,
                           int error) {
  // strerror's text is copied into a string at once, since a later call may overwrite its buffer.
  return FileFailure(number, description, path, error != 0 ? std::string(std::strerror(error)) : "");
}

std::string FailureText(const RuntimeFailure& failure) {
  std::string text = failure.Description();
  // Empty parts are skipped together with their line break, so no blank lines appear.
  if (!failure.Path.empty()) text += "\n" + failure.Path;
  if (!failure.Reason.empty()) text += "\n" + failure.Reason;
  return text;
}

}  // namespace curvix
