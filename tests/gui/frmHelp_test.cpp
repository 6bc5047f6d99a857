// The help: the compiled Curvix.chm that the build makes, read as the help
// window reads it; the window itself (contents, links, the tree following the
// page, Back, bringing it forward again); Help Topics in the main window with
// its message when the help cannot be shown; and files that are missing,
// damaged or hostile, which are refused without harm.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextTable>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QUrl>
#include <QWidget>
#include <memory>

#include "ChmArchive.h"
#include "GuiTestApp.h"
#include "HelpContents.h"
#include "QtPlatform.h"
#include "ScriptedPlatform.h"
#include "app/SettingsStore.h"
#include "expr/FunctionTable.h"
#include "frmHelp.h"
#include "frmMain.h"

// Failures name the texts they compare.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

using namespace curvix;

namespace {

#ifdef CURVIX_HELP_FILE
// The path comes in as a macro from the build. When the macro is missing, the other branch still
// defines the name, so that every test compiles either way.
const QString BuiltHelp = QStringLiteral(CURVIX_HELP_FILE);
// This expands to a harmless statement, so the semicolon written after the macro is valid in both
// builds.
#define REQUIRE_HELP() static_cast<void>(0)
#else
const QString BuiltHelp;
// GTEST_SKIP returns from the function it stands in. The macro therefore has to be in the test
// body itself, before the help file is used; inside a helper it would leave the helper and let the
// test run on.
#define REQUIRE_HELP() GTEST_SKIP() << "the help file is not built (CURVIX_BUILD_HELP=OFF)"
#endif

// A string_view need not end in a null character, so the length is passed along with the pointer.
QString Word(std::string_view name) {
  return QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
}

// The widgets are found by their object names. If a name changes in frmHelp, findChild returns
// null and the tests that use the result directly would crash instead of failing with a message.
QTreeWidget* TreeOf(frmHelp* w) { return w->findChild<QTreeWidget*>(QStringLiteral("tvwContents")); }
QTextBrowser* PageOf(frmHelp* w) { return w->findChild<QTextBrowser*>(QStringLiteral("txtPage")); }

// The pages of an archive: every .html file.
QStringList HtmlPages(const ChmArchive& archive) {
  // The paths are kept exactly as the archive lists them. The tests compare them with results of
  // ChmArchive::Key, so both have to use the same form.
  QStringList pages;
  for (const QString& path : archive.Paths()) {
    if (path.endsWith(QLatin1String(".html"))) pages.append(path);
  }
  return pages;
}

// Clicks the first link of the shown page whose target is href, where a user
// would: on its text in the page.
bool ClickLink(QTextBrowser* page, const QString& href) {
  // A text block is made of fragments, each with one character format, so a link shows up as a
  // fragment whose format is an anchor. The href is compared as written in the page, for example
  // "functions.html", not as a resolved address.
  for (QTextBlock block = page->document()->begin(); block.isValid(); block = block.next()) {
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      if (!fragment.charFormat().isAnchor() || fragment.charFormat().anchorHref() != href) continue;
      QTextCursor cursor(page->document());
      // One character into the link, the cursor's rectangle lies on the link's text. At the
      // fragment's own position it would sit on the left edge, where a click could miss the link.
      cursor.setPosition(fragment.position() + 1);
      page->ensureCursorVisible();
      // The browser must have the new cursor before the next call, because ensureCursorVisible
      // scrolls to the widget's own cursor and knows nothing of the local one.
      page->setTextCursor(cursor);
      page->ensureCursorVisible();
      // cursorRect answers in viewport coordinates, so it is asked after the scrolling, and the
      // click goes to the viewport, not to the browser widget.
      const QPoint at = page->cursorRect(cursor).center();
      QTest::mouseClick(page->viewport(), Qt::LeftButton, Qt::NoModifier, at);
      return true;
    }
  }
  // No link with this target was found and nothing was clicked. Callers assert on the result, so a
  // renamed link fails there and not at a later check.
  return false;
}

// Help windows are children of owner, so a test that stops at a failed ASSERT before its close()
// still has its window deleted when the fixture goes.
class HelpWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::EnsureWidgetApp();
    owner = std::make_unique<QWidget>();
  }
  // Finishes what close() began. Outside a running event loop processEvents does not carry out
  // deferred deletions, so these are sent explicitly first; without that step a closed window
  // would still be found among the owner's children.
  void Settle() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
  }
  // The result can be null when the file cannot be shown, which is why each test asserts on it
  // before using the window.
  frmHelp* Open() { return frmHelp::ShowHelp(owner.get(), BuiltHelp); }

  std::unique_ptr<QWidget> owner;  // stands for the main window
};

