// File > Print drawn afresh at the printer's resolution, the page turned to
// suit the picture (or as Print Setup chose), and File > Print Preview,
// through the main window's menu items with the printer and every box from
// the scripted platform. Printed pages are read back from PDF files in a
// temporary folder: their size, their picture and its pixels.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <new>

#include "GuiTestApp.h"
#include "MessageBoxes.h"
#include "PdfPictures.h"
#include "PrintPicture.h"
#include "ScriptedPlatform.h"
#include "app/SettingsStore.h"
#include "frmDocument.h"
#include "frmMain.h"

using namespace curvix;

namespace {

constexpr int32_t LightYellow = 0xC0FFFF;  // 0x00BBGGRR
constexpr QRgb LightYellowRgb = qRgb(0xFF, 0xFF, 0xC0);

class PrintPreviewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::EnsureWidgetApp();
    ASSERT_TRUE(dir.isValid());
    store.SaveSetting("Options", "ShowWelcome", "False");
    store.SaveSetting("Options", "RecentFolder", (dir.path() + QStringLiteral("/")).toStdString());
    main = std::make_unique<frmMain>(store);
    main->Startup(QString());
    QApplication::processEvents();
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
  }
  void Trigger(const char* item) { main->Action(QString::fromLatin1(item))->trigger(); }
  QString PathOf(const QString& name) const { return dir.filePath(name); }
  // Gives the document window that client size.
  void ResizeDocument(QSize client) {
    QWidget* frame = doc->parentWidget();
    frame->resize(frame->size() + client - doc->size());
    QApplication::processEvents();
    ASSERT_EQ(doc->size(), client);
  }
  // Prints to a new PDF file; the first page's size in points.
  QSizeF PrintedPage(const QString& name) {
    const QString pdf = PathOf(name);
    platform.Printer().setOutputFileName(pdf);
    Trigger("mnuFile_Print");
    EXPECT_TRUE(platform.Boxes.empty()) << platform.LastText();
    const auto info = testsupport::ReadPdfInfo(pdf);
    if (!info) {
      ADD_FAILURE() << "no PDF at " << pdf.toStdString();
      return {};
    }
    EXPECT_EQ(info->Pages, 1);
    return info->PagePoints;
  }

  testsupport::ScriptedPlatform platform;
  MemorySettingsStore store;
  QTemporaryDir dir;
  std::unique_ptr<frmMain> main;
  frmDocument* doc = nullptr;
};

bool Landscape(QSizeF page) { return page.width() > page.height(); }

// The part of a page that is not white paper.
QRect InkedArea(const QImage& page) {
  QRect area;
  for (int y = 0; y < page.height(); ++y) {
    for (int x = 0; x < page.width(); ++x) {
      if ((page.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF) area |= QRect(x, y, 1, 1);
    }
  }
  return area;
}

// Whether some pixel has about that colour (a page read back at a coarser
// resolution mixes the grid's dots into the background).
bool HasColor(const QImage& image, QRgb color) {
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QRgb p = image.pixel(x, y);
      if (std::abs(qRed(p) - qRed(color)) + std::abs(qGreen(p) - qGreen(color)) +
              std::abs(qBlue(p) - qBlue(color)) <= 24) {
        return true;
      }
    }
  }
  return false;
}

// The pixel sizes of the pictures in a PDF file, as pdfimages lists them.
std::vector<QSize> PdfImageSizes(const QString& path) {
  QProcess process;
  process.start(QStringLiteral("pdfimages"), {QStringLiteral("-list"), path});
  std::vector<QSize> sizes;
  if (!process.waitForFinished(30000) || process.exitCode() != 0) return sizes;
  // "page num type width height ...", two heading lines first.
  const QList<QByteArray> lines = process.readAllStandardOutput().split('\n');
  for (qsizetype i = 2; i < lines.size(); ++i) {
    const QList<QByteArray> words = lines[i].simplified().split(' ');
    if (words.size() > 4 && words[2] == "image") sizes.emplace_back(words[3].toInt(), words[4].toInt());
  }
  return sizes;
}

