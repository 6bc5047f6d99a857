#include "DocumentInput.h"

#include <cerrno>
#include <fstream>

#include "file/DocumentFile.h"
#include "file/DocumentPath.h"
#include "platform/MessageService.h"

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
                               int clientHeight, const std::function<void(DocumentModel&)>& beforeCompile) {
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
  options.BeforeCompile = beforeCompile;
  const FileOpenResult read = FileOpen(document, path, in, options);
  if (read.Failure) ShowError(*read.Failure, vbOKOnly);
  result.Opened = read.Read;
  result.Whole = read.Loaded() && counting.Count == 0;
  return result;
}

}  // namespace curvix::cli