TEST_F(HelpWindowTest, OpensOnTheFirstPageOfItsContentsWithEveryPageInTheTree) {
  REQUIRE_HELP();
  frmHelp* help = Open();
  ASSERT_NE(help, nullptr);
  EXPECT_TRUE(help->isVisible());
  EXPECT_EQ(help->parentWidget(), owner.get());
  EXPECT_EQ(help->windowTitle(), QStringLiteral("Curvix Help"));
  EXPECT_EQ(help->CurrentPage(), QStringLiteral("/index.html"));
  EXPECT_TRUE(PageOf(help)->toPlainText().startsWith(QStringLiteral("Curvix Help")));

  QTreeWidget* tree = TreeOf(help);
  ASSERT_NE(tree->currentItem(), nullptr);
  EXPECT_EQ(tree->currentItem()->text(0), QStringLiteral("Curvix Help"));
  // Every page of the file has its entry in the contents.
  QSet<QString> listed;
  for (QTreeWidgetItemIterator it(tree); *it != nullptr; ++it) {
    // The item's user data holds the entry's target as the contents give it. Key brings it to the
    // form of the archive's paths, so that the lookup below compares like with like.
    listed.insert(ChmArchive::Key((*it)->data(0, Qt::UserRole).toString()));
  }
  const std::optional<ChmArchive> archive = ChmArchive::Load(BuiltHelp);
  ASSERT_TRUE(archive);
  const QStringList pages = HtmlPages(*archive);
  // A lower bound, not an exact count: pages may be added freely, but an empty or nearly empty
  // list cannot let the loop below pass without checking anything.
  EXPECT_GE(pages.size(), 20);
  for (const QString& page : pages) EXPECT_TRUE(listed.contains(page)) << page.toStdString();
  // The windows and tools a user meets have their own pages in the contents.
  const QStringList topics = {QStringLiteral("The Graphs window"), QStringLiteral("Graph Properties"),
                              QStringLiteral("The Variables window"), QStringLiteral("Variable Properties"),
                              QStringLiteral("Document Properties"), QStringLiteral("Options"),
                              QStringLiteral("Evaluate"), QStringLiteral("Trace"), QStringLiteral("Analyze"),
                              QStringLiteral("Integrate"), QStringLiteral("Keys and mouse"),
                              QStringLiteral("The document file format"),
                              QStringLiteral("The command-line tool"), QStringLiteral("Functions")};
  for (const QString& topic : topics) {
    // Without MatchRecursive findItems looks at the top-level items alone and would miss topics
    // nested under a heading.
    EXPECT_FALSE(tree->findItems(topic, Qt::MatchExactly | Qt::MatchRecursive).isEmpty())
        << topic.toStdString();
  }
  help->close();
}

TEST_F(HelpWindowTest, ALinkOfTheContentsPageShowsTheFunctionsPageAndTheTreeFollows) {
  REQUIRE_HELP();
  frmHelp* help = Open();
  ASSERT_NE(help, nullptr);
  QTextBrowser* page = PageOf(help);
  ASSERT_TRUE(ClickLink(page, QStringLiteral("functions.html")));
  EXPECT_EQ(help->CurrentPage(), QStringLiteral("/functions.html"));
  EXPECT_TRUE(page->toPlainText().contains(QStringLiteral("Trigonometric functions")));
  ASSERT_NE(TreeOf(help)->currentItem(), nullptr);
  EXPECT_EQ(TreeOf(help)->currentItem()->text(0), QStringLiteral("Functions"));

  // Back returns to the contents page, and the tree goes with it.
  auto* back = help->findChild<QToolButton*>(QStringLiteral("cmdBack"));
  // An ASSERT, because a click on a disabled button does nothing and the checks after it would
  // then fail for a misleading reason.
  ASSERT_TRUE(back->isEnabled());
  QTest::mouseClick(back, Qt::LeftButton);
  EXPECT_EQ(help->CurrentPage(), QStringLiteral("/index.html"));
  EXPECT_EQ(TreeOf(help)->currentItem()->text(0), QStringLiteral("Curvix Help"));
  EXPECT_TRUE(help->findChild<QToolButton*>(QStringLiteral("cmdForward"))->isEnabled());
  help->close();
}

