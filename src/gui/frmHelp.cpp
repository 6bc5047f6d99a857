#include "frmHelp.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImage>
#include <QKeySequence>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QTextBrowser>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>
#include <memory>
#include <utility>

#include "PathText.h"
#include "app/modMain.h"

namespace curvix {
namespace {

// A tab's Alt+letter makes the tab bar show the page but leaves the focus
// where it was; once the bar has handled it, the focus goes into the page, to
// where the user types (the index's search box) or moves (the contents).
class TabShortcutFocus : public QObject {
 public:
  TabShortcutFocus(QTabWidget* tabs, std::function<QWidget*(QWidget*)> target)
      : QObject(tabs), tabs_(tabs), target_(std::move(target)) {}
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Shortcut) {
      QMetaObject::invokeMethod(
          this,
          [this] {
            if (QWidget* w = target_(tabs_->currentWidget())) w->setFocus(Qt::ShortcutFocusReason);
          },
          Qt::QueuedConnection);
    }
    return false;
  }

 private:
  QTabWidget* tabs_;
  std::function<QWidget*(QWidget*)> target_;
};

// Pages are addressed as chm:/page.html, so that links between them resolve
// like any relative link, and nothing outside the file has that scheme.
const QString HelpScheme = QStringLiteral("chm");
constexpr int LocalRole = Qt::UserRole;

QUrl PageUrl(const QString& local) {
  return QUrl(HelpScheme + QStringLiteral(":/")).resolved(QUrl(local, QUrl::TolerantMode));
}

// A page view that reads pages, style sheets and pictures from the help file
// alone: never from the disk or the network.
class HelpBrowser final : public QTextBrowser {
 public:
  HelpBrowser(std::shared_ptr<const ChmArchive> archive, QWidget* parent)
      : QTextBrowser(parent), archive_(std::move(archive)) {}

  QVariant loadResource(int type, const QUrl& name) override {
    // The document resolves names against the page being loaded; a name
    // that comes relative all the same resolves against the page shown.
    const QUrl url = name.isRelative() ? source().resolved(name) : name;
    if (url.scheme() != HelpScheme) return {};
    const QByteArray* data = archive_->Object(url.path());
    if (data == nullptr) return {};
    switch (type) {
      case QTextDocument::HtmlResource:
      case QTextDocument::StyleSheetResource:
        return QString::fromUtf8(*data);
      case QTextDocument::ImageResource: {
        QImage image;
        if (!image.loadFromData(*data)) return {};
        return image;
      }
      default:
        return *data;
    }
  }

 private:
  std::shared_ptr<const ChmArchive> archive_;
};

QString SitemapPath(const ChmArchive& archive, const QString& named, const QString& suffix) {
  if (!named.isEmpty()) return named;
  // A file without a system record: the first site map of its kind.
  for (const QString& path : archive.Paths()) {
    if (path.endsWith(suffix)) return path;
  }
  return QString();
}

QList<HelpTopic> ReadSitemap(const ChmArchive& archive, const QString& path) {
  const QByteArray* text = path.isEmpty() ? nullptr : archive.Object(path);
  return text != nullptr ? ParseSitemap(*text) : QList<HelpTopic>();
}

QList<frmHelp*> HelpWindowsOf(QWidget* owner) {
  if (owner != nullptr) return owner->findChildren<frmHelp*>(Qt::FindDirectChildrenOnly);
  QList<frmHelp*> windows;
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (auto* help = qobject_cast<frmHelp*>(w); help != nullptr && help->parentWidget() == nullptr) {
      windows.append(help);
    }
  }
  return windows;
}

}  // namespace

QString LocateHelpFile(const QString& programFolder) {
  const QString beside =
      FromFsPath(AddBackslash(FsPath(programFolder)) + std::string(HelpFileName));
  if (QFileInfo(beside).isFile()) return beside;
  const QString installed = QDir::cleanPath(programFolder + QStringLiteral("/../share/curvix/") +
                                            QLatin1String(HelpFileName));
  if (QFileInfo(installed).isFile()) return installed;
  return beside;
}