// On a 300-DPI printer the page's picture has the printer's pixels: as wide
// as the printable area, its axis a solid band the ratio's width of device
// pixels, where the window has it.
TEST_F(PrintPreviewTest, PrintDrawsThePictureAtThePrintersResolution) {
  ResizeDocument(QSize(312, 213));
  QPrinter& printer = platform.Printer();
  printer.setResolution(300);
  const QString pdf = PathOf(QStringLiteral("sharp.pdf"));
  printer.setOutputFileName(pdf);
  Trigger("mnuFile_Print");
  ASSERT_TRUE(platform.Boxes.empty()) << platform.LastText();
  const QRectF printable = printer.pageRect(QPrinter::DevicePixel);
  const QSize window = doc->size();
  const double ratio = std::min(printable.width() / window.width(), printable.height() / window.height());

  const std::vector<QSize> images = PdfImageSizes(pdf);
  ASSERT_EQ(images.size(), 1u);
  EXPECT_NEAR(images[0].width(), window.width() * ratio, 1.0);
  EXPECT_NEAR(images[0].height(), window.height() * ratio, 1.0);

  // Read back at the printer's resolution, pixel for pixel.
  const QImage page = testsupport::RenderPdfPage(pdf, 300);
  ASSERT_FALSE(page.isNull());
  const QRect inked = InkedArea(page);
  EXPECT_NEAR(inked.width(), window.width() * ratio, 2.0);
  EXPECT_NEAR(inked.left(), printable.left() + (printable.width() - inked.width()) / 2, 2.0);
  EXPECT_NEAR(inked.top(), printable.top(), 2.0);

  // The y axis: the columns that are black from the top of the picture to
  // its bottom but for its labels.
  std::vector<int> axis;
  for (int x = inked.left(); x <= inked.right(); ++x) {
    int black = 0;
    for (int y = inked.top(); y <= inked.bottom(); ++y) black += qGray(page.pixel(x, y)) < 40;
    if (black > inked.height() * 3 / 4) axis.push_back(x - inked.left());
  }
  ASSERT_FALSE(axis.empty());
  // The band's edges may fall between the page's pixels.
  EXPECT_NEAR(static_cast<double>(axis.size()), ratio, 1.0) << "one logical pixel, the ratio wide";
  EXPECT_EQ(axis.back() - axis.front() + 1, static_cast<int>(axis.size())) << "one solid band";
  // Where the window has its axis.
  const QImage shown = doc->LogicalPicture();
  int windowAxis = -1;
  for (int x = 0; x < shown.width() && windowAxis < 0; ++x) {
    int black = 0;
    for (int y = 0; y < shown.height(); ++y) black += qGray(shown.pixel(x, y)) < 40;
    if (black > shown.height() * 3 / 4) windowAxis = x;
  }
  ASSERT_GE(windowAxis, 0);
  EXPECT_NEAR((axis.front() + axis.back() + 1) / 2.0 / inked.width(),
              (windowAxis + 0.5) / window.width(), 1.0 / window.width());
}

