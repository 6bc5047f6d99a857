/*
 * Builds the About box and makes two plain labels behave as links. The dialog filters the labels'
 * mouse events: a left press arms a link and turns it red, and the release over the same label
 * opens its target through the current platform. pressedLink_ carries the armed label from press
 * to release. The title label also supplies the subject of the mail, so a change to its text
 * changes that too.
 */
#include "frmAbout.h"

#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include "Platform.h"
#include "WaitCursor.h"
#include "platform/RuntimeFailure.h"

namespace curvix {
namespace {

void SetLinkColor(QLabel* label, const char* color) {
  // setStyleSheet replaces the whole sheet, so the underline has to be repeated with each colour.
  label->setStyleSheet(QStringLiteral("color: %1; text-decoration: underline;").arg(QLatin1String(color)));
}

}  // namespace

frmAbout::frmAbout(QWidget* owner) : QDialog(owner) {
  setWindowTitle(QStringLiteral("About Curvix"));
  // CustomizeWindowHint drops the default title bar buttons, leaving the title and the close
  // button named here.
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                 Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

  auto* logo = new QLabel(this);
  logo->setObjectName(QStringLiteral("imgLogo"));
  logo->setPixmap(QApplication::windowIcon().pixmap(32, 32));
  logo->setFixedSize(32, 32);

  lblTitle = new QLabel(QStringLiteral("%1 %2.%3")
                            .arg(QLatin1String(AppTitle))
                            .arg(CURVIX_VERSION_MAJOR)
                            .arg(CURVIX_VERSION_MINOR),
                        this);
  lblTitle->setObjectName(QStringLiteral("lblTitle"));
  QFont big = lblTitle->font();
  big.setPointSizeF(20.25);
  big.setBold(true);
  lblTitle->setFont(big);
  lblTitle->setStyleSheet(QStringLiteral("color: black;"));

  lblEmail = new QLabel(QString::fromLatin1(MakerAddress), this);
  lblEmail->setObjectName(QStringLiteral("lblEmail"));
  lblURL = new QLabel(QString::fromLatin1(ProductUrl), this);
  lblURL->setObjectName(QStringLiteral("lblURL"));
  auto* author = new QLabel(QStringLiteral("Made by ") + QString::fromLatin1(MakerName), this);
  author->setObjectName(QStringLiteral("lblAuthor"));
  for (QLabel* link : {lblEmail, lblURL}) {
    SetLinkColor(link, "blue");
    link->setCursor(Qt::PointingHandCursor);
    link->setAlignment(Qt::AlignRight);
    // Both labels exist by now, so eventFilter can compare against them from the first event on.
    link->installEventFilter(this);
  }
  author->setAlignment(Qt::AlignRight);

  auto* divider = new QFrame(this);
  divider->setObjectName(QStringLiteral("linDivider"));
  divider->setFrameShape(QFrame::HLine);
  divider->setFrameShadow(QFrame::Sunken);

  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  ok->setObjectName(QStringLiteral("cmdOK"));
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);

  auto* grid = new QGridLayout;
  grid->addWidget(logo, 0, 0, Qt::AlignTop);
  grid->addWidget(lblTitle, 0, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addWidget(lblEmail);
  layout->addWidget(lblURL);
  layout->addWidget(author);
  layout->addWidget(divider);
  layout->addWidget(ok, 0, Qt::AlignRight);
  // Ties the dialog to its layout's size hint: it fits its texts and cannot be resized.
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

QString frmAbout::MailTarget() const {
  // Name and address as "name <address>", blanks and angle brackets escaped;
  // the subject is the title as it stands.
  QString who = QString::fromLatin1(MakerName) + QStringLiteral(" <") +
                QString::fromLatin1(MakerAddress) + QStringLiteral(">");
  // "N <a>" becomes "N%20%3ca%3e". No replacement brings in a character that a later one looks
  // for, so their order does not matter.
  who.replace(QLatin1Char(' '), QStringLiteral("%20"));
  who.replace(QLatin1Char('<'), QStringLiteral("%3c"));
  who.replace(QLatin1Char('>'), QStringLiteral("%3e"));
  // Blanks in the title stay as they are; QtPlatform::ShellOpen parses the target in TolerantMode,
  // which encodes them.
  return QStringLiteral("mailto:") + who + QStringLiteral("?subject=") + lblTitle->text();
}

QString frmAbout::WebTarget() const { return QString::fromLatin1(ProductUrl); }

bool frmAbout::eventFilter(QObject* watched, QEvent* event) {
  auto* label = qobject_cast<QLabel*>(watched);
  // The cast gives null for anything that is not a label, which matches neither link, so such
  // events take the normal path.
  if (label != lblEmail && label != lblURL) return QDialog::eventFilter(watched, event);
  // Qt delivers the second press of a quick pair as a double click instead of a press. Without it
  // here, the second release would find no armed link.
  if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
    // Only the left button arms a link; the others do nothing to it.
    if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton) return true;
    pressedLink_ = label;
    SetLinkColor(label, "red");
    // True keeps the event from the label itself, here and in the returns below.
    return true;
  }
  if (event->type() == QEvent::MouseButtonRelease) {
    const auto* mouse = static_cast<QMouseEvent*>(event);
    // Ignores a release that has no matching left press on this label.
    if (mouse->button() != Qt::LeftButton || pressedLink_ != label) return true;
    // Disarmed before processEvents below, which may deliver further mouse events while this one
    // is still being handled.
    pressedLink_ = nullptr;
    SetLinkColor(label, "blue");
    // A press taken off the link before it is released opens nothing, as
    // with a button.
    if (!label->rect().contains(mouse->position().toPoint())) return true;
    QCoreApplication::processEvents();  // the colour shows before the link opens
    // Lasts until the return, so the busy pointer covers the whole ShellOpen call.
    WaitCursor wait(Qt::BusyCursor);
    CurrentPlatform().ShellOpen(label == lblEmail ? MailTarget() : WebTarget());
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace curvix
