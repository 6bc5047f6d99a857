// Sampling one graph on several threads at once. The samples x = Min,
// Min + Precision, ... are cut into chunks of whole summary blocks; worker
// threads take the next chunk as they become free, so a range where the
// function is slow does not hold up the rest. The calling thread only waits,
// reports progress now and then, and joins the seams between the chunks once
// everything is written. The result is the same store, sample for sample and
// block for block, as the one-thread sampling gives.
#pragma once

#include <cstdint>
#include <functional>

#include "number/FixedDecimal.h"

namespace curvix {

class clsExpression;
class SampleStore;

// Called now and then while a graph is sampled; return false to abandon the
// sampling (as Cancel does).
using SamplingProgress = std::function<bool(int64_t done, int64_t total)>;

// Samples per chunk: the one-thread sampling reports progress after each, the
// workers take one at a time. Whole level-2 blocks of the summary, so that no
// two threads write the same word of status bits or the same block.
constexpr int64_t SamplingChunk = int64_t{1} << 16;

// The room a graph over min..max by step makes for its samples after the
// sentinel: (max - min + 1) / step + 1 in double, halves to even. Throws
// Overflow when it cannot be had (the sample counter is 32-bit), InvalidCall
// for a step that never reaches max.
int64_t SampleRoom(FixedDecimal min, FixedDecimal max, FixedDecimal step);

// How many samples x = min, min + step, ... while x <= max there are (x never
// steps beyond the type's range, since max lies within it), but at most room.
// step must be positive.
int64_t SampleCount(FixedDecimal min, FixedDecimal max, FixedDecimal step, int64_t room);

// Writes samples begin + 1 .. end of e (by Put, uncounted) at
// x = min + begin·step onwards, evaluated a block of x values at a time.
void WriteSamples(const clsExpression& e, SampleStore& store, FixedDecimal min, FixedDecimal step,
                 int64_t begin, int64_t end);

enum class ParallelSamplingResult {
  Done,       // samples 1..count written, summarised, linked and counted as filled
  Abandoned,  // progress returned false; the store is partly written
  NoThreads,  // not one thread could be started; nothing was written
};

// Called on a worker thread with the worker's number (0, 1, ...) each time it
// takes a chunk, before sampling it: tests slow one worker down with it.
using WorkerTakes = std::function<void(int worker)>;

// Samples 1..count (at most the store's room, which must be empty) of e at
// x = min + (j - 1)·step on up to `threads` threads. progress, when set, is
// called on the calling thread once the workers are started and then about
// every 50 ms, with the samples done and `total`. An exception in a worker
// stops the others and is thrown here once all are joined.
ParallelSamplingResult SampleOnThreads(const clsExpression& e, SampleStore& store,
                                       FixedDecimal min, FixedDecimal step, int64_t count,
                                       int threads, const SamplingProgress& progress,
                                       int64_t total, const WorkerTakes& takes = nullptr);

}  // namespace curvix