// The page turns to the picture's shape: landscape for a window wider than
// tall, portrait for a taller one. Print Setup proposes that orientation;
// OK on it changes nothing, while turning it makes the choice hold for every
// picture after.
TEST_F(PrintPreviewTest, ThePageTurnsToThePictureUnlessPrintSetupChose) {
  platform.Printer().setResolution(150);  // the page's size is the point
  ResizeDocument(QSize(320, 200));
  EXPECT_TRUE(Landscape(PrintedPage(QStringLiteral("wide.pdf"))));
  ResizeDocument(QSize(200, 320));
  EXPECT_FALSE(Landscape(PrintedPage(QStringLiteral("tall.pdf"))));
  ResizeDocument(QSize(250, 250));
  EXPECT_FALSE(Landscape(PrintedPage(QStringLiteral("square.pdf")))) << "a square is portrait";

  // OK on the proposed orientation: Print keeps following the picture.
  ResizeDocument(QSize(200, 320));
  QPageLayout::Orientation proposed = QPageLayout::Landscape;
  platform.OnPrintSetup = [&proposed](QPrinter& p) { proposed = p.pageLayout().orientation(); };
  platform.PrintSetupAnswers = {true};
  Trigger("mnuFile_PrintSetup");
  EXPECT_EQ(proposed, QPageLayout::Portrait) << "the tall picture's";
  ResizeDocument(QSize(320, 200));
  EXPECT_TRUE(Landscape(PrintedPage(QStringLiteral("wide-after-ok.pdf"))));

  // Cancel after turning it changes nothing either.
  platform.OnPrintSetup = [](QPrinter& p) { p.setPageOrientation(QPageLayout::Portrait); };
  platform.PrintSetupAnswers = {false};
  Trigger("mnuFile_PrintSetup");
  EXPECT_TRUE(Landscape(PrintedPage(QStringLiteral("wide-after-cancel.pdf"))));

  // Turned to portrait for the wide picture: portrait holds, for it and for
  // any other shape, through a later OK that leaves it.
  platform.PrintSetupAnswers = {true};
  Trigger("mnuFile_PrintSetup");
  EXPECT_FALSE(Landscape(PrintedPage(QStringLiteral("wide-chosen.pdf"))));
  platform.OnPrintSetup = nullptr;
  platform.PrintSetupAnswers = {true};
  Trigger("mnuFile_PrintSetup");
  ResizeDocument(QSize(400, 150));
  EXPECT_FALSE(Landscape(PrintedPage(QStringLiteral("wider-chosen.pdf"))));
  // And turned again, the new choice holds.
  platform.OnPrintSetup = [](QPrinter& p) { p.setPageOrientation(QPageLayout::Landscape); };
  platform.PrintSetupAnswers = {true};
  Trigger("mnuFile_PrintSetup");
  ResizeDocument(QSize(200, 320));
  EXPECT_TRUE(Landscape(PrintedPage(QStringLiteral("tall-chosen.pdf"))));
}

// While the trace tool keeps its cross on the window, the printed page has
// it too, where the window has it.
TEST_F(PrintPreviewTest, ThePrintedPageKeepsTheTraceCross) {
  ResizeDocument(QSize(312, 213));
  const int64_t pos = doc->Model().Graphs().Item(1).ValuesCount / 3;
  const PrintSource source = doc->ViewPrintSource();
  const QSizeF printable(1560, 1065);  // five device pixels to a logical one
  const QImage plain = RenderPrintPage(source, printable, 300).Picture;
  doc->SetDrawMode(DrawMode::Invert);
  doc->AfterRefresh = [this, pos] { doc->GraphsTrace(1, pos); };
  doc->WindowRefresh();
  const QImage traced = RenderPrintPage(source, printable, 300).Picture;
  const QImage window = doc->LogicalPicture();
  doc->AfterRefresh = nullptr;
  doc->SetDrawMode(DrawMode::CopyPen);
  doc->WindowRefresh();
  ASSERT_EQ(traced.size(), QSize(1560, 1065));
  ASSERT_EQ(plain.size(), traced.size());
  // The cross's pixels on the page and in the window, as fractions of each.
  auto differing = [](const QImage& a, const QImage& b) {
    QRect box;
    for (int y = 0; y < a.height(); ++y) {
      for (int x = 0; x < a.width(); ++x) {
        if (a.pixel(x, y) != b.pixel(x, y)) box |= QRect(x, y, 1, 1);
      }
    }
    return box;
  };
  const QRect onPage = differing(plain, traced);
  const QRect onWindow = differing(doc->LogicalPicture(), window);
  ASSERT_FALSE(onPage.isEmpty()) << "no cross on the page";
  ASSERT_FALSE(onWindow.isEmpty());
  EXPECT_NEAR(onPage.center().x() / 5.0, onWindow.center().x(), 2.0);
  EXPECT_NEAR(onPage.center().y() / 5.0, onWindow.center().y(), 2.0);
}

