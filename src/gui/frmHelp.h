// frmHelp: Curvix's help window. It shows a compiled-help file (Curvix.chm):
// the contents tree and the index on the left, the page on the right, links
// between pages, Back and Forward. Everything it shows comes from the file,
// read once (ChmArchive). A modeless window owned by the main window; asking
// for the same file again brings the open window forward.
#pragma once

#include <QString>
#include <QWidget>
#include <memory>

#include "ChmArchive.h"
#include "HelpContents.h"

class QLineEdit;
class QListWidget;
class QTextBrowser;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class QUrl;

namespace curvix {

// The help file's name wherever it lies.
inline constexpr char HelpFileName[] = "Curvix.chm";

// Where the help file of a program in programFolder is: beside the program
// (as in the build tree), else in ../share/curvix/ (as installed). When it is
// in neither, the path beside the program, so that a message can name it.
QString LocateHelpFile(const QString& programFolder);

class frmHelp : public QWidget {
  Q_OBJECT

 public:
  // Shows the help file at path in a window owned by owner, at the first page
  // of its contents; when a window of owner already shows that file, brings
  // it forward instead. nullptr (and no window) when the file is missing or
  // cannot be read as compiled help.
  static frmHelp* ShowHelp(QWidget* owner, const QString& path);

  const QString& HelpFile() const { return path_; }
  // The page shown, as a path inside the file ("/functions.html").
  QString CurrentPage() const;
  // Shows a page of the file, as a link or the contents name it
  // ("functions.html", "keys.html#view"); false when the file has no such page.
  bool ShowTopic(const QString& local);

 private:
  frmHelp(QWidget* owner, QString path, ChmArchive archive, QList<HelpTopic> contents,
          QList<HelpTopic> index);
  void BuildContents();
  void BuildIndex();
  void FollowPage(const QUrl& url);
  void FindInIndex(const QString& text);
  void Navigate(const QUrl& url);

  QString path_;
  std::shared_ptr<const ChmArchive> archive_;  // shared with the page view
  QList<HelpTopic> contents_;
  QList<HelpTopic> index_;
  QTreeWidget* tvwContents = nullptr;
  QListWidget* lstIndex = nullptr;
  QLineEdit* txtIndex = nullptr;
  QTextBrowser* txtPage = nullptr;
  QToolButton* cmdBack = nullptr;
  QToolButton* cmdForward = nullptr;
};

}  // namespace curvix
