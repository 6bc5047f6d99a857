#include "DocumentInput.h"

#include <filesystem>
#include <fstream>

#include "app/modMain.h"
#include "file/DocumentFile.h"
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

std::string Lower(std::string t) {
  for (char& c : t) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + ('a' - 'A'));
  }
  return t;
}

}  // namespace

DocumentInput ReadDocumentFile(const std::string& path, DocumentModel& document, int clientWidth,
                               int clientHeight, const std::function<void(DocumentModel&)>& beforeCompile) {
  DocumentInput result;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) {
    MsgBox("File not found: " + path, vbOKOnly, MsgIcon::Critical);
    return result;
  }
  if (Lower(GetFileExtension(path)) != "cvx") {
    MsgBox("Unknown file format: " + path, vbOKOnly, MsgIcon::Critical);
    return result;
  }
  // A file far larger than any document is refused before it is read.
  try {
    CheckDocumentFileSize(path);
  } catch (const RuntimeFailure& failure) {
    ShowError(failure, vbOKOnly);
    return result;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    ShowError(RuntimeFailure(75, "Path/File access error"), vbOKOnly);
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