// A picture too large for the memory left: "Out of memory" with Retry, which
// draws it again, and Cancel, which prints nothing at all.
TEST_F(PrintPreviewTest, OutOfMemoryOffersRetryAndCancelPrintsNothing) {
  QPrinter& printer = platform.Printer();
  printer.setResolution(150);
  int attempts = 0;
  PrintSource source = doc->ViewPrintSource();
  const auto paint = source.Paint;
  source.Paint = [&attempts, paint](QImage& picture, double ratio) {
    if (++attempts == 1) throw std::bad_alloc();
    paint(picture, ratio);
  };
  const QString retried = PathOf(QStringLiteral("retried.pdf"));
  printer.setOutputFileName(retried);
  platform.Answers = {MsgResult::Retry};
  EXPECT_TRUE(PrintPicture(source, printer));
  ASSERT_EQ(platform.Boxes.size(), 1u);
  EXPECT_EQ(platform.Boxes[0].Text, "Out of memory");
  EXPECT_EQ(platform.Boxes[0].Buttons, MsgButtons::RetryCancel);
  const auto info = testsupport::ReadPdfInfo(retried);
  ASSERT_TRUE(info.has_value());
  EXPECT_EQ(info->Pages, 1);
  EXPECT_TRUE(HasColor(testsupport::RenderPdfPage(retried, 50), LightYellowRgb));

  platform.Boxes.clear();
  attempts = 0;
  const QString cancelled = PathOf(QStringLiteral("cancelled.pdf"));
  printer.setOutputFileName(cancelled);
  platform.Answers = {MsgResult::Cancel};
  EXPECT_FALSE(PrintPicture(source, printer));
  ASSERT_EQ(platform.Boxes.size(), 1u);
  EXPECT_EQ(platform.Boxes[0].Text, "Out of memory");
  EXPECT_FALSE(QFileInfo::exists(cancelled)) << "no page, not even a blank one";
}

// Runs `look` on the preview once it is up, then closes it if it is still
// open; true when a preview was shown.
bool WithPreview(frmMain& main, const std::function<void(QPrintPreviewDialog&)>& look) {
  bool shown = false;
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
    if (dialog == nullptr) return;
    shown = true;
    look(*dialog);
    if (dialog->isVisible()) dialog->reject();
  });
  main.Action(QStringLiteral("mnuFile_PrintPreview"))->trigger();
  return shown;
}

QAction* PreviewPrintAction(QPrintPreviewDialog& dialog) {
  for (QAction* a : dialog.findChildren<QAction*>()) {
    if (a->text() == QStringLiteral("Print")) return a;
  }
  return nullptr;
}


// File > Print Preview stands right before Print and is on exactly when it is.
TEST_F(PrintPreviewTest, PreviewStandsBeforePrintAndFollowsIt) {
  QAction* preview = main->Action(QStringLiteral("mnuFile_PrintPreview"));
  QAction* print = main->Action(QStringLiteral("mnuFile_Print"));
  ASSERT_NE(preview, nullptr);
  EXPECT_EQ(preview->text(), QStringLiteral("Print Pre&view..."));
  const QList<QAction*> items = main->findChild<QMenu*>(QStringLiteral("mnuFile"))->actions();
  ASSERT_TRUE(items.contains(preview));
  EXPECT_EQ(items.indexOf(preview) + 1, items.indexOf(print));
  EXPECT_TRUE(preview->isEnabled());
  Trigger("mnuFile_Close");
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QApplication::processEvents();
  ASSERT_EQ(main->ActiveDocument(), nullptr);
  EXPECT_FALSE(print->isEnabled());
  EXPECT_FALSE(preview->isEnabled());
  EXPECT_FALSE(WithPreview(*main, [](QPrintPreviewDialog&) {})) << "no preview without a document";
}

