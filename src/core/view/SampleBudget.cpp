#include "view/SampleBudget.h"

#include <unistd.h>

#include <charconv>
#include <fstream>
#include <sstream>
#include <string>

#include "view/SampleStore.h"

namespace curvix {

SampleBudget::SampleBudget() : available_(SystemAvailableMemory) {}

SampleBudget::SampleBudget(uint64_t limitBytes) : limit_(limitBytes) {}

SampleBudget::SampleBudget(AvailableMemory available) : available_(std::move(available)) {}

SampleBudget::~SampleBudget() { DropSpare(); }

bool SampleBudget::Claim(uint64_t bytes) {
  if (Fits(bytes)) {
    held_ += bytes;
    return true;
  }
  if (!spare_) return false;
  DropSpare();  // its memory goes back to the system first
  if (!Fits(bytes)) return false;
  held_ += bytes;
  return true;
}

bool SampleBudget::Fits(uint64_t bytes) const {
  if (limit_) {
    if (bytes > *limit_ || held_ > *limit_ - bytes) return false;
  } else {
    // The stores held so far are filled already (a sampling fills its store
    // before anything else can claim), so their pages are missing from what
    // the system reports: only the new bytes and the reserve are compared.
    const std::optional<uint64_t> available = available_ ? available_() : std::nullopt;
    if (available && (*available < Reserve || bytes > *available - Reserve)) return false;
  }
  return true;
}

void SampleBudget::Release(uint64_t bytes) { held_ -= bytes < held_ ? bytes : held_; }

void SampleBudget::KeepSpare(std::unique_ptr<SampleStore> store) {
  if (!store) return;
  if (!keepsSpare_) return;  // freed here, giving its bytes back
  DropSpare();
  // While it waits here the store holds no budget (the budget holds it); its
  // bytes stay counted until it is taken or dropped.
  store->budget_.reset();
  spare_ = std::move(store);
}

std::unique_ptr<SampleStore> SampleBudget::TakeSpare(int64_t room) {
  if (!spare_ || spare_->Room() != room) return nullptr;
  return std::move(spare_);
}

void SampleBudget::DropSpare() {
  if (!spare_) return;
  Release(spare_->claimed_);
  spare_.reset();
}

uint64_t SampleBudget::SpareBytes() const { return spare_ ? spare_->claimed_ : 0; }

void SampleBudget::SetKeepsSpare(bool keeps) {
  keepsSpare_ = keeps;
  if (!keeps) DropSpare();
}

const std::shared_ptr<SampleBudget>& SampleBudget::ProcessDefault() {
  static const std::shared_ptr<SampleBudget> budget = std::make_shared<SampleBudget>();
  return budget;
}

std::optional<uint64_t> ParseMemAvailable(std::string_view meminfo) {
  constexpr std::string_view key = "MemAvailable:";
  size_t at = 0;
  while (at < meminfo.size()) {
    size_t end = meminfo.find('\n', at);
    if (end == std::string_view::npos) end = meminfo.size();
    std::string_view line = meminfo.substr(at, end - at);
    at = end + 1;
    if (line.substr(0, key.size()) != key) continue;
    line.remove_prefix(key.size());
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    uint64_t value = 0;
    const auto [rest, ec] = std::from_chars(line.data(), line.data() + line.size(), value);
    if (ec != std::errc{} || rest == line.data()) return std::nullopt;
    std::string_view unit(rest, static_cast<size_t>(line.data() + line.size() - rest));
    while (!unit.empty() && (unit.front() == ' ' || unit.front() == '\t')) unit.remove_prefix(1);
    while (!unit.empty() && (unit.back() == ' ' || unit.back() == '\r')) unit.remove_suffix(1);
    uint64_t scale = 1;
    if (unit == "kB") {
      scale = 1024;
    } else if (!unit.empty()) {
      return std::nullopt;
    }
    if (value > UINT64_MAX / scale) return UINT64_MAX;
    return value * scale;
  }
  return std::nullopt;
}

std::optional<uint64_t> SystemAvailableMemory() {
  std::ifstream in("/proc/meminfo");
  if (in) {
    std::ostringstream text;
    text << in.rdbuf();
    if (const auto available = ParseMemAvailable(text.str())) return available;
  }
#ifdef _SC_AVPHYS_PAGES
  const long pages = sysconf(_SC_AVPHYS_PAGES);
  const long size = sysconf(_SC_PAGESIZE);
  if (pages > 0 && size > 0) return static_cast<uint64_t>(pages) * static_cast<uint64_t>(size);
#endif
  return std::nullopt;
}

}  // namespace curvix