TEST_F(HelpWindowTest, ChoosingAnEntryOfTheContentsShowsItsPage) {
  REQUIRE_HELP();
  frmHelp* help = Open();
  ASSERT_NE(help, nullptr);
  QTreeWidget* tree = TreeOf(help);
  const auto items = tree->findItems(QStringLiteral("Keys and mouse"), Qt::MatchExactly | Qt::MatchRecursive);
  // Exactly one entry may have this title; with two, the click below could land on a different
  // page from the one expected.
  ASSERT_EQ(items.size(), 1);
  // visualItemRect is in viewport coordinates, which is why the click goes to the tree's viewport.
  const QRect r = tree->visualItemRect(items.front());
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
  EXPECT_EQ(help->CurrentPage(), QStringLiteral("/keys.html"));
  EXPECT_TRUE(PageOf(help)->toPlainText().contains(QStringLiteral("Zooming keeps the point")));
  help->close();
}

TEST_F(HelpWindowTest, TheIndexFindsAWordAsItIsTypedAndEnterShowsItsPage) {
  REQUIRE_HELP();
  frmHelp* help = Open();
  ASSERT_NE(help, nullptr);
  auto* word = help->findChild<QLineEdit*>(QStringLiteral("txtIndex"));
  auto* index = help->findChild<QListWidget*>(QStringLiteral("lstIndex"));
  // The count shows that the index was filled from the file before the search is tried; on an
  // empty list there would be no current item to compare.
  ASSERT_GT(index->count(), 100);
  QTest::keyClicks(word, QStringLiteral("ARCCOT"));  // letter case does not matter
  ASSERT_NE(index->currentItem(), nullptr);
  EXPECT_EQ(index->currentItem()->text(), QStringLiteral("arccot"));
  // This adds to the text already in the box, which becomes "ARCCOTh". The selection has to move
  // on from arccot to the longer word with each key, before Enter is pressed.
  QTest::keyClicks(word, QStringLiteral("h"));
  EXPECT_EQ(index->currentItem()->text(), QStringLiteral("arccoth"));
  QTest::keyClick(word, Qt::Key_Return);
  EXPECT_EQ(help->CurrentPage(), QStringLiteral("/functions.html"));
  // CurrentPage gives the page without its fragment, so the place within the page is read from the
  // browser's source. Both are needed to show that Enter went to the right section and not just to
  // the top of the page.
  EXPECT_EQ(PageOf(help)->source().fragment(), QStringLiteral("inversehyperbolic"));
  EXPECT_EQ(TreeOf(help)->currentItem()->text(0), QStringLiteral("Functions"));
  help->close();
}

// Alt+I shows the index and puts the focus in its search box, ready for a
// word; Alt+C goes back to the contents tree.
TEST_F(HelpWindowTest, AltIPutsTheFocusInTheIndexSearchBox) {
  REQUIRE_HELP();
  frmHelp* help = Open();
  ASSERT_NE(help, nullptr);
  help->activateWindow();
  // focusWidget() gives a widget only while one of the program's windows is active. Without this
  // wait it could be null, and the key clicks below would have no target.
  ASSERT_TRUE(QTest::qWaitForWindowActive(help));
  auto* word = help->findChild<QLineEdit*>(QStringLiteral("txtIndex"));
  auto* index = help->findChild<QListWidget*>(QStringLiteral("lstIndex"));
  // The focus starts in the page, so the first round has to move it. In the second round it is
  // already in the search box and has to stay there.
  PageOf(help)->setFocus();
  for (int time = 0; time < 2; ++time) {  // also when the Index tab is already shown
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_I, Qt::AltModifier);
    Settle();
    EXPECT_EQ(QApplication::focusWidget(), word) << time;
  }
  QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("arccot"));
  ASSERT_NE(index->currentItem(), nullptr);
  EXPECT_EQ(index->currentItem()->text(), QStringLiteral("arccot"));

  QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::AltModifier);
  Settle();
  EXPECT_EQ(QApplication::focusWidget(), TreeOf(help));
  help->close();
}

// The help tells the ways the windows really have: Trace has no Close
// button, and the mouse wheel moves and zooms the view.
TEST_F(HelpWindowTest, TheHelpTellsHowTraceClosesAndWhatTheWheelDoes) {
  REQUIRE_HELP();
  frmHelp* help = Open();
  ASSERT_NE(help, nullptr);
  ASSERT_TRUE(help->ShowTopic(QStringLiteral("trace.html")));
  // simplified() turns line breaks and runs of spaces into single spaces, so a phrase is found
  // however the page's text is wrapped. The same is done for the keys page below.
  const QString trace = PageOf(help)->toPlainText().simplified();
  EXPECT_TRUE(trace.contains(QStringLiteral("Close Trace with Esc or the close button in its title bar")))
      << trace.toStdString();
  EXPECT_FALSE(trace.contains(QStringLiteral("Close or Esc")));

  // The topic may carry a fragment. toPlainText still returns the whole page, so the phrases are
  // found wherever they stand in it.
  ASSERT_TRUE(help->ShowTopic(QStringLiteral("keys.html#mouse")));
  const QString keys = PageOf(help)->toPlainText().simplified();
  for (const char* said : {"Turn the wheel", "forward looks further up", "With Shift the wheel looks left",
                           "With Ctrl the wheel zooms", "forward zooms in"}) {
    EXPECT_TRUE(keys.contains(QLatin1String(said))) << said;
  }
  help->close();
}

