// File > Print, Print Setup and Export Picture, and Edit > Copy, through the
// main window's menu items, with the printer and every dialog and box from the
// scripted platform. What leaves the program is read back as a user would
// see it: the PDF page rendered by poppler, the clipboard's bitmap, the
// exported files' pixels.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QXmlStreamReader>

#include "ClipboardBitmap.h"
#include "GuiTestApp.h"
#include "MessageBoxes.h"
#include "PdfPictures.h"
#include "PictureDiff.h"
#include "QtPlatform.h"
#include "ScriptedPlatform.h"
#include "WaitCursor.h"
#include "app/SettingsStore.h"
#include "frmDocument.h"
#include "frmGraphs.h"
#include "frmMain.h"

using namespace curvix;

namespace {

constexpr int32_t LightYellow = 0xC0FFFF;  // 0x00BBGGRR
const QRgb LightYellowRgb = qRgb(0xFF, 0xFF, 0xC0);

class PictureCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::EnsureWidgetApp();
    ASSERT_TRUE(dir.isValid());
    store.SaveSetting("Options", "ShowWelcome", "False");
    store.SaveSetting("Options", "RecentFolder", (dir.path() + QStringLiteral("/")).toStdString());
    main = std::make_unique<frmMain>(store);
    main->Startup(QString());
    Settle();
    doc = main->ActiveDocument();
    ASSERT_NE(doc, nullptr);
    // A coloured background shows where the picture lies on a white page.
    DocumentAppearance look = doc->Model().Appearance();
    look.BackgroundColor = LightYellow;
    doc->Model().SetAppearance(look);
    GraphProperties sine = DocumentModel::NewGraphProperties();
    sine.Function = "sin(x)";
    ASSERT_EQ(doc->Model().AppendGraph(sine), 1);
    ASSERT_FALSE(doc->Model().GraphsBuild(1));
    ASSERT_TRUE(doc->Model().GraphsEval(1));
    doc->WindowRefresh();
    doc->Model().SetFileChanged(false);
    ASSERT_FALSE(doc->Picture().isNull());
  }
  void Settle() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
  }
  void Trigger(const char* item) { main->Action(QString::fromLatin1(item))->trigger(); }
  QString PathOf(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    for (const QString& n : QDir(dir.path()).entryList(QDir::Files | QDir::Hidden)) {
      names.push_back(n.toStdString());
    }
    return names;
  }
  static QByteArray Bytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  static bool HasColor(const QImage& image, QRgb color) {
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) {
        if ((image.pixel(x, y) & 0xFFFFFF) == (color & 0xFFFFFF)) return true;
      }
    }
    return false;
  }

  testsupport::ScriptedPlatform platform;
  MemorySettingsStore store;
  QTemporaryDir dir;
  std::unique_ptr<frmMain> main;
  frmDocument* doc = nullptr;
};

using testsupport::DifferingPixels;