// The preview shows one page, turned as Print turns it, with the document's
// picture on it, in a window of a sensible size that Esc closes.
TEST_F(PrintPreviewTest, PreviewShowsThePrintedPageAndEscClosesIt) {
  struct Case {
    const char* Name;
    QSize Client;
    QPageLayout::Orientation Orientation;
  };
  const Case cases[] = {{"Wide", {320, 200}, QPageLayout::Landscape},
                        {"Tall", {200, 320}, QPageLayout::Portrait}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    ResizeDocument(c.Client);
    int pages = 0;
    QPageLayout::Orientation orientation{};
    QSize size;
    bool picture = false, closedByEsc = false;
    QString title;
    const bool shown = WithPreview(*main, [&](QPrintPreviewDialog& dialog) {
      auto* widget = dialog.findChild<QPrintPreviewWidget*>();
      ASSERT_NE(widget, nullptr);
      pages = widget->pageCount();
      orientation = widget->orientation();
      size = dialog.size();
      title = dialog.windowTitle();
      picture = HasColor(widget->grab().toImage(), LightYellowRgb);
      // Esc where the preview has its focus.
      QWidget* focus = dialog.focusWidget();
      QTest::keyClick(focus != nullptr ? focus : &dialog, Qt::Key_Escape);
      closedByEsc = !dialog.isVisible();
    });
    ASSERT_TRUE(shown);
    EXPECT_EQ(pages, 1);
    EXPECT_EQ(orientation, c.Orientation);
    EXPECT_TRUE(picture) << "the page shows the picture";
    EXPECT_EQ(title.toStdString(), "Print Preview");
    EXPECT_GE(size.width(), 600);
    EXPECT_GE(size.height(), 500);
    EXPECT_TRUE(closedByEsc);
    EXPECT_TRUE(platform.Boxes.empty()) << platform.LastText();
  }
}

// The preview's Print prints as File > Print does: the page on the printer
// Print Setup chose, and the preview closes. A printer that fails gives
// Print's own box with Retry and Cancel, and the preview stays open.
TEST_F(PrintPreviewTest, PrintingFromThePreviewGoesThroughPrint) {
  ResizeDocument(QSize(320, 200));
  const QString pdf = PathOf(QStringLiteral("from-preview.pdf"));
  platform.Printer().setOutputFileName(pdf);
  bool closed = false;
  ASSERT_TRUE(WithPreview(*main, [&](QPrintPreviewDialog& dialog) {
    QAction* print = PreviewPrintAction(dialog);
    ASSERT_NE(print, nullptr);
    print->trigger();
    closed = !dialog.isVisible();
  }));
  EXPECT_TRUE(platform.Boxes.empty()) << platform.LastText();
  EXPECT_TRUE(closed);
  const auto info = testsupport::ReadPdfInfo(pdf);
  ASSERT_TRUE(info.has_value());
  EXPECT_EQ(info->Pages, 1);
  EXPECT_TRUE(Landscape(info->PagePoints));
  EXPECT_TRUE(HasColor(testsupport::RenderPdfPage(pdf, 50), LightYellowRgb));

  platform.Printer().setOutputFileName(QString());
  platform.Answers = {MsgResult::Retry, MsgResult::Cancel};
  bool open = false;
  ASSERT_TRUE(WithPreview(*main, [&](QPrintPreviewDialog& dialog) {
    PreviewPrintAction(dialog)->trigger();
    open = dialog.isVisible();
  }));
  EXPECT_TRUE(open) << "the preview stays after Cancel";
  ASSERT_EQ(platform.Boxes.size(), 2u);
  for (const MessageRequest& box : platform.Boxes) {
    EXPECT_EQ(box.Text, "Printer error: no printer is installed");
    EXPECT_EQ(box.Buttons, MsgButtons::RetryCancel);
  }
}

}  // namespace