TEST_F(HelpWindowTest, AskingAgainBringsTheOpenWindowForwardAndAClosedOneOpensAfresh) {
  REQUIRE_HELP();
  frmHelp* first = Open();
  ASSERT_NE(first, nullptr);
  // Leaves the first page on purpose. If the window still showed index.html, the check of the
  // current page below could not tell a kept window from one that had started over.
  first->ShowTopic(QStringLiteral("trace.html"));
  EXPECT_EQ(Open(), first);
  EXPECT_EQ(owner->findChildren<frmHelp*>().size(), 1);
  EXPECT_EQ(first->CurrentPage(), QStringLiteral("/trace.html"));  // the reader's place stays

  first->close();
  // After this the closed window is deleted and first points to nothing, so it is not used again.
  // The new window is judged by its page and not by comparing pointers, since a new object may get
  // the old one's address.
  Settle();
  EXPECT_TRUE(owner->findChildren<frmHelp*>().isEmpty());
  frmHelp* again = Open();
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->CurrentPage(), QStringLiteral("/index.html"));
  again->close();
}

TEST_F(HelpWindowTest, PagesTakeTheirStyleSheetAndPicturesFromTheFile) {
  REQUIRE_HELP();
  frmHelp* help = Open();
  ASSERT_NE(help, nullptr);
  // The heading's colour comes from curvix.css inside the file.
  QTextBrowser* page = PageOf(help);
  // The first fragment of the first block is the page's heading. Its format holds the colour after
  // the style sheet has been applied.
  const QTextCharFormat heading = page->document()->begin().begin().fragment().charFormat();
  EXPECT_EQ(page->document()->begin().text(), QStringLiteral("Curvix Help"));
  EXPECT_EQ(heading.foreground().color(), QColor(0x1a, 0x3f, 0x6f));

  ASSERT_TRUE(help->ShowTopic(QStringLiteral("start.html")));
  const QVariant picture =
      page->document()->resource(QTextDocument::ImageResource, QUrl(QStringLiteral("images/start.png")));
  // The type is checked before the value is used: the page has to receive a decoded image, not the
  // raw bytes of the file.
  ASSERT_EQ(picture.userType(), QMetaType::QImage);
  EXPECT_EQ(picture.value<QImage>().size(), QSize(480, 320));
  // Nothing outside the file is read: not even a file that exists.
  EXPECT_FALSE(page->loadResource(QTextDocument::ImageResource, QUrl::fromLocalFile(BuiltHelp)).isValid());
  help->close();
}

