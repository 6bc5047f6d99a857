/*
 * Turns the program's own requests (messages, file names, colours, printer choice, links, help)
 * into Qt dialogs and desktop calls, and their answers back into the program's types. Small
 * helpers translate button sets and icons on the way in, the pressed button and the picked colour
 * on the way out. A file or colour dialog that is cancelled yields an empty optional. PrintSetup
 * and Printer work on one shared QPrinter, so a choice made in the first holds for whoever asks
 * for the second.
 */
#include "QtPlatform.h"

#include <QApplication>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QUrl>

#include "BoxText.h"
#include "PainterSurface.h"
#include "frmHelp.h"

namespace curvix {
namespace {

// OKOnly leaves the switch by break and shares the last return with any value outside the
// enumeration, so a box has at least an OK button.
QMessageBox::StandardButtons ButtonsOf(MsgButtons buttons) {
  switch (buttons) {
    case MsgButtons::OKCancel: return QMessageBox::Ok | QMessageBox::Cancel;
    case MsgButtons::AbortRetryIgnore: return QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore;
    case MsgButtons::YesNoCancel: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case MsgButtons::YesNo: return QMessageBox::Yes | QMessageBox::No;
    case MsgButtons::RetryCancel: return QMessageBox::Retry | QMessageBox::Cancel;
    case MsgButtons::OKOnly: break;
  }
  return QMessageBox::Ok;
}

// exec() returns the pressed QMessageBox::StandardButton as an int, hence the int parameter. The
// cases cover each button ButtonsOf can put on a box, so a button added there needs one here too,
// or it would read as Cancel.
MsgResult ResultOf(int button) {
  switch (button) {
    case QMessageBox::Ok: return MsgResult::OK;
    case QMessageBox::Cancel: return MsgResult::Cancel;
    case QMessageBox::Abort: return MsgResult::Abort;
    case QMessageBox::Retry: return MsgResult::Retry;
    case QMessageBox::Ignore: return MsgResult::Ignore;
    case QMessageBox::Yes: return MsgResult::Yes;
    case QMessageBox::No: return MsgResult::No;
    default: return MsgResult::Cancel;  // closed with Esc or the title bar
  }
}

QMessageBox::Icon IconOf(MsgIcon icon) {
  switch (icon) {
    case MsgIcon::Critical: return QMessageBox::Critical;
    case MsgIcon::Question: return QMessageBox::Question;
    case MsgIcon::Exclamation: return QMessageBox::Warning;
    case MsgIcon::Information: return QMessageBox::Information;
    case MsgIcon::None: break;
  }
  return QMessageBox::NoIcon;
}

// Packs red into the lowest byte, green into the second and blue into the third; alpha is dropped.
// Red 255, green 128, blue 0 gives 255 + 32768 + 0 = 33023.
int32_t ToColor(const QColor& c) { return c.red() | (c.green() << 8) | (c.blue() << 16); }

// The printer Print Setup chose; Print uses the same one.
QPrinter& SharedPrinter() {
  // Built on the first call, not at program start, so the application object can exist by then.
  // Later calls return the same printer with the settings left in it.
  static QPrinter printer(QPrinter::HighResolution);
  return printer;
}

// The extension of a filter's first pattern: "svg" of "SVG Drawing (*.svg)".
QString SuffixOf(const QString& filter, const QString& fallback) {
  // For "SVG Drawing (*.svg)" star is 12, from is 15 and to stops at the closing bracket, 18,
  // which leaves the three letters "svg".
  const qsizetype star = filter.indexOf(QLatin1String("(*."));
  if (star < 0) return fallback;
  const qsizetype from = star + 3;
  qsizetype to = from;
  while (to < filter.size() && filter[to].isLetterOrNumber()) ++to;
  // "All Files (*.*)" stops at once on the second star, so to equals from and the fallback is
  // used.
  return to > from ? filter.mid(from, to - from) : fallback;
}

}  // namespace

MsgResult QtPlatform::ShowMessage(const MessageRequest& request) {
  // May be null when no window of the program is active; the box then has no owner and is measured
  // against the primary screen.
  QWidget* owner = QApplication::activeWindow();
  // The text stays empty here because BoxText needs the font metrics of the finished box to fit
  // it.
  QMessageBox box(IconOf(request.Icon), QString::fromStdString(request.Title), QString(),
                  ButtonsOf(request.Buttons), owner);
  // No line wider than the screen: a long path keeps its ends, the box fits.
  const QScreen* screen = owner != nullptr ? owner->screen() : QGuiApplication::primaryScreen();
  const int widest = screen != nullptr ? screen->availableGeometry().width() : 800;
  box.setTextFormat(Qt::PlainText);  // a "<" in a path is a letter, not a tag
  box.setText(BoxText(QString::fromStdString(request.Text), box.fontMetrics(), widest));
  // Enter presses the first button of the set, as the classic boxes do.
  switch (request.Buttons) {
    case MsgButtons::OKOnly:
    case MsgButtons::OKCancel: box.setDefaultButton(QMessageBox::Ok); break;
    case MsgButtons::AbortRetryIgnore: box.setDefaultButton(QMessageBox::Abort); break;
    case MsgButtons::YesNoCancel:
    case MsgButtons::YesNo: box.setDefaultButton(QMessageBox::Yes); break;
    case MsgButtons::RetryCancel: box.setDefaultButton(QMessageBox::Retry); break;
  }
  return ResultOf(box.exec());
}

std::optional<QString> QtPlatform::GetOpenFileName(QWidget* owner, const FileDialogRequest& request) {
  QFileDialog dialog(owner, request.Title, request.Folder, request.Filter);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  // Limits the choice to one file that is already there, so the first selected name is the whole
  // answer.
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setDefaultSuffix(request.DefaultSuffix);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().first();
}

std::optional<QString> QtPlatform::GetSaveFileName(QWidget* owner, const FileDialogRequest& request) {
  QFileDialog dialog(owner, request.Title, request.Folder, request.Filter);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  // Admits a name that does not exist yet, which ExistingFile would refuse.
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setDefaultSuffix(request.DefaultSuffix);
  if (!request.SelectedFilter.isEmpty()) {
    dialog.selectNameFilter(request.SelectedFilter);
    // The signal is connected only further down, so the filter chosen in advance has to set its
    // suffix here.
    dialog.setDefaultSuffix(SuffixOf(request.SelectedFilter, request.DefaultSuffix));
  }
  // A name typed without an extension takes the chosen filter's.
  QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                   [&dialog, &request](const QString& filter) {
                     // Runs while exec() below is in progress, when both dialog and request are
                     // still alive; that is what makes capturing them by reference sound. A filter
                     // without a plain extension falls back to the request's suffix.
                     dialog.setDefaultSuffix(SuffixOf(filter, request.DefaultSuffix));
                   });
  if (!request.FileName.isEmpty()) dialog.selectFile(request.FileName);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  // Written only after the user accepted; on Cancel the caller's string keeps its old value.
  if (request.ChosenFilter != nullptr) *request.ChosenFilter = dialog.selectedNameFilter();
  return dialog.selectedFiles().first();
}

