// Sampling one graph on several threads: the chunks, the workers and the
// calling thread's wait with its progress reports.
#include "view/ParallelSampling.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "expr/clsExpression.h"
#include "platform/RuntimeFailure.h"
#include "platform/VectorState.h"
#include "view/SampleStore.h"
#include "view/SampleSummary.h"

namespace curvix {
namespace {

static_assert(SamplingChunk % SampleSummary::Size(SampleSummary::Levels) == 0);

constexpr auto ReportInterval = std::chrono::milliseconds(50);

// More workers than this only cost their stacks, whatever is asked for.
constexpr int64_t MaxWorkers = 256;

// Min + k·step, exactly. The result lies between min and max, both within
// int64, so the sum taken modulo 2^64 is the true value even where k·step
// alone does not fit.
FixedDecimal XAt(FixedDecimal min, FixedDecimal step, int64_t k) {
  const uint64_t offset = static_cast<uint64_t>(k) * static_cast<uint64_t>(step.Raw());
  return FixedDecimal::FromRaw(static_cast<int64_t>(static_cast<uint64_t>(min.Raw()) + offset));
}

// What the workers share with the waiting caller.
class Sampling {
 public:
  Sampling(const clsExpression& e, SampleStore& store, FixedDecimal min, FixedDecimal step,
           int64_t count, const WorkerTakes& takes)
      : e_(e), store_(store), min_(min), step_(step), count_(count), takes_(takes) {}

  // A worker's whole life: chunk after chunk until none is left or it is told
  // to stop. No share is set in advance: a worker whose core is busy with
  // something else simply takes fewer chunks.
  void Work(int worker) {
    ResetVectorState();  // a new thread may start with a dirty vector state too
    try {
      while (!stop_.load(std::memory_order_relaxed)) {
        const int64_t begin = next_.fetch_add(1, std::memory_order_relaxed) * SamplingChunk;
        if (begin >= count_) break;
        const int64_t end = std::min(count_, begin + SamplingChunk);
        if (takes_) takes_(worker);
        SampleChunk(begin, end);
        done_.fetch_add(end - begin, std::memory_order_relaxed);
      }
    } catch (...) {
      const std::lock_guard lock(mutex_);
      if (!error_) error_ = std::current_exception();
      stop_.store(true, std::memory_order_relaxed);
    }
    const std::lock_guard lock(mutex_);
    if (--running_ == 0) finished_.notify_all();
  }

  void Starting() {
    const std::lock_guard lock(mutex_);
    ++running_;
  }
  void NotStarted() {
    const std::lock_guard lock(mutex_);
    --running_;
  }

  // Waits for the workers, reporting progress between; false when progress
  // asked to stop (the workers are told to, the caller still joins them).
  bool Wait(const SamplingProgress& progress, int64_t total) {
    std::unique_lock lock(mutex_);
    const auto allDone = [this] { return running_ == 0; };
    if (!progress) {
      finished_.wait(lock, allDone);
      return true;
    }
    // Once at the start, then every ReportInterval: every sampling that takes
    // this path is told of, however fast the cores are, so the progress
    // display can time it from its start and Cancel always has a chance.
    for (bool first = true;; first = false) {
      if (!first && finished_.wait_for(lock, ReportInterval, allDone)) return true;
      lock.unlock();
      // Chunks only ever add to done, and never more than the count.
      const bool go = progress(done_.load(std::memory_order_relaxed), total);
      lock.lock();
      if (!go) {
        Stop();
        return false;
      }
    }
  }

  void Stop() { stop_.store(true, std::memory_order_relaxed); }

  // After the join: a worker's failure, thrown on the caller's thread.
  void Rethrow() const {
    if (error_) std::rethrow_exception(error_);
  }

 private:
  // Samples begin + 1 .. end, then their summary; the link into the chunk
  // waits for the sample before it, which another worker may be writing.
  void SampleChunk(int64_t begin, int64_t end) {
    WriteSamples(e_, store_, min_, step_, begin, end);
    store_.Summarise(begin, end);
  }

