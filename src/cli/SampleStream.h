// curvix-cli sample's output: the samples of one function written block by
// block as they are taken, in constant memory whatever their number.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>

#include "number/FixedDecimal.h"
#include "view/ParallelSampling.h"

namespace curvix {
class clsExpression;
}

namespace curvix::cli {

enum class SampleFormat {
  Tsv,     // status TAB x TAB y NEWLINE, numbers as the program shows them
  Csv,     // the same fields separated by commas
  Binary,  // packed little-endian records: status byte, x and y as int64 ten-thousandths
};

// Samples per block: the unit that is evaluated, formatted and written at once.
inline constexpr int64_t SampleBlock = 8192;

// Bytes of one binary record: the status byte, then x and y.
inline constexpr size_t BinaryRecordSize = 1 + 8 + 8;

// Where writing stopped short, and why.
struct SampleStreamResult {
  bool Written = true;
  std::string Reason;  // what the stream's system call said, when it is known
};

// Writes samples 1..count of f at x = min + (k - 1)·step, each x exactly as the
// document's sampling steps it (count must keep every x within the type), in
// order. More than one block's samples are evaluated and formatted on up to
// `threads` worker threads (0: one per core) while this thread writes the
// finished blocks in order; the bytes are the same as with one thread. The
// workers take the next block as they become free, as the graphs' sampling
// does (takes, when set, is told of each). Stops at the first failed write.
// An exception thrown by the evaluation is thrown here, after the workers are
// stopped.
SampleStreamResult StreamSamples(const clsExpression& f, FixedDecimal min, FixedDecimal step,
                                 int64_t count, SampleFormat format, std::ostream& out,
                                 int threads = 0, const WorkerTakes& takes = nullptr);

}  // namespace curvix::cli
