// Pins a German locale (decimal comma, "." grouping) in C and C++ alike for
// as long as it lives, then restores the previous one. Active() tells whether
// such a locale is installed (./test.sh generates de_DE.UTF-8).
#pragma once

#include <clocale>
#include <locale>
#include <stdexcept>
#include <string>

namespace curvix::testsupport {

class GermanLocale {
 public:
  GermanLocale() : previousCpp_(std::locale()) {
    const char* c = std::setlocale(LC_ALL, nullptr);
    previousC_ = c != nullptr ? c : "C";
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE"}) {
      if (std::setlocale(LC_ALL, name) == nullptr) continue;
      try {
        std::locale::global(std::locale(name));
      } catch (const std::runtime_error&) {
        continue;
      }
      active_ = true;
      return;
    }
  }
  ~GermanLocale() {
    std::locale::global(previousCpp_);
    std::setlocale(LC_ALL, previousC_.c_str());
  }
  GermanLocale(const GermanLocale&) = delete;
  GermanLocale& operator=(const GermanLocale&) = delete;
  bool Active() const { return active_; }

 private:
  std::locale previousCpp_;
  std::string previousC_;
  bool active_ = false;
};

}  // namespace curvix::testsupport
