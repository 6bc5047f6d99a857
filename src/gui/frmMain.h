// frmMain: the main window and start-up object. A multi-document frame
// (QMdiArea) over any number of document windows; it owns the menus, the
// application options, the untitled-document count and the tool windows, and
// keeps the commands in step with the active document.
#pragma once

#include <QMainWindow>
#include <QPageLayout>
#include <QPointer>
#include <memory>
#include <optional>

#include "app/AppSettings.h"
#include "app/RecentFiles.h"
#include "view/SampleBudget.h"
#include "view/ViewOptions.h"

class QAction;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;

namespace curvix {

class SettingsStore;
class frmDocument;
class frmGraphs;
class frmSliders;
class frmVariables;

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
  // The Graphs and Variables windows are open.
  bool IsGraphsWindowLoaded() const;
  bool IsVariablesWindowLoaded() const;
  frmDocument* ActiveDocument() const;
  void ActivateDocument(frmDocument* document);
  QList<frmDocument*> Documents() const;
  QMenu* ViewMenu() const { return viewMenu_; }
  const ViewOptions& ViewOptionsInUse() const { return options_.View; }
  // The memory budget shared by the sample stores of every open document;
  // replace it before documents open to give them another.
  std::shared_ptr<SampleBudget>& SampleBudgetInUse() { return sampleBudget_; }
  AppOptions& Options() { return options_; }
  SettingsStore& Settings() { return settings_; }
  QString HelpFilePath() const { return helpFile_; }

  void UpdateFileCmds();
  void UpdateGraphCmds();
  // Edit > Undo and Redo, named for the active document's steps.
  void UpdateUndoCmds();
  void UndoCommand();
  void RedoCommand();
  // What UpdateGraphCmds decided last: the active document has a graph.
  bool GraphCmdsOn() const { return graphCmdsOn_; }
  // Memory was given back (a graph deleted, a document closed): the graphs of
  // every open document that were left without samples for want of it are
  // sampled again, quietly; those that still do not fit stay as they are.
  void SampleWaitingGraphs();

  // Brings forward every open document whose FileName is path, compared
  // without regard to letter case: a minimised one is restored (maximised when
  // AutoMaximize is on) and focused. True when at least one matched.
  bool ActivateOpenDocument(const QString& path);

  // --- file flows ---
  void NewFile();
  // The Open command: the dialog, then the document (or the open copy).
  void OpenCommand();
  // Opens the document file at path; false when nothing was opened.
  bool OpenFile(const QString& path);
  // Save (Save As for a document without a file) of this document. Returns
  // true: the close prompt closes the window afterwards, saved or not.
  bool SaveDocument(frmDocument& document);
  // Writes the document to its FileName; false when the user cancelled a
  // failure.
  bool SaveFile(frmDocument& document);
  // Asks for a name, then saves; false when the dialog was cancelled.
  bool SaveFileAs(frmDocument& document);
  // A document's close prompt was cancelled: the application stays open.
  void CloseStopped() { closeStopped_ = true; }

  // --- commands (also the menu items' actions) ---
  void ShowGraphsWindow();
  void ShowVariablesWindow();
  void ShowAboutBox();
  void ShowOptions();
  // The active document's appearance, modally.
  void ShowDocumentProperties();
  // The tools, modally. Evaluate works without a document; Trace, Analyze,
  // Extrema, Intersections and Integrate need the active document to have a
  // graph.
  void ShowEvaluate();
  void ShowTrace();
  void ShowAnalyze();
  void ShowExtrema();
  void ShowIntersections();
  void ShowIntegrate();
  // The active document's picture: printed on the printer Print Setup chose
  // (drawn afresh at its resolution), shown as Print would print it, copied
  // to the clipboard as a bitmap, exported to a picture file. The page turns
  // to suit the picture unless Print Setup's orientation was changed.
  void PrintDocument();
  void PrintPreview();
  void ShowPrintSetup();
  void CopyPicture();
  void ExportPicture();
  // Help > Help Topics: the help file's contents.
  void ShowHelpTopics();
  // View > View Range and Fit Graphs, on the active document.
  void ShowViewRange();
  void FitGraphs();
  // View > Sliders: the panel of the active document's variables, docked
  // beside the documents (made at its first use).
  void ShowSliders();
  frmSliders* Sliders() const;
  // View > Status Bar: shown or hidden, and kept in the settings.
  void SetStatusBarShown(bool shown);
  QAction* Action(const QString& name) const;

 signals:
  // Another document became active, or none is (null).
  void activeDocumentChanged(frmDocument* document);

 public:
  const RecentFilesList& RecentFiles() const { return recent_; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void BuildMenus();
  // Follows the active document's signals: its history names Undo and Redo,
  // its changed mark shows in the title.
  void FollowActiveDocument();
  void ShowChangedMark();
  QAction* AddItem(QMenu* menu, const char* name, const QString& caption,
                   const QKeySequence& shortcut = {});
  void LoadSettings();
  void SaveSettings();
  // Applies the record, first bringing a rectangle that no screen shows back
  // within reach (the record keeps the rectangle used).
  void ApplyPlacement(WindowPlacement& placement);
  WindowPlacement CurrentPlacement() const;
  // While the window is normal: remember that, and how far its client area
  // lies inside its frame.
  void NoteNormalFrame();
  frmDocument* CreateDocument();
  void UpdateRecentMenu();
  void AddRecentFile(const QString& path);
  // Opened: a window shows the file. Failed: its structure was wrong, the
  // window closed again. Abandoned: the file could not be read and the user
  // gave up (Cancel); nothing changed.
  enum class ReadOutcome { Opened, Failed, Abandoned };
  // Reads path into a new document window.
  ReadOutcome ReadDocument(const QString& path);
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
  bool normalSeen_ = false;  // the window was normal since its placement was applied
  QPoint normalFrameOffset_;
  bool closeStopped_ = false;
  bool graphCmdsOn_ = false;
  // The orientation turned in Print Setup: it holds for every page after.
  std::optional<QPageLayout::Orientation> printOrientation_;
  QMdiArea* area_ = nullptr;
  QMenu* viewMenu_ = nullptr;
  QMenu* windowMenu_ = nullptr;
  QLabel* coordinates_ = nullptr;  // the status bar's: the point under the mouse
  QLabel* curveValue_ = nullptr;   // and the value of the curve it is on
  QPointer<frmDocument> followed_;  // the active document whose signals we follow
  QPointer<frmGraphs> graphs_;
  QPointer<frmVariables> variables_;
  QPointer<frmSliders> sliders_;
  std::shared_ptr<SampleBudget> sampleBudget_ = std::make_shared<SampleBudget>();
};

}  // namespace curvix
