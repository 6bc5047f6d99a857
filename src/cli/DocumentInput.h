// Reading a document file for the document commands (render, check, convert)
// as File > Open does: the existence and kind checks, then FileOpen on a new
// document of the given client size. The messages the program would show go
// to a stream, a line each, in the order it would show them; a value that
// stopped the reading is told as the Open flow's error box tells it.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <string>

#include "CliArgs.h"
#include "view/DocumentModel.h"

namespace curvix::cli {

// The samples check and render let a document's graphs take together unless
// --sample-limit says otherwise: about 85 MB of samples, some twenty-five
// thousand times what a new graph takes, and far more than a picture needs.
// A file may ask for 32 graphs of 200,000,001 samples each (54 GB).
inline constexpr int64_t DefaultSampleLimit = 10'000'000;

struct DocumentReading {
  // Runs after the tags are read and before any graph is compiled.
  std::function<void(DocumentModel&)> BeforeCompile;
  // False: graphs are compiled but not sampled (a document only written back).
  bool Sample = true;
  // The most samples the graphs may take together; a graph past it is named
  // in a message and left unsampled. 0: no limit.
  int64_t SampleLimit = 0;
};

struct DocumentInput {
  bool Opened = false;     // the file was found, of the right kind, and read as far as it goes
  bool Whole = false;      // read, compiled and sampled without any message
  bool Truncated = false;  // the file ended before its last tag closed (a warning was shown)
  bool OverSampleLimit = false;  // a graph was left unsampled at the limit (each named)
};

// clientWidth and clientHeight in pixels (15 twips each).
DocumentInput ReadDocumentFile(const std::string& path, DocumentModel& document, int clientWidth,
                               int clientHeight, std::ostream& messages,
                               const DocumentReading& reading = {});

// --sample-limit N: a whole number of samples, at least 1; the default when
// the option is not given. False after printing why.
bool SampleLimitOption(const ParsedArgs& parsed, int64_t& limit, std::ostream& err);

}  // namespace curvix::cli