  const clsExpression& e_;
  SampleStore& store_;
  const FixedDecimal min_, step_;
  const int64_t count_;
  const WorkerTakes& takes_;
  std::atomic<int64_t> next_{0};  // the next chunk to take
  std::atomic<int64_t> done_{0};  // samples written
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::condition_variable finished_;
  int running_ = 0;          // workers not yet finished; under mutex_
  std::exception_ptr error_;  // the first worker failure; under mutex_
};

}  // namespace

void WriteSamples(const clsExpression& e, SampleStore& store, FixedDecimal min, FixedDecimal step,
                  int64_t begin, int64_t end) {
  // Several of the evaluator's blocks a call, so that what a call costs once
  // (finding the scratch, checking the variables) is spread over more samples;
  // the x values still fit in the first-level cache.
  constexpr int64_t Block = 2048;
  int64_t xs[Block + 1];  // room for the pair that begins at an odd count's last entry
  EvalFailure fails[Block];
  // The sum modulo 2^64: within [min, max] up to the last sample, and the
  // one step beyond it is never used.
  auto x = static_cast<uint64_t>(XAt(min, step, begin).Raw());
  const auto delta = static_cast<uint64_t>(step.Raw());
  using Pair = uint64_t __attribute__((vector_size(16)));
  const Pair twoSteps = {delta * 2, delta * 2};
  for (int64_t j = begin; j < end; j += Block) {
    const int64_t n = std::min(Block, end - j);
    // Two values a store: one at a time, the x values of a cheap formula
    // cost a good part of its evaluation. An odd count writes one more
    // value, into the spare entry, which is never read.
    Pair pair = {x, x + delta};
    for (int64_t i = 0; i < n; i += 2, pair += twoSteps) std::memcpy(xs + i, &pair, sizeof pair);
    x += delta * static_cast<uint64_t>(n);
    // The values go straight into the store, 0 where they failed.
    if (e.EvalBlockRaw(xs, n, store.YFrom(j + 1), fails)) {
      for (int64_t i = 0; i < n; ++i) {
        if (fails[i] != EvalFailure::None) store.MarkFailed(j + i + 1);
      }
    }
  }
}

int64_t SampleRoom(FixedDecimal min, FixedDecimal max, FixedDecimal step) {
  if (step.Raw() <= 0) throw InvalidCall();  // a step that never reaches max
  const FixedDecimal span = max - min + FixedDecimal::FromLong(1);
  const double room = std::nearbyint(span.ToDouble() / step.ToDouble() + 1.0);
  if (!(room < 9.0e18)) throw Overflow();
  if (room < 0) return 0;
  const int64_t r = static_cast<int64_t>(room);
  if (r > INT32_MAX) throw Overflow();  // the sample counter is 32-bit
  return r;
}

int64_t SampleCount(FixedDecimal min, FixedDecimal max, FixedDecimal step, int64_t room) {
  if (min > max || room <= 0 || step.Raw() <= 0) return 0;
  // max - min fits in uint64 even across the whole type.
  const uint64_t span = static_cast<uint64_t>(max.Raw()) - static_cast<uint64_t>(min.Raw());
  const uint64_t steps = span / static_cast<uint64_t>(step.Raw());
  // steps + 1 samples; compared without the + 1, which could overflow.
  return steps >= static_cast<uint64_t>(room) ? room : static_cast<int64_t>(steps) + 1;
}

ParallelSamplingResult SampleOnThreads(const clsExpression& e, SampleStore& store,
                                       FixedDecimal min, FixedDecimal step, int64_t count,
                                       int threads, const SamplingProgress& progress,
                                       int64_t total, const WorkerTakes& takes) {
  Sampling sampling(e, store, min, step, count, takes);
  const int64_t chunks = (count + SamplingChunk - 1) / SamplingChunk;
  const int64_t useful = std::clamp<int64_t>(chunks, 1, MaxWorkers);
  const int64_t wanted = std::clamp<int64_t>(threads, 1, useful);
  bool finished = false;
  {
    std::vector<std::jthread> workers;
    // Declared after the workers, so it runs before they are joined: whatever
    // leaves this block early (a throwing progress report) stops them first.
    struct StopFirst {
      Sampling& s;
      bool& finished;
      ~StopFirst() {
        if (!finished) s.Stop();
      }
    } stopFirst{sampling, finished};
    workers.reserve(static_cast<size_t>(wanted));
    for (int64_t i = 0; i < wanted; ++i) {
      sampling.Starting();
      try {
        workers.emplace_back([&sampling, i] { sampling.Work(static_cast<int>(i)); });
      } catch (const std::system_error&) {
        // The system has no more threads to give: go on with those there are.
        sampling.NotStarted();
        break;
      }
    }
    if (workers.empty()) return ParallelSamplingResult::NoThreads;
    finished = sampling.Wait(progress, total);
  }
  sampling.Rethrow();
  if (!finished) return ParallelSamplingResult::Abandoned;

  // Every sample is there: join each chunk to the sample before it, as the
  // one-thread sampling does after each of its chunks.
  for (int64_t begin = 0; begin < count; begin += SamplingChunk) store.Link(begin);
  store.SetFilled(count);
  return ParallelSamplingResult::Done;
}

}  // namespace curvix