// The functions page names every function, and every other name in the row
// of the function it stands for.
TEST_F(HelpWindowTest, TheFunctionsPageListsEveryFunctionWithItsOtherNames) {
  REQUIRE_HELP();
  frmHelp* help = Open();
  ASSERT_NE(help, nullptr);
  ASSERT_TRUE(help->ShowTopic(QStringLiteral("functions.html")));
  QTextDocument* doc = PageOf(help)->document();
  const QString text = PageOf(help)->toPlainText();

  // Each row's first two cells: "sin(v)" and its other names.
  QHash<QString, QString> otherNames;
  for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
    QTextCursor at(block);
    QTextTable* table = at.currentTable();
    // Text outside a table has no current table, and a table of one column has no cell for other
    // names. Both are passed over.
    if (table == nullptr || table->columns() < 2) continue;
    const QTextTableCell cell = table->cellAt(at);
    // Each row is taken from its first cell. Blocks in the other columns are skipped, or their
    // text would be entered as function names.
    if (cell.column() != 0) continue;
    QTextCursor first = cell.firstCursorPosition();
    // Moving the position with KeepAnchor selects from the start to the end of the cell, so a cell
    // of several paragraphs is read whole.
    first.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
    QTextCursor second = table->cellAt(cell.row(), 1).firstCursorPosition();
    second.setPosition(table->cellAt(cell.row(), 1).lastCursorPosition().position(),
                       QTextCursor::KeepAnchor);
    // The part before the first bracket is the key: "sin(v)" gives "sin". A cell without a bracket
    // is kept whole, so heading rows get into the table too, where they do no harm because the
    // lookups go by function name.
    const QString name = first.selectedText().section(QLatin1Char('('), 0, 0);
    otherNames.insert(name, second.selectedText());
  }
  // The loop runs over the program's own function table, so a function added there without a row
  // in the help fails this test.
  for (auto f = FunctionsBegin(); f != FunctionsEnd(); ++f) {
    const QString name = Word(f->Name);
    EXPECT_TRUE(otherNames.contains(name)) << "no row for " << f->Name;
    // The word boundaries keep one name from being found inside another: "sin" matches neither
    // "arcsin" nor "sinh".
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("\\b%1\\b").arg(name)))) << f->Name;
  }
  for (auto s = SynonymsBegin(); s != SynonymsEnd(); ++s) {
    const QRegularExpression word(QStringLiteral("\\b%1\\b").arg(Word(s->Name)));
    // value() gives an empty string when the canonical function has no row, so a missing row is
    // reported here as well and does not pass unnoticed.
    EXPECT_TRUE(otherNames.value(Word(s->Canonical)).contains(word))
        << s->Name << " is not given as another name of " << s->Canonical;
  }
  for (const char* constant : {"x", "e", "pi"}) {
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("\\b%1\\b").arg(QLatin1String(constant)))));
  }
  help->close();
}

// Every link, picture and style sheet of every page, and every entry of the
// contents and the index, leads to something in the file; a link to a place
// in a page finds that place.
TEST(HelpFile, EveryLinkLeadsToSomethingInTheFile) {
  REQUIRE_HELP();
  const std::optional<ChmArchive> archive = ChmArchive::Load(BuiltHelp);
  ASSERT_TRUE(archive);
  EXPECT_EQ(archive->Title(), QStringLiteral("Curvix Help"));
  ASSERT_NE(archive->Object(archive->ContentsFile()), nullptr);
  ASSERT_NE(archive->Object(archive->IndexFile()), nullptr);

  // Splits a target at "#" and looks for both parts. "#mouse" has no page part and so refers to
  // the page it stands in. Otherwise the page is resolved against the one holding the link:
  // "images/start.png" in "/start.html" becomes "/images/start.png". The site maps pass "/" as the
  // starting place, so their targets are taken from the root of the file.
  auto leadsSomewhere = [&](const QString& from, const QString& target) {
    const QString page = target.section(QLatin1Char('#'), 0, 0);
    const QString anchor = target.section(QLatin1Char('#'), 1);
    const QString path = page.isEmpty() ? from
                                        : ChmArchive::Key(QUrl(QStringLiteral("chm:") + from)
                                                              .resolved(QUrl(page))
                                                              .path());
    const QByteArray* text = archive->Object(path);
    if (text == nullptr) return false;
    // The anchor is searched for as the literal text name="..." in the target's bytes. A place
    // marked in another way, such as with an id attribute, would count as not found.
    return anchor.isEmpty() || text->contains(QStringLiteral("name=\"%1\"").arg(anchor).toUtf8());
  };

  // Takes double-quoted, non-empty values only; a reference in single quotes would not be checked.
  const QRegularExpression reference(QStringLiteral("(?:href|src)=\"([^\"]+)\""));
  int links = 0;
  for (const QString& page : HtmlPages(*archive)) {
    const QString text = QString::fromUtf8(*archive->Object(page));
    for (auto m = reference.globalMatch(text); m.hasNext();) {
      const QString target = m.next().captured(1);
      ++links;
      EXPECT_TRUE(leadsSomewhere(page, target)) << page.toStdString() << " -> " << target.toStdString();
    }
  }
  EXPECT_GT(links, 100);
  for (const QString& sitemap : {archive->ContentsFile(), archive->IndexFile()}) {
    const QList<HelpTopic> entries = ParseSitemap(*archive->Object(sitemap));
    EXPECT_GE(entries.size(), 20) << sitemap.toStdString();
    for (const HelpTopic& t : entries) {
      EXPECT_TRUE(leadsSomewhere(QStringLiteral("/"), t.Local)) << t.Name.toStdString();
    }
  }
}

// --- Help Topics in the main window ---

class HelpTopicsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::EnsureWidgetApp();
    // The setting is stored before the main window is built, so that the window starts with the
    // welcome turned off.
    store.SaveSetting("Options", "ShowWelcome", "False");
    main = std::make_unique<frmMain>(store);
    main->Startup(QString());
  }
  testsupport::ScriptedPlatform platform;
  MemorySettingsStore store;
  // Declared last and so destroyed first, while the store and the platform it was set up with
  // still exist.
  std::unique_ptr<frmMain> main;
};

TEST_F(HelpTopicsTest, F1IsAlwaysOnAndAFailingViewerShowsTheMessage) {
  QAction* topics = main->Action(QStringLiteral("mnuHelp_Topics"));
  EXPECT_EQ(topics->shortcut(), QKeySequence(Qt::Key_F1));
  EXPECT_TRUE(topics->isEnabled());
  // Closes the document that Startup left open. The deferred deletions are then carried out, so
  // that the list of documents is really empty when Help Topics is checked a second time.
  main->Action(QStringLiteral("mnuFile_Close"))->trigger();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QApplication::processEvents();
  ASSERT_TRUE(main->Documents().isEmpty());
  EXPECT_TRUE(topics->isEnabled());

  // The scripted platform answers as a viewer that failed; no real help window is involved in this
  // test.
  platform.ShowHelpResult = false;
  topics->trigger();
  ASSERT_EQ(platform.HelpPaths.size(), 1u);
  EXPECT_EQ(platform.HelpPaths.front(), main->HelpFilePath());
  // An ASSERT, because the lines below read the first box and would run past the end of an empty
  // list.
  ASSERT_EQ(platform.Boxes.size(), 1u);
  EXPECT_EQ(platform.Boxes[0].Text, "Error displaying help. HtmlHelp function failed.");
  EXPECT_EQ(platform.Boxes[0].Icon, MsgIcon::Critical);
  EXPECT_EQ(platform.Boxes[0].Buttons, MsgButtons::OKOnly);
  EXPECT_EQ(platform.Boxes[0].Title, "Curvix");

  platform.ShowHelpResult = true;
  // The recorded lists are not cleared between the two calls: the paths grow from one to two,
  // while the boxes stay at the one from the failed call.
  topics->trigger();
  EXPECT_EQ(platform.HelpPaths.size(), 2u);
  EXPECT_EQ(platform.Boxes.size(), 1u);  // a viewer that shows the help: no message
}

TEST_F(HelpTopicsTest, TheProgramLooksForItsHelpFileBesideItself) {
  // The tests lie in their own folder: no help there, so the path beside them.
  EXPECT_EQ(main->HelpFilePath(),
            QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("Curvix.chm")));
}

TEST(HelpFileLocation, BesideTheProgramFirstThenInTheInstalledDataFolder) {
  QTemporaryDir root;
  ASSERT_TRUE(root.isValid());
  const QString bin = root.filePath(QStringLiteral("bin"));
  const QString data = root.filePath(QStringLiteral("share/curvix"));
  ASSERT_TRUE(QDir().mkpath(bin));
  ASSERT_TRUE(QDir().mkpath(data));
  // An empty file is enough, since the location is chosen by whether a file exists and not by what
  // it contains.
  auto touch = [](const QString& path) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly);
  };
  const QString beside = bin + QStringLiteral("/Curvix.chm");
  const QString installed = data + QStringLiteral("/Curvix.chm");

  EXPECT_EQ(LocateHelpFile(bin), beside);  // in neither: the path a message names
  ASSERT_TRUE(touch(installed));
  EXPECT_EQ(LocateHelpFile(bin), QDir::cleanPath(installed));
  // The installed file is still there, so this step shows which of the two wins when both exist.
  ASSERT_TRUE(touch(beside));
  EXPECT_EQ(LocateHelpFile(bin), beside);
  // A trailing slash on the folder must not end up as a double slash in the result.
  EXPECT_EQ(LocateHelpFile(bin + QStringLiteral("/")), beside);
}

// --- files that are not good compiled help ---

class BadHelpFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::EnsureWidgetApp();
    owner = std::make_unique<QWidget>();
    ASSERT_TRUE(dir.isValid());
  }
  // Returns the full path of the file. The QFile closes as it goes out of scope, so the bytes are
  // written out by the time the caller uses the path.
  QString Write(const char* name, const QByteArray& bytes) {
    const QString path = dir.filePath(QString::fromLatin1(name));
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return path;
  }
  // The real platform's answer; no window may be left behind by a refusal.
  bool Shown(const QString& path) {
    const bool shown = QtPlatform().ShowHelp(owner.get(), path);
    if (!shown) {
      EXPECT_TRUE(owner->findChildren<frmHelp*>().isEmpty()) << path.toStdString();
    }
    return shown;
  }
  QByteArray BuiltBytes() {
    QFile f(BuiltHelp);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
  }

  // Declared before owner and therefore destroyed after it: the windows are gone before the folder
  // with their files is removed.
  QTemporaryDir dir;
  std::unique_ptr<QWidget> owner;
};

