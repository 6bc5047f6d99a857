// The platform of the running program: Qt's message boxes and dialogs.
#pragma once

#include "Platform.h"

namespace curvix {

// Carries out the Platform interface with real Qt dialogs and desktop services, reached through
// virtual calls on Platform. It declares no data members, so nothing is remembered in the object
// between two calls.
class QtPlatform final : public Platform {
 public:
  MsgResult ShowMessage(const MessageRequest& request) override;
  std::optional<QString> GetOpenFileName(QWidget* owner, const FileDialogRequest& request) override;
  std::optional<QString> GetSaveFileName(QWidget* owner, const FileDialogRequest& request) override;
  std::optional<int32_t> ChooseColor(QWidget* owner, int32_t initial) override;
  bool PrintSetup(QWidget* owner) override;
  QPrinter& Printer() override;
  bool ShellOpen(const QString& target) override;
  bool ShowHelp(QWidget* owner, const QString& path) override;
};

}  // namespace curvix
