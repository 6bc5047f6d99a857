#include "DocumentInput.h"

#include <cerrno>
#include <fstream>

#include "file/DocumentFile.h"
#include "file/DocumentPath.h"
#include "platform/MessageService.h"
#include "platform/TextCodec.h"

namespace curvix::cli {
namespace {

// Counts the boxes shown while it lives and passes them on.
class CountingMessageService final : public MessageService {
 public:
  CountingMessageService() : previous_(SetMessageService(this)) {}
  ~CountingMessageService() override { SetMessageService(previous_); }
  int ShowMessage(const MessageRequest& request) override {
    ++Count;
    return previous_ != nullptr ? previous_->ShowMessage(request) : vbCancel;
  }
  int Count = 0;

 private:
  MessageService* previous_;
};

}  // namespace

DocumentInput ReadDocumentFile(const std::string& path, DocumentModel& document, int clientWidth,
                               int clientHeight, const DocumentReading& reading) {
  DocumentInput result;
  const std::string problem = DocumentPathProblem(path);
  if (!problem.empty()) {
    MsgBox(problem, vbOKOnly, MsgIcon::Critical);
    return result;
  }
  // A file far larger than any document is refused before it is read.
  try {
    CheckDocumentFileSize(path);
  } catch (const RuntimeFailure& failure) {
    ShowError(failure, vbOKOnly);
    return result;
  }
  errno = 0;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    ShowError(FileFailure(75, "Path/File access error", path, errno), vbOKOnly);
    return result;
  }
  document.SetDocumentDefaults(clientWidth * 15.0, clientHeight * 15.0);
  CountingMessageService counting;
  FileOpenOptions options;
  options.BeforeCompile = reading.BeforeCompile;
  options.SampleGraphs = reading.Sample;
  options.SampleLimit = reading.SampleLimit;
  const FileOpenResult read = FileOpen(document, path, in, options);
  if (read.Failure) ShowError(*read.Failure, vbOKOnly);
  for (const GraphOverSampleLimit& g : read.OverSampleLimit) {
    MsgBox("Graph " + std::to_string(g.Index) + ", " + Latin1ToUtf8(g.Name) + ", was not sampled: its " +
               std::to_string(g.Samples) + " samples would take the document past the limit of " +
               std::to_string(reading.SampleLimit) + " samples.",
           vbOKOnly, MsgIcon::Exclamation);
  }
  if (!read.OverSampleLimit.empty()) {
    MsgBox("The graphs of " + path + " take " + std::to_string(read.SamplesWanted) +
               " samples in all; --sample-limit " + std::to_string(read.SamplesWanted) +
               " lets every one be sampled.",
           vbOKOnly, MsgIcon::Information);
  }
  if (read.Truncated) MsgBox(TruncationWarning(path), vbOKOnly, MsgIcon::Exclamation);
  result.Opened = read.Read;
  result.Truncated = read.Truncated;
  result.OverSampleLimit = !read.OverSampleLimit.empty();
  result.Whole = read.Loaded() && counting.Count == 0;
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
