/*
 * Keeps a non-owning pointer to the platform in use; asking for it while none is set throws
 * std::logic_error.
 */
#include "Platform.h"

#include <stdexcept>

namespace curvix {
namespace {

Platform* current = nullptr;

}  // namespace

Platform& CurrentPlatform() {
  if (current == nullptr) throw std::logic_error("no platform installed");
  return *current;
}

Platform* SetPlatform(Platform* platform) {
  Platform* previous = current;
  current = platform;
  return previous;
}

}  // namespace curvix
