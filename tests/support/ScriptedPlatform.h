// A platform for window tests: records every message box and dialog request
// and answers from queues, so no test waits on a real dialog. Installs itself
// for its lifetime.
//
// An empty queue answers as a user who wants to go on would: a message box
// with its first button (OK, Yes, Retry or Abort), a file or colour dialog
// with Cancel, printer setup with Cancel. Its printer writes PDF to no file
// at all, so it cannot print until a test gives it an output file.
#pragma once

#include <QPrinter>
#include <QString>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform.h"

namespace curvix::testsupport {

class ScriptedPlatform final : public Platform {
 public:
  ScriptedPlatform() : previous_(SetPlatform(this)) {}
  ~ScriptedPlatform() override { SetPlatform(previous_); }
  ScriptedPlatform(const ScriptedPlatform&) = delete;
  ScriptedPlatform& operator=(const ScriptedPlatform&) = delete;

  MsgResult ShowMessage(const MessageRequest& request) override {
    Boxes.push_back(request);
    if (OnMessage) OnMessage(request);
    if (!Answers.empty()) return Take(Answers);
    switch (request.Buttons) {
      case MsgButtons::YesNoCancel:
      case MsgButtons::YesNo: return MsgResult::Yes;
      case MsgButtons::RetryCancel: return MsgResult::Retry;
      case MsgButtons::AbortRetryIgnore: return MsgResult::Abort;
      default: return MsgResult::OK;
    }
  }

  std::optional<QString> GetOpenFileName(QWidget*, const FileDialogRequest& request) override {
    OpenFileRequests.push_back(request);
    return OpenFileAnswers.empty() ? std::nullopt : Take(OpenFileAnswers);
  }

  std::optional<QString> GetSaveFileName(QWidget*, const FileDialogRequest& request) override {
    SaveFileRequests.push_back(request);
    if (request.ChosenFilter != nullptr && !SaveFilterAnswers.empty()) {
      *request.ChosenFilter = Take(SaveFilterAnswers);
    }
    return SaveFileAnswers.empty() ? std::nullopt : Take(SaveFileAnswers);
  }

  std::optional<int32_t> ChooseColor(QWidget*, int32_t initial) override {
    ColorRequests.push_back(initial);
    return ColorAnswers.empty() ? std::nullopt : Take(ColorAnswers);
  }

  bool PrintSetup(QWidget*) override {
    ++PrintSetupCount;
    const bool accepted = PrintSetupAnswers.empty() ? false : Take(PrintSetupAnswers);
    // What the user set in the dialog reaches the printer only with OK.
    if (accepted && OnPrintSetup) OnPrintSetup(Printer());
    return accepted;
  }

  QPrinter& Printer() override {
    if (!printer_) {
      printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
      printer_->setOutputFormat(QPrinter::PdfFormat);
    }
    return *printer_;
  }

  bool ShellOpen(const QString& target) override {
    ShellTargets.push_back(target);
    return ShellOpenResult;
  }

  bool ShowHelp(QWidget*, const QString& path) override {
    HelpPaths.push_back(path);
    return ShowHelpResult;
  }

  // The texts of the boxes shown so far.
  std::vector<std::string> Texts() const {
    std::vector<std::string> t;
    for (const auto& b : Boxes) t.push_back(b.Text);
    return t;
  }
  std::string LastText() const { return Boxes.empty() ? std::string() : Boxes.back().Text; }

  // Message boxes: what was asked, the buttons to press, and an optional look
  // at the program's state at the moment a box is shown.
  std::vector<MessageRequest> Boxes;
  std::deque<MsgResult> Answers;
  std::function<void(const MessageRequest&)> OnMessage;

  std::vector<FileDialogRequest> OpenFileRequests;
  std::deque<std::optional<QString>> OpenFileAnswers;
  std::vector<FileDialogRequest> SaveFileRequests;
  std::deque<std::optional<QString>> SaveFileAnswers;
  std::deque<QString> SaveFilterAnswers;  // the filters chosen, where the request asks

  std::vector<int32_t> ColorRequests;  // the preselected colours
  std::deque<std::optional<int32_t>> ColorAnswers;

  int PrintSetupCount = 0;
  std::deque<bool> PrintSetupAnswers;  // true: OK
  // What an accepted Print Setup chose, done to the printer (orientation...).
  std::function<void(QPrinter&)> OnPrintSetup;

  std::vector<QString> ShellTargets;
  bool ShellOpenResult = true;
  std::vector<QString> HelpPaths;
  bool ShowHelpResult = true;

 private:
  template <typename T>
  static T Take(std::deque<T>& queue) {
    T value = std::move(queue.front());
    queue.pop_front();
    return value;
  }

  std::unique_ptr<QPrinter> printer_;
  Platform* previous_;
};

}  // namespace curvix::testsupport