std::optional<int32_t> QtPlatform::ChooseColor(QWidget* owner, int32_t initial) {
  const QColor c = QColorDialog::getColor(ToQColor(initial), owner);
  // QColorDialog reports Cancel as an invalid colour, which must be caught before ToColor would
  // turn it into a number.
  if (!c.isValid()) return std::nullopt;
  return ToColor(c);
}

bool QtPlatform::PrintSetup(QWidget* owner) {
  // The dialog works on the shared printer itself, not a copy, so an accepted choice needs no
  // further step to reach Printer().
  QPrintDialog dialog(&SharedPrinter(), owner);
  dialog.setWindowTitle(QStringLiteral("Print Setup"));
  // The dialog only chooses the printer; nothing is printed when it closes,
  // so its main button says OK, not the "Print" Qt gives it.
  if (auto* buttons = dialog.findChild<QDialogButtonBox*>()) {
    // Either lookup may find nothing; the dialog then simply keeps the caption it has.
    if (QPushButton* ok = buttons->button(QDialogButtonBox::Ok)) ok->setText(QStringLiteral("OK"));
  }
  return dialog.exec() == QDialog::Accepted;
}

QPrinter& QtPlatform::Printer() { return SharedPrinter(); }

bool QtPlatform::ShellOpen(const QString& target) {
  // TolerantMode lets QUrl encode characters such as a bare blank, which frmAbout's mail subject
  // contains. True means that the desktop accepted the request, not that the target has finished
  // opening.
  return QDesktopServices::openUrl(QUrl(target, QUrl::TolerantMode));
}

bool QtPlatform::ShowHelp(QWidget* owner, const QString& path) {
  // Success is judged by the returned pointer alone: null means that help could not be shown.
  return frmHelp::ShowHelp(owner, path) != nullptr;
}

}  // namespace curvix