TEST_F(BadHelpFileTest, MissingFilesAndFoldersAreRefused) {
  EXPECT_FALSE(Shown(dir.filePath(QStringLiteral("Curvix.chm"))));
  EXPECT_FALSE(Shown(dir.path()));
  EXPECT_FALSE(Shown(QString()));
}

TEST_F(BadHelpFileTest, FilesThatAreNotCompiledHelpAreRefused) {
  QByteArray noise(5000, '\0');
  // A fixed formula, not random numbers, so that a failure can be repeated. The values run from 0
  // to 250; the first two are 13 and 151, so the noise does not begin with the signature by
  // chance.
  for (int i = 0; i < noise.size(); ++i) noise[i] = static_cast<char>((i * 7919 + 13) % 251);
  EXPECT_FALSE(Shown(Write("empty.chm", QByteArray())));
  EXPECT_FALSE(Shown(Write("noise.chm", noise)));
  EXPECT_FALSE(Shown(Write("text.chm", QByteArray("<html><body>Curvix Help</body></html>"))));
  EXPECT_FALSE(Shown(Write("signature-only.chm", QByteArray("ITSF"))));
  // The signature is right here, so the refusal has to come from what follows it.
  EXPECT_FALSE(Shown(Write("signature-then-noise.chm", QByteArray("ITSF") + noise)));
}

TEST_F(BadHelpFileTest, ATooLargeFileIsRefusedUnread) {
  const QString path = Write("huge.chm", QByteArray("ITSF"));
  QFile f(path);
  // One byte over the limit, the smallest size that has to be refused.
  ASSERT_TRUE(f.resize(ChmArchive::MaxFileBytes + 1));  // sparse: costs no disk
  QString why;
  EXPECT_FALSE(ChmArchive::Load(path, &why));
  // The content would be refused as well, being a bare signature followed by zeros. The exact
  // reason shows that the size was what stopped it.
  EXPECT_EQ(why, QStringLiteral("the file is too large"));
  EXPECT_FALSE(Shown(path));
}

TEST_F(BadHelpFileTest, DamagedHelpFilesAreRefusedWithoutHarm) {
  REQUIRE_HELP();
  const QByteArray good = BuiltBytes();
  // Makes sure that the file is large enough for both cuts below to remove a real part of it.
  ASSERT_GT(good.size(), 10000);

  EXPECT_FALSE(Shown(Write("first-half.chm", good.left(good.size() / 2))));
  EXPECT_FALSE(Shown(Write("header-only.chm", good.left(0x60))));

  // One byte of the directory changed: the entry of the decompression's
  // reset table points into a section that does not exist, and libchm then
  // divides by zero. The trial reading takes that blow, not the program.
  QByteArray crafted = good;
  const QByteArray entry("InstanceData/ResetTable");
  const qsizetype at = crafted.indexOf(entry);
  ASSERT_GE(at, 0);
  // Overwrites the byte just after the entry's name. Writing to crafted gives it its own copy of
  // the data, so good stays unchanged for the last check.
  crafted[at + entry.size()] = 'B';
  const QString path = Write("divides-by-zero.chm", crafted);
  QString why;
  EXPECT_FALSE(ChmArchive::Load(path, &why));
  // The mention of a signal tells this refusal from an ordinary one, where the reading ends by
  // itself and reports an error.
  EXPECT_TRUE(why.contains(QStringLiteral("signal"))) << why.toStdString();
  EXPECT_FALSE(Shown(path));

  // And the good file still opens.
  EXPECT_TRUE(Shown(Write("Curvix.chm", good)));
  for (frmHelp* w : owner->findChildren<frmHelp*>()) w->close();
}

// --- the site maps ---

struct SitemapCase {
  const char* Name;
  const char* Text;
  const char* Expected;  // "depth name local" lines, one per entry
};

// Without this, googletest would have no readable form for the struct in its messages; the name is
// enough to find the case.
void PrintTo(const SitemapCase& c, std::ostream* os) { *os << c.Name; }

QString Describe(const QList<HelpTopic>& topics) {
  QStringList lines;
  // Name and Local go into one arg call, which replaces both places at once. With separate calls,
  // a "%3" inside a name would be taken for the place of the page.
  for (const HelpTopic& t : topics) lines.append(QStringLiteral("%1 %2 %3").arg(t.Depth).arg(t.Name, t.Local));
  return lines.join(QLatin1Char('\n'));
}