frmHelp* frmHelp::ShowHelp(QWidget* owner, const QString& path) {
  const QString file = QFileInfo(path).absoluteFilePath();
  for (frmHelp* open : HelpWindowsOf(owner)) {
    // A closed window waits hidden for its deletion: it does not count.
    if (open->HelpFile() != file || !open->isVisible()) continue;
    if (open->isMinimized()) open->showNormal();
    open->raise();
    open->activateWindow();
    return open;
  }

  std::optional<ChmArchive> archive = ChmArchive::Load(file);
  if (!archive) return nullptr;
  QList<HelpTopic> contents =
      ReadSitemap(*archive, SitemapPath(*archive, archive->ContentsFile(), QStringLiteral(".hhc")));
  QList<HelpTopic> index =
      ReadSitemap(*archive, SitemapPath(*archive, archive->IndexFile(), QStringLiteral(".hhk")));
  // Compiled help without a single page in its contents shows nothing.
  const auto first = std::find_if(contents.cbegin(), contents.cend(), [&](const HelpTopic& t) {
    return !t.Local.isEmpty() && archive->Object(PageUrl(t.Local).path()) != nullptr;
  });
  if (first == contents.cend()) return nullptr;
  const QString firstPage = first->Local;

  auto* window = new frmHelp(owner, file, std::move(*archive), std::move(contents), std::move(index));
  window->show();
  window->ShowTopic(firstPage);
  return window;
}

frmHelp::frmHelp(QWidget* owner, QString path, ChmArchive archive, QList<HelpTopic> contents,
                 QList<HelpTopic> index)
    : QWidget(owner, Qt::Window),
      path_(std::move(path)),
      archive_(std::make_shared<const ChmArchive>(std::move(archive))),
      contents_(std::move(contents)),
      index_(std::move(index)) {
  setObjectName(QStringLiteral("frmHelp"));
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(archive_->Title().isEmpty() ? QStringLiteral("Curvix Help") : archive_->Title());

  auto* tabs = new QTabWidget(this);
  tabs->setObjectName(QStringLiteral("tabHelp"));
  tvwContents = new QTreeWidget(tabs);
  tvwContents->setObjectName(QStringLiteral("tvwContents"));
  tvwContents->setHeaderHidden(true);
  tabs->addTab(tvwContents, QStringLiteral("&Contents"));

  auto* indexPage = new QWidget(tabs);
  txtIndex = new QLineEdit(indexPage);
  txtIndex->setObjectName(QStringLiteral("txtIndex"));
  txtIndex->setPlaceholderText(QStringLiteral("Type a word to find"));
  lstIndex = new QListWidget(indexPage);
  lstIndex->setObjectName(QStringLiteral("lstIndex"));
  auto* indexLayout = new QVBoxLayout(indexPage);
  indexLayout->setContentsMargins(4, 4, 4, 4);
  indexLayout->addWidget(txtIndex);
  indexLayout->addWidget(lstIndex);
  tabs->addTab(indexPage, QStringLiteral("&Index"));
  tabs->tabBar()->installEventFilter(new TabShortcutFocus(tabs, [this, indexPage](QWidget* page) -> QWidget* {
    if (page == indexPage) return txtIndex;
    return page;
  }));

  auto* pagePane = new QWidget(this);
  cmdBack = new QToolButton(pagePane);
  cmdBack->setObjectName(QStringLiteral("cmdBack"));
  cmdBack->setText(QStringLiteral("Back"));
  cmdBack->setArrowType(Qt::LeftArrow);
  cmdBack->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  cmdBack->setEnabled(false);
  cmdForward = new QToolButton(pagePane);
  cmdForward->setObjectName(QStringLiteral("cmdForward"));
  cmdForward->setText(QStringLiteral("Forward"));
  cmdForward->setArrowType(Qt::RightArrow);
  cmdForward->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  cmdForward->setEnabled(false);
  txtPage = new HelpBrowser(archive_, pagePane);
  txtPage->setObjectName(QStringLiteral("txtPage"));
  // Links are followed here, and only into the help file.
  txtPage->setOpenLinks(false);
  txtPage->setOpenExternalLinks(false);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(cmdBack);
  buttons->addWidget(cmdForward);
  buttons->addStretch();
  auto* pageLayout = new QVBoxLayout(pagePane);
  pageLayout->setContentsMargins(0, 0, 0, 0);
  pageLayout->addLayout(buttons);
  pageLayout->addWidget(txtPage);

  auto* splitter = new QSplitter(Qt::Horizontal, this);
  splitter->addWidget(tabs);
  splitter->addWidget(pagePane);
  splitter->setStretchFactor(1, 1);
  splitter->setSizes({260, 660});
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->addWidget(splitter);
  resize(920, 640);

  auto* back = new QAction(this);
  back->setShortcut(QKeySequence(QKeySequence::Back));
  addAction(back);
  auto* forward = new QAction(this);
  forward->setShortcut(QKeySequence(QKeySequence::Forward));
  addAction(forward);

  connect(back, &QAction::triggered, txtPage, &QTextBrowser::backward);
  connect(forward, &QAction::triggered, txtPage, &QTextBrowser::forward);
  connect(cmdBack, &QToolButton::clicked, txtPage, &QTextBrowser::backward);
  connect(cmdForward, &QToolButton::clicked, txtPage, &QTextBrowser::forward);
  connect(txtPage, &QTextBrowser::backwardAvailable, cmdBack, &QWidget::setEnabled);
  connect(txtPage, &QTextBrowser::forwardAvailable, cmdForward, &QWidget::setEnabled);
  connect(txtPage, &QTextBrowser::anchorClicked, this, &frmHelp::Navigate);
  connect(txtPage, &QTextBrowser::sourceChanged, this, &frmHelp::FollowPage);
  // The keys move through the contents page by page; a click on the entry of
  // the page shown (after a link took the page elsewhere in it) shows it again.
  auto showEntry = [this](QTreeWidgetItem* item) {
    if (item != nullptr) ShowTopic(item->data(0, LocalRole).toString());
  };
  connect(tvwContents, &QTreeWidget::currentItemChanged, this, showEntry);
  connect(tvwContents, &QTreeWidget::itemClicked, this, showEntry);
  connect(txtIndex, &QLineEdit::textEdited, this, &frmHelp::FindInIndex);
  connect(txtIndex, &QLineEdit::returnPressed, this, [this] {
    if (QListWidgetItem* item = lstIndex->currentItem()) ShowTopic(item->data(LocalRole).toString());
  });
  connect(lstIndex, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
    ShowTopic(item->data(LocalRole).toString());
  });

  BuildContents();
  BuildIndex();
}

