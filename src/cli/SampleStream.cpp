// The blocks of curvix-cli sample: evaluated and formatted on worker threads
// into a ring of buffers, written in order by the calling thread.
#include "SampleStream.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <exception>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "number/FixedFormat.h"
#include "expr/clsExpression.h"
#include "platform/VectorState.h"

namespace curvix::cli {
namespace {

// The longest text line: the status digit, two numbers, three separators.
constexpr size_t LineMax = 1 + 1 + FixedTextMax + 1 + FixedTextMax + 1;
constexpr size_t BlockBytes =
    static_cast<size_t>(SampleBlock) * std::max(LineMax, BinaryRecordSize);

// More workers than this would only wait for the writer.
constexpr int MaxWorkers = 16;

// min + k·step, exactly. It lies between min and max, both within int64, so
// the sum taken modulo 2^64 is the true value even where k·step alone does
// not fit.
FixedDecimal XAt(FixedDecimal min, FixedDecimal step, int64_t k) {
  const uint64_t offset = static_cast<uint64_t>(k) * static_cast<uint64_t>(step.Raw());
  return FixedDecimal::FromRaw(static_cast<int64_t>(static_cast<uint64_t>(min.Raw()) + offset));
}

// Least significant byte first, whatever the machine's order.
char* PutLittleEndian(char* at, int64_t value) {
  const uint64_t bits = static_cast<uint64_t>(value);
  for (int i = 0; i < 8; ++i) at[i] = static_cast<char>(bits >> (8 * i));
  return at + 8;
}

template <SampleFormat Format>
char* PutSample(char* p, int32_t status, FixedDecimal x, FixedDecimal y) {
  if constexpr (Format == SampleFormat::Binary) {
    *p = static_cast<char>(status != 0);
    p = PutLittleEndian(p + 1, x.Raw());
    return PutLittleEndian(p, y.Raw());
  } else {
    constexpr char separator = Format == SampleFormat::Csv ? ',' : '\t';
    // The document keeps one status bit: anything but 0 reads back as 1.
    *p++ = status != 0 ? '1' : '0';
    *p++ = separator;
    p = WriteFixed(p, x);
    *p++ = separator;
    p = WriteFixed(p, y);
    *p++ = '\n';
    return p;
  }
}

// What is sampled, and how one block of it becomes bytes.
struct SampleJob {
  const clsExpression& F;
  FixedDecimal Min, Step;
  int64_t Count;
  SampleFormat Format;

  int64_t Blocks() const { return (Count + SampleBlock - 1) / SampleBlock; }

  // Samples block·SampleBlock + 1 .. at most SampleBlock further, into out;
  // the bytes written.
  size_t Fill(int64_t block, char* out) const {
    const int64_t first = block * SampleBlock;
    const int64_t n = std::min(SampleBlock, Count - first);
    switch (Format) {
      case SampleFormat::Tsv:
        return FillAs<SampleFormat::Tsv>(first, n, out);
      case SampleFormat::Csv:
        return FillAs<SampleFormat::Csv>(first, n, out);
      case SampleFormat::Binary:
        return FillAs<SampleFormat::Binary>(first, n, out);
    }
    return 0;
  }

  template <SampleFormat Format>
  size_t FillAs(int64_t first, int64_t n, char* out) const {
    // Evaluated a block at a time, then formatted.
    constexpr int64_t Block = 256;
    FixedDecimal xs[Block], ys[Block];
    int32_t statuses[Block];
    char* p = out;
    // The sum modulo 2^64: the last x of the range may have no successor
    // within the type, and that step is never used.
    auto x = static_cast<uint64_t>(XAt(Min, Step, first).Raw());
    const auto delta = static_cast<uint64_t>(Step.Raw());
    for (int64_t done = 0; done < n; done += Block) {
      const int64_t m = std::min(Block, n - done);
      for (int64_t i = 0; i < m; ++i, x += delta) {
        xs[i] = FixedDecimal::FromRaw(static_cast<int64_t>(x));
      }
      F.EvalBlock(xs, m, ys, statuses);
      for (int64_t i = 0; i < m; ++i) p = PutSample<Format>(p, statuses[i], xs[i], ys[i]);
    }
    return static_cast<size_t>(p - out);
  }
};

// Writes n bytes; false with the system's reason, when there is one, if the
// stream would not take them all.
bool WriteBytes(std::ostream& out, const char* bytes, size_t n, SampleStreamResult& result) {
  errno = 0;
  out.write(bytes, static_cast<std::streamsize>(n));
  if (out) return true;
  result.Written = false;
  if (errno != 0) result.Reason = std::strerror(errno);
  return false;
}

bool Flush(std::ostream& out, SampleStreamResult& result) {
  errno = 0;
  out.flush();
  if (out) return true;
  result.Written = false;
  if (errno != 0) result.Reason = std::strerror(errno);
  return false;
}

// A ring of block buffers. Block b goes into slot b % slots; a worker that has
// taken block b waits until the writer has written block b - slots from that
// slot. Workers take blocks in increasing order, so the lowest block not yet
// written can always be finished: nothing waits in a circle.
class BlockRing {
 public:
  BlockRing(const SampleJob& job, int slots, const WorkerTakes& takes)
      : job_(job), slots_(static_cast<size_t>(slots)), takes_(takes) {
    for (size_t i = 0; i < slots_.size(); ++i) {
      slots_[i].Bytes = std::make_unique_for_overwrite<char[]>(BlockBytes);
      slots_[i].Block = static_cast<int64_t>(i);
    }
  }

