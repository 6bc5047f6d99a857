// Everything the windows ask of the desktop beyond drawing: message boxes,
// the file and colour dialogs, printer setup, opening links and help. The
// program installs QtPlatform; window tests install a scripted platform that
// records every request and answers from queues, so no test ever waits on a
// real dialog.
#pragma once

#include <QString>
#include <optional>

#include "platform/MessageRequest.h"

class QPrinter;
class QWidget;

namespace curvix {

struct FileDialogRequest {
  QString Title;
  QString Folder;  // initial folder
  QString Filter = QStringLiteral("Curvix Document (*.cvx)");
  QString DefaultSuffix = QStringLiteral("cvx");
  QString FileName;  // proposed name (Save As)
  // Save with a choice of formats: the filter shown first, and where the
  // dialog writes the filter the user chose (left alone when nothing is set).
  QString SelectedFilter;
  QString* ChosenFilter = nullptr;
};

class Platform {
 public:
  virtual ~Platform() = default;
  // Shows the box modally and returns the button pressed.
  virtual MsgResult ShowMessage(const MessageRequest& request) = 0;
  // The chosen path, or nothing when the user cancelled.
  virtual std::optional<QString> GetOpenFileName(QWidget* owner, const FileDialogRequest& request) = 0;
  // Asks before overwriting an existing file.
  virtual std::optional<QString> GetSaveFileName(QWidget* owner, const FileDialogRequest& request) = 0;
  // The chosen colour (0x00BBGGRR), or nothing when cancelled.
  virtual std::optional<int32_t> ChooseColor(QWidget* owner, int32_t initial) = 0;
  // The printer setup dialog, on Printer(); false when cancelled.
  virtual bool PrintSetup(QWidget* owner) = 0;
  // The printer Print uses: the one Print Setup chose.
  virtual QPrinter& Printer() = 0;
  // Opens a mail or web link with the desktop's handler; false when nothing took it.
  virtual bool ShellOpen(const QString& target) = 0;
  // Shows a help file's contents; false when no viewer could show it.
  virtual bool ShowHelp(QWidget* owner, const QString& path) = 0;
};

// The installed platform.
Platform& CurrentPlatform();
// Installs a platform; returns the previous one.
Platform* SetPlatform(Platform* platform);

}  // namespace curvix
