// SampleBudget: the memory the sample stores of all graphs of all open
// documents may hold together. The main window owns one and hands it to every
// document; a store claims its bytes before it is made and gives them back when
// it is released, so deleting a graph or closing a document frees room for the
// others.
//
// Linux promises memory it does not have (overcommit): a store far larger than
// the machine's memory is allocated without complaint and the process is killed
// while it is filled. Asking the budget first turns that into the "Out of
// memory" box with Retry and Cancel.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

namespace curvix {

class SampleStore;

class SampleBudget {
 public:
  // Kept free for the program itself (windows, pictures, the evaluator) when
  // the budget follows the system.
  static constexpr uint64_t Reserve = uint64_t{256} << 20;

  // The bytes the system could still give now, or nothing when that cannot be
  // told.
  using AvailableMemory = std::function<std::optional<uint64_t>()>;

  // Follows the memory the system has available (MemAvailable).
  SampleBudget();
  // At most limitBytes for all stores together, whatever the system has.
  explicit SampleBudget(uint64_t limitBytes);
  // Follows available(); the stores already filled must be missing from what
  // it reports, as they are from MemAvailable.
  explicit SampleBudget(AvailableMemory available);

  ~SampleBudget();
  SampleBudget(const SampleBudget&) = delete;
  SampleBudget& operator=(const SampleBudget&) = delete;

  // Takes bytes for a new store; false, with nothing taken, when they do not
  // fit even once the spare store is given back.
  bool Claim(uint64_t bytes);
  // Gives back the bytes of a store that is released.
  void Release(uint64_t bytes);
  // The bytes the live stores hold, the spare's included.
  uint64_t Held() const { return held_; }

  // The spare: the store a resampling replaced, kept (with its bytes still
  // claimed) for the next store of the same room, whose pages are then had
  // without a fault each. Only large stores are kept, one at a time; a claim
  // that does not fit gives the spare back first. SetKeepsSpare(false) gives
  // it back and keeps none (for measuring the fresh stores).
  void KeepSpare(std::unique_ptr<SampleStore> store);
  std::unique_ptr<SampleStore> TakeSpare(int64_t room);
  void DropSpare();
  uint64_t SpareBytes() const;
  void SetKeepsSpare(bool keeps);

  // The budget of a document that was given none: it follows the system.
  static const std::shared_ptr<SampleBudget>& ProcessDefault();

 private:
  bool Fits(uint64_t bytes) const;

  std::optional<uint64_t> limit_;
  AvailableMemory available_;
  uint64_t held_ = 0;
  std::unique_ptr<SampleStore> spare_;  // holds no budget while it waits here
  bool keepsSpare_ = true;
};

// The MemAvailable line of a /proc/meminfo text, in bytes; nothing when the
// line is missing or unreadable.
std::optional<uint64_t> ParseMemAvailable(std::string_view meminfo);

// MemAvailable now, or the free physical pages where /proc/meminfo cannot be
// read; nothing when neither can be had.
std::optional<uint64_t> SystemAvailableMemory();

}  // namespace curvix
