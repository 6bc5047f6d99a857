// frmMain: the main window and start-up object. A multi-document frame
// (QMdiArea) over any number of document windows; it owns the menus, the
// application options, the untitled-document count and the tool windows, and
// keeps the commands in step with the active document.
#pragma once

#include <QMainWindow>
#include <QPointer>
#include <memory>

#include "app/AppSettings.h"
#include "app/RecentFiles.h"
#include "view/ViewOptions.h"

class QAction;
class QMdiArea;
class QMdiSubWindow;
class QMenu;

namespace curvix {

class SettingsStore;
class frmDocument;
class frmGraphs;

class frmMain : public QMainWindow {
  Q_OBJECT

 public:
  // settings: the per-user store; it must outlive the window.
  explicit frmMain(SettingsStore& settings, QWidget* parent = nullptr);
  ~frmMain() override;

  // The start-up sequence: settings and placement, tool windows, the
  // command-line document or Document1, the welcome About box once.
  // commandLine: the argument text after the program name, as one piece.
  void Startup(const QString& commandLine);

  // --- what other windows use ---
  bool IsGraphsWindowLoaded = false;
  bool IsVariablesWindowLoaded = false;
  frmDocument* ActiveDocument() const;
  void ActivateDocument(frmDocument* document);
  QList<frmDocument*> Documents() const;
  QMenu* ViewMenu() const { return viewMenu_; }
  const ViewOptions& ViewOptionsInUse() const { return options_.View; }
  AppOptions& Options() { return options_; }
  SettingsStore& Settings() { return settings_; }
  int32_t NewFileCount() const { return newFileCount_; }
  QString HelpFilePath() const { return helpFile_; }

  void UpdateFileCmds();
  void UpdateGraphCmds();
  // What UpdateGraphCmds decided last: the active document has a graph. (The
  // graph tools' items stay off while those tools are not built.)
  bool GraphCmdsOn() const { return graphCmdsOn_; }
  void UpdateGraphsList();

  // Brings forward every open document whose FileName is path, compared
  // without regard to letter case: a minimised one is restored (maximised when
  // AutoMaximize is on) and focused. True when at least one matched.
  bool ActivateOpenDocument(const QString& path);

  // --- file flows ---
  void NewFile();
  // Saves the document (Save As when it has no file). False when saving could
  // not be offered, so the document must stay open.
  bool SaveDocument(frmDocument& document);
  // A document's close prompt was cancelled: the application stays open.
  void CloseStopped() { closeStopped_ = true; }

  // --- commands (also the menu items' actions) ---
  void ShowGraphsWindow();
  void ShowAboutBox();
  void ShowOptions();
  QAction* Action(const QString& name) const;
  const RecentFilesList& RecentFiles() const { return recent_; }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildMenus();
  QAction* AddItem(QMenu* menu, const char* name, const QString& caption,
                   const QKeySequence& shortcut = {});
  void LoadSettings();
  void SaveSettings();
  void ApplyPlacement(const WindowPlacement& placement);
  WindowPlacement CurrentPlacement() const;
  frmDocument* CreateDocument();
  void UpdateRecentMenu();
  void OpenRecentFile(int n);
  void TileHorizontally();
  void TileVertically();
  void ArrangeIcons();

  SettingsStore& settings_;
  AppOptions options_;
  int32_t newFileCount_ = 0;
  QString helpFile_;
  QString recentFolder_;
  RecentFilesList recent_;
  WindowPlacement placement_;
  bool closeStopped_ = false;
  bool graphCmdsOn_ = false;
  QMdiArea* area_ = nullptr;
  QMenu* viewMenu_ = nullptr;
  QMenu* windowMenu_ = nullptr;
  QPointer<frmGraphs> graphs_;
};

}  // namespace curvix
