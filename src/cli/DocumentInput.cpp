#include "DocumentInput.h"

#include <cerrno>
#include <fstream>

#include "file/DocumentFile.h"
#include "file/DocumentPath.h"
#include "platform/TextCodec.h"

namespace curvix::cli {
namespace {

// The document asks whether to try a sampling again while the file is read;
// its question is told and answered no, and the document stops asking once
// the reading is over.
class TellingSamplingFailures {
 public:
  TellingSamplingFailures(DocumentModel& document, std::ostream& messages, int& told)
      : document_(document), previous_(std::move(document.RetrySampling)) {
    document.RetrySampling = [&messages, &told](const RuntimeFailure& failure) {
      messages << FailureText(failure) << "\n";
      ++told;
      return false;
    };
  }
  ~TellingSamplingFailures() { document_.RetrySampling = std::move(previous_); }
  TellingSamplingFailures(const TellingSamplingFailures&) = delete;
  TellingSamplingFailures& operator=(const TellingSamplingFailures&) = delete;

 private:
  DocumentModel& document_;
  std::function<bool(const RuntimeFailure&)> previous_;
};

}  // namespace

DocumentInput ReadDocumentFile(const std::string& path, DocumentModel& document, int clientWidth,
                               int clientHeight, std::ostream& messages,
                               const DocumentReading& reading) {
  DocumentInput result;
  const std::string problem = DocumentPathProblem(path);
  if (!problem.empty()) {
    messages << problem << "\n";
    return result;
  }
  // A file far larger than any document is refused before it is read.
  try {
    CheckDocumentFileSize(path);
  } catch (const RuntimeFailure& failure) {
    messages << FailureText(failure) << "\n";
    return result;
  }
  errno = 0;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    messages << FailureText(FileFailure(75, "Path/File access error", path, errno)) << "\n";
    return result;
  }
  document.SetDocumentDefaults(clientWidth * 15.0, clientHeight * 15.0);
  int told = 0;  // the messages of the reading: none for a document read whole
  const auto tell = [&messages, &told](const std::string& text) {
    messages << text << "\n";
    ++told;
  };
  TellingSamplingFailures sampling(document, messages, told);
  FileOpenOptions options;
  options.Notice = [&tell](const UserError& notice) { tell(notice.Text); };
  options.BeforeCompile = reading.BeforeCompile;
  options.SampleGraphs = reading.Sample;
  options.SampleLimit = reading.SampleLimit;
  const FileOpenResult read = FileOpen(document, path, in, options);
  if (read.StructureError) tell(read.StructureError->Text);
  if (read.Failure) tell(FailureText(*read.Failure));
  for (const GraphOverSampleLimit& g : read.OverSampleLimit) {
    tell("Graph " + std::to_string(g.Index) + ", " + Latin1ToUtf8(g.Name) + ", was not sampled: its " +
         std::to_string(g.Samples) + " samples would take the document past the limit of " +
         std::to_string(reading.SampleLimit) + " samples.");
  }
  if (!read.OverSampleLimit.empty()) {
    tell("The graphs of " + path + " take " + std::to_string(read.SamplesWanted) +
         " samples in all; --sample-limit " + std::to_string(read.SamplesWanted) +
         " lets every one be sampled.");
  }
  if (read.Truncated) tell(TruncationWarning(path));
  result.Opened = read.Read;
  result.Truncated = read.Truncated;
  result.OverSampleLimit = !read.OverSampleLimit.empty();
  result.Whole = read.Loaded() && told == 0;
  return result;
}

bool SampleLimitOption(const ParsedArgs& parsed, int64_t& limit, std::ostream& err) {
  limit = DefaultSampleLimit;
  const auto given = parsed.Values.equal_range("sample-limit");
  for (auto it = given.first; it != given.second; ++it) {  // the last one counts
    const std::string& text = it->second;
    // Digits only, and few enough that the number fits: more samples than a
    // document can ask for is no limit at all.
    const bool digits = !text.empty() && text.size() <= 18 &&
                        text.find_first_not_of("0123456789") == std::string::npos;
    const int64_t value = digits ? std::stoll(text) : 0;
    if (value < 1) {
      err << "curvix-cli: --sample-limit takes a whole number of samples, at least 1, not " << text
          << "\n";
      return false;
    }
    limit = value;
  }
  return true;
}

}  // namespace curvix::cli