// The part of a rendered page that is not white paper.
QRect InkedArea(const QImage& page) {
  QRect area;
  for (int y = 0; y < page.height(); ++y) {
    for (int x = 0; x < page.width(); ++x) {
      if ((page.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF) area |= QRect(x, y, 1, 1);
    }
  }
  return area;
}

// Printed to a PDF file, the page holds the window's picture, as wide or as
// high as the printable area allows without distortion.
TEST_F(PictureCommandsTest, PrintPutsTheWindowsPictureOnOnePage) {
  const QString pdf = PathOf("printed.pdf");
  platform.Printer().setOutputFileName(pdf);
  Trigger("mnuFile_Print");
  EXPECT_TRUE(platform.Boxes.empty()) << platform.LastText();
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  const auto info = testsupport::ReadPdfInfo(pdf);
  ASSERT_TRUE(info.has_value()) << "no PDF at " << pdf.toStdString();
  EXPECT_EQ(info->Pages, 1);

  constexpr int Dpi = 100;
  const QImage page = testsupport::RenderPdfPage(pdf, Dpi);
  ASSERT_FALSE(page.isNull());
  const QRect inked = InkedArea(page);
  ASSERT_FALSE(inked.isEmpty()) << "a blank page";
  const QImage& picture = doc->Picture();
  // The printable area at this resolution, from the printer's own margins.
  const QRectF printable = platform.Printer().pageRect(QPrinter::Inch);
  const QRectF area(printable.topLeft() * Dpi, printable.size() * Dpi);
  const double scale = std::min(area.width() / picture.width(), area.height() / picture.height());
  EXPECT_NEAR(inked.width(), picture.width() * scale, 2.0);
  EXPECT_NEAR(inked.height(), picture.height() * scale, 2.0);
  EXPECT_NEAR(inked.top(), area.top(), 2.0);
  EXPECT_NEAR(inked.center().x(), area.center().x(), 2.0);

  // Brought back to the window's size, the page shows the window's picture.
  const QImage printed =
      page.copy(inked)
          .scaled(picture.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
          .convertToFormat(QImage::Format_RGB32);
  const QImage shown = picture.convertToFormat(QImage::Format_RGB32);
  EXPECT_LE(testsupport::LargestCellDifference(printed, shown, 4), 40);
  // The measure tells another document's picture: the same without the curve.
  doc->Model().GraphsDel(1);
  doc->WindowRefresh();
  const QImage other = doc->Picture().convertToFormat(QImage::Format_RGB32);
  EXPECT_GT(testsupport::LargestCellDifference(printed, other, 4), 40);
}

// No printer, or one that cannot be opened: the error box with Retry and
// Cancel, as often as Retry is pressed; Cancel leaves everything as it was.
TEST_F(PictureCommandsTest, PrintFailureOffersRetryAndCancelChangesNothing) {
  struct Case {
    const char* name;
    QString outputFile;
    std::string text;
  };
  const QString unreachable = PathOf("no-such-folder/printed.pdf");
  const Case cases[] = {
      {"NoPrinterInstalled", QString(), "Printer error: no printer is installed"},
      {"FileInAMissingFolder", unreachable,
       "Printer error: cannot write " + unreachable.toStdString()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform.Boxes.clear();
    platform.Printer().setOutputFileName(c.outputFile);
    const QImage before = doc->Picture().copy();
    const std::vector<std::string> filesBefore = Files();
    std::vector<bool> waiting;
    platform.OnMessage = [&waiting](const MessageRequest&) {
      waiting.push_back(QGuiApplication::overrideCursor() != nullptr);
    };
    platform.Answers = {MsgResult::Retry, MsgResult::Cancel};
    Trigger("mnuFile_Print");
    platform.OnMessage = nullptr;
    ASSERT_EQ(platform.Boxes.size(), 2u) << "Retry repeats the step, Cancel ends";
    for (const MessageRequest& box : platform.Boxes) {
      EXPECT_EQ(box.Text, c.text);
      EXPECT_EQ(box.Title, "Curvix");
      EXPECT_EQ(box.Buttons, MsgButtons::RetryCancel);
      EXPECT_EQ(box.Icon, MsgIcon::Critical);
    }
    EXPECT_EQ(waiting, (std::vector<bool>{false, false})) << "the hourglass is lifted while a box waits";
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "the pointer is back";
    EXPECT_EQ(DifferingPixels(doc->Picture(), before), 0);
    EXPECT_FALSE(doc->Model().FileChanged());
    EXPECT_EQ(main->ActiveDocument(), doc);
    EXPECT_EQ(Files(), filesBefore);
  }
}

// Any box lifts the pointers of the commands that ran into it while it waits,
// and gives them back, in their order, once it is answered.
TEST(MessageBoxes, LiftTheHourglassWhileTheyWait) {
  testsupport::EnsureWidgetApp();
  testsupport::ScriptedPlatform platform;
  std::vector<bool> pointerSet;
  platform.OnMessage = [&pointerSet](const MessageRequest&) {
    pointerSet.push_back(QGuiApplication::overrideCursor() != nullptr);
  };
  {
    WaitCursor outer(Qt::BusyCursor);
    WaitCursor inner;
    EXPECT_EQ(ShowError(RuntimeFailure(482, "Printer error"), MsgButtons::RetryCancel), MsgResult::Retry);
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
  }
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  EXPECT_EQ(pointerSet, (std::vector<bool>{false}));
}

// Print Setup: the platform's dialog; Cancel says nothing, and so does OK.
TEST_F(PictureCommandsTest, PrintSetupIsSilent) {
  platform.PrintSetupAnswers = {false, true};
  Trigger("mnuFile_PrintSetup");
  Trigger("mnuFile_PrintSetup");
  EXPECT_EQ(platform.PrintSetupCount, 2);
  EXPECT_TRUE(platform.Boxes.empty());
  EXPECT_FALSE(doc->Model().FileChanged());
}

// The program's Print Setup dialog works on the printer that Print uses, and
// says that it chooses one.
TEST(QtPlatformDialogs, PrintSetupChoosesThePrinterPrintUses) {
  testsupport::EnsureWidgetApp();
  QtPlatform qt;
  QPrinter* shown = nullptr;
  QString title;
  QStringList buttons;
  QTimer::singleShot(0, [&] {
    if (auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget())) {
      shown = dialog->printer();
      title = dialog->windowTitle();
      for (const QPushButton* b : dialog->findChildren<QPushButton*>()) {
        if (b->isVisible()) buttons << b->text();
      }
      dialog->reject();
    }
  });
  EXPECT_FALSE(qt.PrintSetup(nullptr));
  EXPECT_EQ(shown, &qt.Printer());
  EXPECT_EQ(title.toStdString(), "Print Setup");
  // It only chooses: its main button is OK, and no button offers to print.
  EXPECT_TRUE(buttons.contains(QStringLiteral("OK"))) << buttons.join(u'|').toStdString();
  for (const QString& b : buttons) EXPECT_FALSE(b.contains(QStringLiteral("Print"))) << b.toStdString();
}

// The program's save dialog: choosing the SVG filter and typing a bare name
// gives that name with the filter's extension, and reports the filter.
TEST(QtPlatformDialogs, ExportDialogFollowsTheChosenFilter) {
  testsupport::EnsureWidgetApp();
  QTemporaryDir folder;
  QtPlatform qt;
  FileDialogRequest request;
  request.Folder = folder.path();
  request.Filter = QStringLiteral("PNG Picture (*.png);;SVG Drawing (*.svg);;PDF Document (*.pdf)");
  request.DefaultSuffix = QStringLiteral("png");
  request.SelectedFilter = QStringLiteral("PNG Picture (*.png)");
  QString chosen;
  request.ChosenFilter = &chosen;
  QTimer::singleShot(0, [] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (dialog == nullptr) return;
    auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (types == nullptr || name == nullptr) {
      dialog->reject();
      return;
    }
    types->setFocus();
    QTest::keyClick(types, Qt::Key_Down);  // the SVG line, as a user picks it
    name->setFocus();
    name->setText(QStringLiteral("waves"));
    QTest::keyClick(name, Qt::Key_Return);
  });
  const std::optional<QString> path = qt.GetSaveFileName(nullptr, request);
  ASSERT_TRUE(path.has_value());
  EXPECT_EQ(path->toStdString(),
            QDir(folder.path()).filePath(QStringLiteral("waves.svg")).toStdString());
  EXPECT_EQ(chosen.toStdString(), "SVG Drawing (*.svg)");
}

// Copy puts the persistent picture on the clipboard, whole, while the Graphs
// window lies over the document, and it stays there after the window closes.
TEST_F(PictureCommandsTest, CopyPutsTheWholePictureOnTheClipboard) {
  ASSERT_EQ(doc->TwipsPerPixel(), 15.0);
  QGuiApplication::clipboard()->clear();
  auto* graphs = main->findChild<frmGraphs*>();
  ASSERT_NE(graphs, nullptr);
  ASSERT_TRUE(graphs->isVisible());
  graphs->move(doc->mapToGlobal(QPoint(10, 10)));
  graphs->raise();
  Settle();
  const QRect docOnScreen(doc->mapToGlobal(QPoint(0, 0)), doc->size());
  ASSERT_TRUE(graphs->frameGeometry().intersects(docOnScreen));

  const QImage shown = doc->grab().toImage().convertToFormat(QImage::Format_RGB32);
  ASSERT_TRUE(HasColor(shown, qRgb(0, 0, 255))) << "the curve is drawn";
  Trigger("mnuEdit_Copy");
  const QImage copied = QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32);
  EXPECT_EQ(copied.size(), doc->size());  // 15 twips per pixel: one pixel each
  EXPECT_EQ(DifferingPixels(copied, shown), 0);
  EXPECT_TRUE(platform.Boxes.empty());
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

  Trigger("mnuFile_Close");
  Settle();
  ASSERT_TRUE(main->Documents().isEmpty());
  EXPECT_EQ(DifferingPixels(QGuiApplication::clipboard()->image(), shown), 0);
}

