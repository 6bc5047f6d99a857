// ColorButton: a push button without caption whose face shows a colour. The
// style draws the button and the colour fills its face exactly (a style
// sheet's background is shaded by some styles, so pure blue would show as a
// paler blue).
#pragma once

#include <QColor>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QStyleOptionFocusRect>
#include <QStylePainter>

namespace curvix {

class ColorButton : public QPushButton {
 public:
  explicit ColorButton(QWidget* parent) : QPushButton(parent) {}

  void SetColor(const QColor& color) {
    color_ = color;
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    painter.drawControl(QStyle::CE_PushButtonBevel, option);
    const QRect face = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
    painter.fillRect(face, color_);
    if (hasFocus()) {
      QStyleOptionFocusRect focus;
      focus.initFrom(this);
      focus.rect = face.adjusted(-1, -1, 1, 1);
      painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
  }

 private:
  QColor color_;
};

}  // namespace curvix