void frmHelp::BuildContents() {
  // The entry at each depth that the next, deeper entry hangs under.
  QList<QTreeWidgetItem*> parents;
  for (const HelpTopic& topic : contents_) {
    parents.resize(std::min<qsizetype>(topic.Depth, parents.size()));
    auto* item = parents.isEmpty() ? new QTreeWidgetItem(tvwContents)
                                   : new QTreeWidgetItem(parents.back());
    item->setText(0, topic.Name.isEmpty() ? topic.Local : topic.Name);
    item->setData(0, LocalRole, topic.Local);
    parents.append(item);
  }
  tvwContents->expandAll();
}

void frmHelp::BuildIndex() {
  for (const HelpTopic& topic : index_) {
    if (topic.Local.isEmpty()) continue;
    auto* item = new QListWidgetItem(topic.Name.isEmpty() ? topic.Local : topic.Name, lstIndex);
    item->setData(LocalRole, topic.Local);
  }
}

QString frmHelp::CurrentPage() const { return ChmArchive::Key(txtPage->source().path()); }

bool frmHelp::ShowTopic(const QString& local) {
  if (local.isEmpty()) return false;
  const QUrl url = PageUrl(local);
  if (archive_->Object(url.path()) == nullptr) return false;
  if (url != txtPage->source()) txtPage->setSource(url, QTextDocument::HtmlResource);
  return true;
}

void frmHelp::Navigate(const QUrl& url) {
  // A link inside the help; anything else (a web or mail link) is not
  // followed from here.
  if (url.scheme() != HelpScheme) return;
  ShowTopic(url.toString());
}

void frmHelp::FollowPage(const QUrl& url) {
  const QString page = ChmArchive::Key(url.path());
  QTreeWidgetItem* found = nullptr;
  for (QTreeWidgetItemIterator it(tvwContents); *it != nullptr; ++it) {
    const QUrl entry = PageUrl((*it)->data(0, LocalRole).toString());
    if (ChmArchive::Key(entry.path()) != page) continue;
    if (entry.fragment() == url.fragment()) {
      found = *it;
      break;
    }
    if (found == nullptr) found = *it;
  }
  const QSignalBlocker quiet(tvwContents);
  if (found == nullptr) {
    // A page the contents do not list: nothing is marked.
    tvwContents->clearSelection();
    return;
  }
  tvwContents->setCurrentItem(found);
  tvwContents->scrollToItem(found);
}

void frmHelp::FindInIndex(const QString& text) {
  for (int i = 0; i < lstIndex->count(); ++i) {
    QListWidgetItem* item = lstIndex->item(i);
    if (item->text().startsWith(text, Qt::CaseInsensitive)) {
      lstIndex->setCurrentItem(item);
      lstIndex->scrollToItem(item, QAbstractItemView::PositionAtTop);
      return;
    }
  }
}

}  // namespace curvix