class SitemapTest : public ::testing::TestWithParam<SitemapCase> {};

TEST_P(SitemapTest, Reads) {
  const SitemapCase& c = GetParam();
  EXPECT_EQ(Describe(ParseSitemap(QByteArray(c.Text))).toStdString(), c.Expected);
}

// Both arguments must be string literals, because they are joined to the text around them at
// compile time. The LI is left open, as the reader has to accept.
#define ENTRY(name, local) \
  "<LI><OBJECT type=\"text/sitemap\"><param name=\"Name\" value=\"" name "\"><param name=\"Local\" value=\"" local "\"></OBJECT>"

// Depth counts from 0 for the outermost list. An entry may be at most one level below the entry
// before it: in AnEntryNeverHangsTwoLevelsDeeper, B stands inside four open lists, but A before it
// has depth 0, so B gets 1 and not 3. The names also become part of the test names, so they must
// be unique and consist of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Sitemaps, SitemapTest,
    ::testing::Values(
        SitemapCase{"NestedLists", "<UL>" ENTRY("A", "a.html") "<UL>" ENTRY("B", "b.html") ENTRY("C", "c.html")
                    "</UL>" ENTRY("D", "d.html") "</UL>",
                    "0 A a.html\n1 B b.html\n1 C c.html\n0 D d.html"},
        SitemapCase{"LowerCaseAndSingleQuotes",
                    "<ul><li><object type='text/sitemap'><param name='name' value='A'>"
                    "<param name='local' value='a.html#x'></object></ul>",
                    "0 A a.html#x"},
        SitemapCase{"EntitiesAndAQuotedGreaterSign",
                    "<UL>" ENTRY("Print &amp; copy &gt; &#65;", "p.html") ENTRY("a > b", "q.html") "</UL>",
                    "0 Print & copy > A p.html\n0 a > b q.html"},
        SitemapCase{"CommentsAndOtherObjectsArePassedOver",
                    "<!-- <UL>" ENTRY("Hidden", "h.html") " --><OBJECT type=\"text/site properties\">"
                    "<param name=\"Name\" value=\"Props\"></OBJECT><UL>" ENTRY("A", "a.html") "</UL>",
                    "0 A a.html"},
        SitemapCase{"AnEntryNeverHangsTwoLevelsDeeper",
                    "<UL>" ENTRY("A", "a.html") "<UL><UL><UL>" ENTRY("B", "b.html") "</UL></UL></UL></UL>",
                    "0 A a.html\n1 B b.html"},
        SitemapCase{"TheFirstOfSeveralPagesCounts",
                    "<UL><LI><OBJECT type=\"text/sitemap\"><param name=\"Name\" value=\"K\">"
                    "<param name=\"Local\" value=\"one.html\"><param name=\"Name\" value=\"L\">"
                    "<param name=\"Local\" value=\"two.html\"></OBJECT></UL>",
                    "0 K one.html"},
        SitemapCase{"UnclosedAndEmptyEntries",
                    "<UL><LI><OBJECT type=\"text/sitemap\"></OBJECT>" ENTRY("A", "a.html")
                    "<LI><OBJECT type=\"text/sitemap\"><param name=\"Name\" value=\"cut",
                    "0 A a.html"},
        SitemapCase{"NoListsAtAll", ENTRY("A", "a.html"), "0 A a.html"},
        SitemapCase{"NotASitemap", "\x01\x02<<<>>>\"'<param", ""}),
    [](const ::testing::TestParamInfo<SitemapCase>& info) { return std::string(info.param.Name); });

TEST(Sitemap, DeepAndLongTextsStayBounded) {
  QByteArray deep;
  // No list is ever closed, so each entry is one level deeper than the last. All 5000 have to be
  // kept, with the depth held at MaxTopicDepth instead of growing on.
  for (int i = 0; i < 5000; ++i) deep += "<UL>" ENTRY("T", "t.html");
  const QList<HelpTopic> topics = ParseSitemap(deep);
  ASSERT_EQ(topics.size(), 5000);
  EXPECT_EQ(topics.back().Depth, MaxTopicDepth);

  QByteArray many = "<UL>";
  // Fifty entries more than the limit, all at the same depth. The surplus is dropped and the list
  // stops at exactly MaxTopics.
  for (int i = 0; i < MaxTopics + 50; ++i) many += ENTRY("T", "t.html");
  EXPECT_EQ(ParseSitemap(many).size(), MaxTopics);
}

}  // namespace