  // A worker's whole life: block after block until none is left or the
  // writer stops. No share is set in advance: a worker whose core is busy
  // elsewhere takes fewer blocks.
  void Work(int worker) {
    ResetVectorState();  // a new thread may start with a dirty vector state
    try {
      for (;;) {
        const int64_t block = next_.fetch_add(1, std::memory_order_relaxed);
        if (block >= job_.Blocks()) return;
        Slot& slot = SlotOf(block);
        {
          std::unique_lock lock(mutex_);
          freed_.wait(lock, [&] { return slot.Block == block || stop_; });
          if (stop_) return;
        }
        // The slot is this worker's until it is marked ready.
        if (takes_) takes_(worker);
        slot.Used = job_.Fill(block, slot.Bytes.get());
        {
          const std::lock_guard lock(mutex_);
          slot.Ready = true;
        }
        ready_.notify_one();
      }
    } catch (...) {
      {
        const std::lock_guard lock(mutex_);
        if (!error_) error_ = std::current_exception();
        stop_ = true;
      }
      ready_.notify_all();
      freed_.notify_all();
    }
  }

  // The writer: every block in order, until one cannot be written or a
  // worker failed (then Rethrow tells why).
  SampleStreamResult WriteAll(std::ostream& out) {
    SampleStreamResult result;
    const int64_t blocks = job_.Blocks();
    for (int64_t block = 0; block < blocks; ++block) {
      Slot& slot = SlotOf(block);
      {
        std::unique_lock lock(mutex_);
        ready_.wait(lock, [&] { return (slot.Ready && slot.Block == block) || error_; });
        if (!slot.Ready) return result;  // a worker failed
      }
      if (!WriteBytes(out, slot.Bytes.get(), slot.Used, result)) return result;
      {
        const std::lock_guard lock(mutex_);
        slot.Ready = false;
        slot.Block = block + static_cast<int64_t>(slots_.size());
      }
      freed_.notify_all();
    }
    return result;
  }

  void Stop() {
    {
      const std::lock_guard lock(mutex_);
      stop_ = true;
    }
    freed_.notify_all();
  }

  // After the workers are joined.
  void Rethrow() const {
    if (error_) std::rethrow_exception(error_);
  }

 private:
  struct Slot {
    std::unique_ptr<char[]> Bytes;
    size_t Used = 0;
    int64_t Block = 0;   // the block this slot takes next; under mutex_
    bool Ready = false;  // Bytes hold that block; under mutex_
  };
  Slot& SlotOf(int64_t block) { return slots_[static_cast<size_t>(block) % slots_.size()]; }

  const SampleJob& job_;
  std::vector<Slot> slots_;
  const WorkerTakes& takes_;
  std::atomic<int64_t> next_{0};
  std::mutex mutex_;
  std::condition_variable ready_;  // a slot became ready, or a worker failed
  std::condition_variable freed_;  // a slot was written, or the writer stopped
  bool stop_ = false;              // under mutex_
  std::exception_ptr error_;       // the first worker failure; under mutex_
};

// One block after another on this thread.
SampleStreamResult WriteHere(const SampleJob& job, std::ostream& out) {
  ResetVectorState();
  SampleStreamResult result;
  const auto buffer = std::make_unique_for_overwrite<char[]>(BlockBytes);
  for (int64_t block = 0; block < job.Blocks(); ++block) {
    const size_t used = job.Fill(block, buffer.get());
    if (!WriteBytes(out, buffer.get(), used, result)) return result;
  }
  return result;
}

}  // namespace

SampleStreamResult StreamSamples(const clsExpression& f, FixedDecimal min, FixedDecimal step,
                                 int64_t count, SampleFormat format, std::ostream& out,
                                 int threads, const WorkerTakes& takes) {
  const SampleJob job{f, min, step, std::max<int64_t>(count, 0), format};
  SampleStreamResult result;
  if (job.Blocks() <= 1) {
    result = WriteHere(job, out);
  } else {
    if (threads <= 0) threads = static_cast<int>(std::thread::hardware_concurrency());
    const int workers = static_cast<int>(
        std::clamp<int64_t>(threads, 1, std::min<int64_t>(MaxWorkers, job.Blocks())));
    // Two slots per worker: each can fill one while the writer empties another.
    BlockRing ring(job, 2 * workers, takes);
    {
      std::vector<std::thread> started;
      // Declared after the threads, so it runs before their join: whatever
      // leaves this block stops the workers first.
      struct StopThenJoin {
        BlockRing& ring;
        std::vector<std::thread>& threads;
        ~StopThenJoin() {
          ring.Stop();
          for (std::thread& t : threads) t.join();
        }
      } stopThenJoin{ring, started};
      started.reserve(static_cast<size_t>(workers));
      for (int i = 0; i < workers; ++i) {
        try {
          started.emplace_back([&ring, i] { ring.Work(i); });
        } catch (const std::system_error&) {
          break;  // no more threads to be had: the ones running do it all
        }
      }
      if (started.empty()) {
        ring.Stop();
        result = WriteHere(job, out);
      } else {
        result = ring.WriteAll(out);
      }
    }
    ring.Rethrow();
  }
  if (result.Written) Flush(out, result);
  return result;
}

}  // namespace curvix::cli
