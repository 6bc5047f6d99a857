// Arbitrary bytes as a document file: the tag scanner, the loader, the compile
// and (capped) sampling of every graph, then the drawing of what loaded
// (background, grid, axes, value labels and curves) on a small surface.
// Nothing may crash, hang or read out of bounds, and the drawing keeps its
// promises: it starts with a clear, sets dots only inside the window and leaves
// the pen one pixel wide in copy mode. A document that loads whole and can be
// written is read back whole, and from then on writing and reading change
// nothing. (The first writing may drop something: a Variable element left open
// at the end of a file keeps an empty name, which the written file then drops
// at its end tag.)
//
// Each document claims its samples from a fixed budget of its own, never from
// what the machine has free: a finding replays the same on any machine, under
// any load. The sample limit below keeps a document's graphs well inside it,
// so what a document samples is decided by its text alone.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>

#include "file/DocumentFile.h"
#include "view/DocumentModel.h"
#include "view/SampleBudget.h"
#include "view/SampleStore.h"
#include "view/Surface.h"

using namespace curvix;

namespace {

// The samples a document's graphs may take together; a graph past it is
// compiled but not sampled.
constexpr int64_t SampleLimit = 100000;
// A document's whole sample budget: room for four times the limit, so the
// limit, which is the same everywhere, is what refuses a graph.
const uint64_t DocumentBudget = 4 * SampleStore::BytesFor(SampleLimit + 1);

// A window of 64 x 48 pixels at 15 twips each: small, so that a tiny scale
// still gives few grid lines and labels.
constexpr double SurfaceWidth = 64 * 15;
constexpr double SurfaceHeight = 48 * 15;

// Draws nothing; checks the calls and measures text by its length.
class CheckingSurface final : public Surface {
 public:
  double ScaleWidth() const override { return SurfaceWidth; }
  double ScaleHeight() const override { return SurfaceHeight; }
  void Clear(int32_t) override { cleared_ = true; }
  void SetDrawStyle(int32_t) override {}
  void SetDrawWidth(int32_t pixels) override { width_ = pixels; }
  void SetDrawMode(DrawMode mode) override { mode_ = mode; }
  DrawMode GetDrawMode() const override { return mode_; }
  void Line(int64_t, int64_t, int64_t, int64_t, int32_t) override { Drawn(); }
  void Dot(int64_t x, int64_t y, int32_t) override {
    Drawn();
    // Dots are only set where the window shows them (R and B: the last twip).
    if (x < 0 || y < 0 || x > SurfaceWidth - 1 || y > SurfaceHeight - 1) __builtin_trap();
  }
  void SetForeColor(int32_t) override {}
  void Print(int64_t, int64_t, const std::string&) override { Drawn(); }
  double TextWidth(const std::string& text) const override { return 90.0 * text.size(); }
  double TextHeight(const std::string&) const override { return 195; }

  void Finished() const {
    if (!cleared_ || width_ != 1 || mode_ != DrawMode::CopyPen) __builtin_trap();
  }

 private:
  void Drawn() const {
    if (!cleared_) __builtin_trap();  // the picture is cleared before anything is drawn on it
  }

  bool cleared_ = false;
  int32_t width_ = 1;
  DrawMode mode_ = DrawMode::CopyPen;
};

bool Load(DocumentModel& document, const std::string& bytes) {
  document.SetSampleBudget(std::make_shared<SampleBudget>(DocumentBudget));
  document.SetDocumentDefaults(4680, 3195);
  std::istringstream in(bytes, std::ios::binary);
  FileOpenOptions options;
  options.SampleLimit = SampleLimit;
  return FileOpen(document, "/fuzz/input.cvx", in, options).Loaded();
}

bool Save(DocumentModel& document, std::string& text) {
  std::ostringstream out(std::ios::binary);
  try {
    FileSave(document, out);
  } catch (const RuntimeFailure&) {
    return false;  // a text the file cannot keep
  }
  text = out.str();
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  DocumentModel first;
  std::string written;
  if (!Load(first, bytes)) return 0;
  CheckingSurface surface;
  first.Draw(surface);
  surface.Finished();
  if (!Save(first, written)) return 0;

  DocumentModel second;
  std::string settled;
  if (!Load(second, written) || !Save(second, settled)) __builtin_trap();
  DocumentModel third;
  std::string again;
  if (!Load(third, settled) || !Save(third, again) || again != settled) __builtin_trap();
  return 0;
}
