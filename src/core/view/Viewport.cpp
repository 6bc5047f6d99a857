// Moving, zooming, panning and resizing the view. Every change keeps to whole
// twips, rounding halves to even; the origin saturates at the ends of its
// 32-bit range instead of wrapping after very many moves.
#include <cmath>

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

bool DocumentModel::MoveLeft() { return Shift(OriginX, options_->MoveStep); }
bool DocumentModel::MoveRight() { return Shift(OriginX, -int64_t{options_->MoveStep}); }
bool DocumentModel::MoveUp() { return Shift(OriginY, options_->MoveStep); }
bool DocumentModel::MoveDown() { return Shift(OriginY, -int64_t{options_->MoveStep}); }

bool DocumentModel::MoveCenter(double clientWidth, double clientHeight) {
  // The halves are cut here, not rounded as at load.
  const int32_t x = SaturateInt32(RoundTwips(clientWidth) / 2);
  const int32_t y = SaturateInt32(RoundTwips(clientHeight) / 2);
  if (x == OriginX && y == OriginY) return false;
  OriginX = x;
  OriginY = y;
  return true;
}

// Keeps the world point at the centre of the last measured area in place.
bool DocumentModel::ZoomTo(int32_t newScale) {
  // A scale of zero or below cannot be drawn (a ZoomStep edited too large).
  if (newScale <= 0) return false;
  const double s = plngDocumentScale;
  const double d = static_cast<double>(newScale) - s;
  if (s != 0) {
    OriginX = SaturateInt32(RoundTwips(OriginX - ((LastScaleWidth / 2.0 - OriginX) / s) * d));
    OriginY = SaturateInt32(RoundTwips(OriginY + ((OriginY - LastScaleHeight / 2.0) / s) * d));
  }
  plngDocumentScale = newScale;
  return true;
}

bool DocumentModel::ZoomIn() {
  if (plngDocumentScale >= MaxZoomScale) return false;
  return ZoomTo(SaturateInt32(int64_t{plngDocumentScale} + options_->ZoomStep));
}

bool DocumentModel::ZoomOut() {
  if (plngDocumentScale <= MinZoomScale) return false;
  return ZoomTo(SaturateInt32(int64_t{plngDocumentScale} - options_->ZoomStep));
}

bool DocumentModel::ZoomMax() {
  if (plngDocumentScale == MaxZoomScale) return false;
  return ZoomTo(MaxZoomScale);
}

bool DocumentModel::ZoomDefault() {
  if (plngDocumentScale == options_->DefaultScale) return false;
  return ZoomTo(options_->DefaultScale);
}

bool DocumentModel::ZoomMin() {
  if (plngDocumentScale == MinZoomScale) return false;
  return ZoomTo(MinZoomScale);
}

void DocumentModel::DragStart(double mouseX, double mouseY) {
  DragOffsetX = SaturateInt32(RoundTwips(mouseX - OriginX));
  DragOffsetY = SaturateInt32(RoundTwips(mouseY - OriginY));
  Dragging = true;
}

bool DocumentModel::DragMove(double mouseX, double mouseY) {
  if (!Dragging) return false;
  OriginX = SaturateInt32(RoundTwips(mouseX - DragOffsetX));
  OriginY = SaturateInt32(RoundTwips(mouseY - DragOffsetY));
  return true;  // every move event redraws, so the picture follows the mouse
}

void DocumentModel::DragEnd() { Dragging = false; }

bool DocumentModel::Resize(double clientWidth, double clientHeight) {
  if (!ResizeEnabled) return false;
  OriginX = SaturateInt32(RoundTwips((clientWidth - LastScaleWidth) / 2.0 + OriginX));
  OriginY = SaturateInt32(RoundTwips((clientHeight - LastScaleHeight) / 2.0 + OriginY));
  LastScaleWidth = SaturateInt32(RoundTwips(clientWidth));
  LastScaleHeight = SaturateInt32(RoundTwips(clientHeight));
  return true;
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
