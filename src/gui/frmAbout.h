// frmAbout: the About box. Title with the version, the maker's mail and web
// links (red while pressed), the maker's line, and OK, which Enter and Esc
// both press.
#pragma once

#include <QDialog>

class QLabel;

namespace curvix {

class frmAbout : public QDialog {
  Q_OBJECT

 public:
  explicit frmAbout(QWidget* owner);

  static constexpr const char* MakerName = "The Curvix developers";
  static constexpr const char* MakerAddress = "curvix@example.org";
  static constexpr const char* ProductUrl = "https://curvix.example.org/";

  // The link targets the box opens.
  QString MailTarget() const;
  QString WebTarget() const;
  QLabel* lblTitle = nullptr;
  QLabel* lblEmail = nullptr;
  QLabel* lblURL = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QLabel* pressedLink_ = nullptr;  // the link the left button went down on
};

}  // namespace curvix
