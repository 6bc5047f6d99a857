// The value labels with the document's real font: at every scale from one
// twip per unit to 150,000 and with the origin near and far, no label covers
// another, measured with the widths and heights the font gives; beyond the
// zoom keys' range, labels along the x axis keep a digit's width apart, so
// they never read as one number.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <string>
#include <vector>

#include "ImageOutput.h"
#include "PainterSurface.h"
#include "QtTestApp.h"
#include "view/DocumentModel.h"

using namespace curvix;

namespace {

struct Printed {
  int64_t x, y;
  double w, h;
  std::string text;
};

// Draws through a real painter surface and notes where each label went and
// how large the font makes it.
class NotingSurface final : public Surface {
 public:
  explicit NotingSurface(Surface& real) : real_(real) {}
  double ScaleWidth() const override { return real_.ScaleWidth(); }
  double ScaleHeight() const override { return real_.ScaleHeight(); }
  void Clear(int32_t c) override { real_.Clear(c); }
  void SetDrawStyle(int32_t s) override { real_.SetDrawStyle(s); }
  void SetDrawWidth(int32_t p) override { real_.SetDrawWidth(p); }
  void SetDrawMode(DrawMode m) override { real_.SetDrawMode(m); }
  DrawMode GetDrawMode() const override { return real_.GetDrawMode(); }
  void Line(int64_t x1, int64_t y1, int64_t x2, int64_t y2, int32_t c) override { real_.Line(x1, y1, x2, y2, c); }
  void Dot(int64_t x, int64_t y, int32_t c) override { real_.Dot(x, y, c); }
  void SetForeColor(int32_t c) override { real_.SetForeColor(c); }
  void Print(int64_t x, int64_t y, const std::string& t) override {
    printed.push_back({x, y, real_.TextWidth(t), real_.TextHeight(t), t});
    real_.Print(x, y, t);
  }
  double TextWidth(const std::string& t) const override { return real_.TextWidth(t); }
  double TextHeight(const std::string& t) const override { return real_.TextHeight(t); }

  std::vector<Printed> printed;

 private:
  Surface& real_;
};

bool Overlap(const Printed& a, const Printed& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

}  // namespace

TEST(LabelOverlap, NoLabelCoversAnotherWithTheRealFont) {
  testsupport::EnsureGuiApp();
  const QSize pixels(640, 480);
  const int64_t W = 640 * 15, H = 480 * 15;
  const int32_t scales[] = {1, 2, 3, 7, 13, 50, 119, 120, 200, 349, 350, 351, 480, 600, 1000,
                            2600, 6600, 6601, 9000, 15000, 60000, 149999, 150000};
  // The origin in the middle, and far out where labels grow long.
  const std::pair<int64_t, int64_t> origins[] = {
      {W / 2, H / 2}, {-3000000, H / 2}, {W + 3000000, H / 2}, {W / 2, -4000000},
      {W / 2, H + 4000000}, {200, H - 200}, {-1490000000, 1490000000}};
  for (int32_t scale : scales) {
    for (const auto& [ox, oy] : origins) {
      SCOPED_TRACE(testing::Message() << "scale " << scale << " origin " << ox << "," << oy);
      DocumentModel d;
      d.SetDocumentDefaults(static_cast<double>(W), static_cast<double>(H));
      d.SetView(scale, static_cast<int32_t>(ox), static_cast<int32_t>(oy));
      QImage image = NewPicture(pixels);
      QPainter painter(&image);
      PainterSurface real(painter, pixels);
      NotingSurface s(real);
      d.Draw(s);
      const std::vector<Printed>& p = s.printed;
      const bool stepped = scale < 350 || scale > 6600;
      const double digit = real.TextWidth("0");
      for (size_t i = 0; i < p.size(); ++i) {
        for (size_t j = i + 1; j < p.size(); ++j) {
          EXPECT_FALSE(Overlap(p[i], p[j])) << "\"" << p[i].text << "\" at " << p[i].x << "," << p[i].y
                                            << " and \"" << p[j].text << "\" at " << p[j].x << ","
                                            << p[j].y;
          if (stepped && p[i].y == p[j].y && p[i].text != "0" && p[j].text != "0") {
            const Printed& left = p[i].x < p[j].x ? p[i] : p[j];
            const Printed& right = p[i].x < p[j].x ? p[j] : p[i];
            EXPECT_GE(right.x - (left.x + left.w), digit - 1)
                << "\"" << left.text << "\" and \"" << right.text << "\" run together";
          }
        }
      }
    }
  }
}
