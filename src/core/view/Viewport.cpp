// Moving, zooming, panning and resizing the view. Every change keeps to whole
// twips, rounding halves to even; the origin saturates at the ends of its
// 32-bit range instead of wrapping after very many moves.
#include <algorithm>
#include <cmath>
#include <limits>

#include "view/DocumentModel.h"
#include "view/Rounding.h"

namespace curvix {
namespace {

bool Shift(int32_t& origin, int64_t by) {
  const int32_t moved = SaturateInt32(int64_t{origin} + by);
  if (moved == origin) return false;
  origin = moved;
  return true;
}

}  // namespace

bool DocumentModel::ViewMoved(bool changed) {
  if (changed) Tell([](DocumentListener& l) { l.ViewChanged(); });
  return changed;
}

bool DocumentModel::MoveLeft() { return ViewMoved(Shift(originX_, options_->MoveStep)); }
bool DocumentModel::MoveRight() { return ViewMoved(Shift(originX_, -int64_t{options_->MoveStep})); }
bool DocumentModel::MoveUp() { return ViewMoved(Shift(originY_, options_->MoveStep)); }
bool DocumentModel::MoveDown() { return ViewMoved(Shift(originY_, -int64_t{options_->MoveStep})); }

bool DocumentModel::MoveCenter(double clientWidth, double clientHeight) {
  // The halves are cut here, not rounded as at load.
  const int32_t x = SaturateInt32(RoundTwips(clientWidth) / 2);
  const int32_t y = SaturateInt32(RoundTwips(clientHeight) / 2);
  if (x == originX_ && y == originY_) return false;
  originX_ = x;
  originY_ = y;
  return ViewMoved(true);
}

// Keeps the world point at the centre of the last measured area in place.
bool DocumentModel::ZoomTo(int32_t newScale) {
  // A scale of zero or below cannot be drawn (a ZoomStep edited too large).
  if (newScale <= 0) return false;
  const double s = scale_;
  const double d = static_cast<double>(newScale) - s;
  if (s != 0) {
    originX_ = SaturateInt32(RoundTwips(originX_ - ((lastScaleWidth_ / 2.0 - originX_) / s) * d));
    originY_ = SaturateInt32(RoundTwips(originY_ + ((originY_ - lastScaleHeight_ / 2.0) / s) * d));
  }
  scale_ = newScale;
  return ViewMoved(true);
}

bool DocumentModel::ZoomIn() {
  if (scale_ >= MaxZoomScale) return false;
  return ZoomTo(SaturateInt32(int64_t{scale_} + options_->ZoomStep));
}

bool DocumentModel::ZoomOut() {
  if (scale_ <= MinZoomScale) return false;
  return ZoomTo(SaturateInt32(int64_t{scale_} - options_->ZoomStep));
}

bool DocumentModel::ZoomMax() {
  if (scale_ == MaxZoomScale) return false;
  return ZoomTo(MaxZoomScale);
}

bool DocumentModel::ZoomDefault() {
  if (scale_ == options_->DefaultScale) return false;
  return ZoomTo(options_->DefaultScale);
}

bool DocumentModel::ZoomMin() {
  if (scale_ == MinZoomScale) return false;
  return ZoomTo(MinZoomScale);
}

bool DocumentModel::ZoomAt(double px, double py, int32_t newScale) {
  newScale = std::clamp(newScale, MinFreeScale, MaxFreeScale);
  if (newScale == scale_ || scale_ <= 0) return false;
  // px = OriginX + s·x before and OriginX' + s'·x after, for the same x.
  const double ratio = static_cast<double>(newScale) / scale_;
  originX_ = SaturateInt32(RoundTwips(px - (px - originX_) * ratio));
  originY_ = SaturateInt32(RoundTwips(py + (originY_ - py) * ratio));
  scale_ = newScale;
  return ViewMoved(true);
}

bool DocumentModel::WheelZoom(double px, double py, double notches) {
  if (!(notches != 0) || !std::isfinite(notches)) return false;
  const double wanted = scale_ * std::pow(WheelZoomFactor, notches);
  int64_t next = RoundTwips(std::clamp(wanted, 0.0, double{MaxFreeScale}));
  // Near one twip per unit a notch is less than a whole twip: take one.
  if (next == scale_) next += notches > 0 ? 1 : -1;
  return ZoomAt(px, py, SaturateInt32(next));
}

bool DocumentModel::ZoomToBox(double x0, double y0, double x1, double y1) {
  const double width = std::abs(x1 - x0), height = std::abs(y1 - y0);
  if ((width < MinZoomBox && height < MinZoomBox) || scale_ <= 0) return false;
  // The side that fills its dimension first decides.
  double factor = std::numeric_limits<double>::infinity();
  if (width > 0) factor = std::min(factor, lastScaleWidth_ / width);
  if (height > 0) factor = std::min(factor, lastScaleHeight_ / height);
  const int32_t newScale = SaturateInt32(
      RoundTwips(std::clamp(scale_ * factor, double{MinFreeScale}, double{MaxFreeScale})));
  // The box's centre, in world units, goes to the middle of the area.
  return ShowCentred(((x0 + x1) / 2 - originX_) / scale_, (originY_ - (y0 + y1) / 2) / scale_, newScale);
}

void DocumentModel::DragStart(double mouseX, double mouseY) {
  dragOffsetX_ = SaturateInt32(RoundTwips(mouseX - originX_));
  dragOffsetY_ = SaturateInt32(RoundTwips(mouseY - originY_));
  dragging_ = true;
}

bool DocumentModel::DragMove(double mouseX, double mouseY) {
  if (!dragging_) return false;
  originX_ = SaturateInt32(RoundTwips(mouseX - dragOffsetX_));
  originY_ = SaturateInt32(RoundTwips(mouseY - dragOffsetY_));
  return ViewMoved(true);  // every move event redraws, so the picture follows the mouse
}

void DocumentModel::DragEnd() { dragging_ = false; }

bool DocumentModel::Resize(double clientWidth, double clientHeight) {
  if (!resizeEnabled_) return false;
  originX_ = SaturateInt32(RoundTwips((clientWidth - lastScaleWidth_) / 2.0 + originX_));
  originY_ = SaturateInt32(RoundTwips((clientHeight - lastScaleHeight_) / 2.0 + originY_));
  lastScaleWidth_ = SaturateInt32(RoundTwips(clientWidth));
  lastScaleHeight_ = SaturateInt32(RoundTwips(clientHeight));
  return ViewMoved(true);
}

bool DocumentModel::KeyDown(int32_t KeyCode, double clientWidth, double clientHeight) {
  switch (KeyCode) {
    case 37: case 100: return MoveLeft();
    case 39: case 102: return MoveRight();
    case 38: case 104: return MoveUp();
    case 40: case 98: return MoveDown();
    case 45: case 96: return MoveCenter(clientWidth, clientHeight);
    default: return false;
  }
}

bool DocumentModel::KeyPress(int32_t KeyAscii) {
  switch (KeyAscii) {
    case 13: return ZoomDefault();
    case 42: return ZoomMax();
    case 43: return ZoomIn();
    case 45: return ZoomOut();
    case 47: return ZoomMin();
    default: return false;
  }
}

}  // namespace curvix