// The bitmap's size: the client size in twips over the twips per pixel, each
// rounded to a whole number first; what the rounding adds is background.
TEST(ClipboardBitmapSizes, WholeNumbersDividedAsWholeNumbers) {
  struct Row {
    const char* name;
    double scaleWidth, scaleHeight, tpp;
    QSize expected;
  };
  const Row rows[] = {
      {"Window400x300At96Dpi", 6000, 4500, 15, {400, 300}},
      {"Window400x300At120Dpi", 4800, 3600, 12, {400, 300}},
      {"FractionalTwipsRoundedBeforeDividing", 5236.36, 3927.27, 13.0909, {402, 302}},
      {"HalfTwipRoundsUp", 5999.5, 4499.5, 15, {400, 300}},
      {"NarrowerThanOnePixel", 14, 4500, 15, {}},
      {"MinimisedToNothing", 0, 0, 15, {}},
      {"NoTwipsPerPixel", 6000, 4500, 0.4, {}},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(ClipboardBitmapSize(r.scaleWidth, r.scaleHeight, r.tpp), r.expected) << r.name;
  }
  testsupport::EnsureWidgetApp();
  QImage picture(400, 300, QImage::Format_RGB32);
  picture.fill(Qt::black);
  const QImage bitmap = ClipboardBitmap(picture, QSize(402, 302), LightYellow);
  ASSERT_EQ(bitmap.size(), QSize(402, 302));
  EXPECT_EQ(bitmap.pixel(399, 299), qRgb(0, 0, 0));
  EXPECT_EQ(bitmap.pixel(401, 150), LightYellowRgb);
  EXPECT_EQ(bitmap.pixel(200, 301), LightYellowRgb);
}

