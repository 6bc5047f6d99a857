// A drawing surface for tests: a fixed client size in twips, text measured as
// 90 twips per character and 195 twips high, and every call recorded in order
// with the pen state it was made with. It paints no pixels (PixelTwips 0)
// unless a test sets PixelTwipsValue; a DotColumn is recorded from (x, y1) to
// (x, y2).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "view/Surface.h"

namespace curvix::testsupport {

struct SurfaceCall {
  enum Kind { Clear, Line, Dot, Print, DotColumn, FillBox } What;
  int64_t X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
  int32_t Color = 0;
  int32_t Style = 0, Width = 0;
  DrawMode Mode = DrawMode::CopyPen;
  std::string Text;
};

class RecordingSurface final : public Surface {
 public:
  static constexpr double CharWidth = 90;
  static constexpr double CharHeight = 195;

  RecordingSurface(double width, double height) : width_(width), height_(height) {}

  double ScaleWidth() const override { return width_; }
  double ScaleHeight() const override { return height_; }
  void Clear(int32_t backColor) override { Add(SurfaceCall::Clear, 0, 0, 0, 0, backColor); }
  void SetDrawStyle(int32_t style) override { Style = style; }
  int32_t GetDrawStyle() const override { return Style; }
  void SetDrawWidth(int32_t pixels) override { Width = pixels; }
  void SetDrawMode(DrawMode mode) override { Mode = mode; }
  DrawMode GetDrawMode() const override { return Mode; }
  void Line(int64_t x1, int64_t y1, int64_t x2, int64_t y2, int32_t color) override {
    Add(SurfaceCall::Line, x1, y1, x2, y2, color);
  }
  void Dot(int64_t x, int64_t y, int32_t color) override { Add(SurfaceCall::Dot, x, y, x, y, color); }
  void SetForeColor(int32_t color) override { ForeColor = color; }
  void Print(int64_t x, int64_t y, const std::string& text) override {
    Add(SurfaceCall::Print, x, y, x, y, ForeColor, text);
  }
  double TextWidth(const std::string& text) const override { return CharWidth * text.size(); }
  double TextHeight(const std::string&) const override { return CharHeight; }
  double PixelTwips() const override { return PixelTwipsValue; }
  void DotColumn(int64_t x, int64_t y1, int64_t y2, int32_t color) override {
    Add(SurfaceCall::DotColumn, x, y1, x, y2, color);
  }
  void FillBox(int64_t x1, int64_t y1, int64_t x2, int64_t y2, int32_t color) override {
    Add(SurfaceCall::FillBox, x1, y1, x2, y2, color);
  }

  std::vector<SurfaceCall> Of(SurfaceCall::Kind kind) const {
    std::vector<SurfaceCall> r;
    for (const auto& c : Calls) {
      if (c.What == kind) r.push_back(c);
    }
    return r;
  }

  std::vector<SurfaceCall> Calls;
  int32_t Style = 0, Width = 1;
  DrawMode Mode = DrawMode::CopyPen;
  int32_t ForeColor = 0;
  double PixelTwipsValue = 0;

 private:
  void Add(SurfaceCall::Kind kind, int64_t x1, int64_t y1, int64_t x2, int64_t y2, int32_t color,
           std::string text = {}) {
    Calls.push_back({kind, x1, y1, x2, y2, color, Style, Width, Mode, std::move(text)});
  }

  double width_, height_;
};

}  // namespace curvix::testsupport