// Export writes the window's picture in the format the name or the filter
// asks for, starting in the documents' folder without moving it.
TEST_F(PictureCommandsTest, ExportWritesPngSvgAndPdfOfTheWindow) {
  const QSize size = doc->Picture().size();
  platform.SaveFileAnswers = {PathOf("sine.png"), PathOf("sine.svg"), PathOf("sine.PDF"),
                              PathOf("sine.drawing")};
  const QString pngFilter = QStringLiteral("PNG Picture (*.png)");
  platform.SaveFilterAnswers = {pngFilter, pngFilter, pngFilter, QStringLiteral("SVG Drawing (*.svg)")};
  for (int i = 0; i < 4; ++i) Trigger("mnuFile_Export");
  EXPECT_TRUE(platform.Boxes.empty()) << platform.LastText();
  ASSERT_EQ(platform.SaveFileRequests.size(), 4u);
  const FileDialogRequest& asked = platform.SaveFileRequests[0];
  EXPECT_EQ(asked.Filter.toStdString(),
            "PNG Picture (*.png);;SVG Drawing (*.svg);;PDF Document (*.pdf)");
  EXPECT_EQ(asked.Folder.toStdString(), dir.path().toStdString() + "/");
  EXPECT_EQ(asked.FileName.toStdString(), "Document1");

  const QImage png(PathOf("sine.png"));
  EXPECT_EQ(DifferingPixels(png, doc->Picture()), 0);

  QSvgRenderer svg(PathOf("sine.svg"));
  ASSERT_TRUE(svg.isValid());
  EXPECT_EQ(svg.viewBox(), QRect(QPoint(0, 0), size));
  {
    // Its width and height, in millimetres, are the picture's at 96 pixels an inch.
    QXmlStreamReader xml(Bytes(PathOf("sine.svg")));
    ASSERT_TRUE(xml.readNextStartElement());
    ASSERT_EQ(xml.name(), QStringLiteral("svg"));
    const auto pixels = [&xml](const char* name) {
      QString mm = xml.attributes().value(QString::fromLatin1(name)).toString();
      EXPECT_TRUE(mm.endsWith(QStringLiteral("mm"))) << mm.toStdString();
      return mm.chopped(2).toDouble() / 25.4 * 96;
    };
    EXPECT_NEAR(pixels("width"), size.width(), 0.5);
    EXPECT_NEAR(pixels("height"), size.height(), 0.5);
  }

  const auto pdf = testsupport::ReadPdfInfo(PathOf("sine.PDF"));
  ASSERT_TRUE(pdf.has_value());
  EXPECT_EQ(pdf->Pages, 1);
  EXPECT_NEAR(pdf->PagePoints.width(), size.width() * 0.75, 1.0);  // 96 pixels an inch
  EXPECT_NEAR(pdf->PagePoints.height(), size.height() * 0.75, 1.0);

  // A name of no picture format is written as the filter says, as named.
  EXPECT_TRUE(QSvgRenderer(PathOf("sine.drawing")).isValid());

  // Open and Save As still start in the documents' folder.
  platform.SaveFileAnswers = {std::nullopt};
  Trigger("mnuFile_SaveAs");
  EXPECT_EQ(platform.SaveFileRequests.back().Folder.toStdString(), dir.path().toStdString() + "/");

  // Cancel writes nothing.
  const std::vector<std::string> before = Files();
  platform.SaveFileAnswers = {std::nullopt};
  Trigger("mnuFile_Export");
  EXPECT_EQ(Files(), before);
  EXPECT_TRUE(platform.Boxes.empty());
}

// A file that cannot be replaced: the error box with Retry and Cancel, and the
// old file keeps its bytes, with nothing half-written beside it.
TEST_F(PictureCommandsTest, ExportFailureKeepsTheOldFile) {
  const QString locked = PathOf("locked.png");
  {
    QFile f(locked);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("old picture");
  }
  ASSERT_TRUE(
      QFile::setPermissions(locked, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
  platform.SaveFileAnswers = {locked};
  platform.Answers = {MsgResult::Retry, MsgResult::Cancel};
  Trigger("mnuFile_Export");
  ASSERT_EQ(platform.Boxes.size(), 2u);
  for (const MessageRequest& box : platform.Boxes) {
    EXPECT_EQ(box.Text, "Path/File access error\n" + locked.toStdString() + "\n" + std::strerror(EACCES));
    EXPECT_EQ(box.Buttons, MsgButtons::RetryCancel);
    EXPECT_EQ(box.Icon, MsgIcon::Critical);
  }
  EXPECT_EQ(Bytes(locked).toStdString(), "old picture");
  EXPECT_EQ(Files(), std::vector<std::string>{"locked.png"});
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

}  // namespace
