#include "file/DocumentFile.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <new>
#include <system_error>

#include "app/modMain.h"
#include "expr/modEval.h"
#include "platform/TextCodec.h"
#include "view/DocumentModel.h"
#include "view/GraphDerivative.h"
#include "view/ParallelSampling.h"

namespace curvix {
namespace {

constexpr int32_t ScaleUnit = 15;  // DocumentScaling counts 15 twips per unit, whatever the screen
constexpr const char* CrLf = "\r\n";

// The ranges the dialogs keep a value in. A file may hold anything, and some
// values cost without bound (a point of size d is d x d dots, a pen of width
// 2^31 pixels; a step of 0 never reaches Max, a range of 10^14 units at the
// step 0.0001 asks for 10^18 samples), so a value outside its range is
// brought to the nearest allowed one when it is read. Files the program
// writes hold only values inside, so they read as before.
constexpr int32_t LowestPen = 1, HighestPen = 6;            // widths and point sizes
constexpr int32_t LowestStyle = DrawSolid, HighestStyle = DrawDashDot;
constexpr int32_t LowestMaxGap = 1, HighestMaxGap = 500;
constexpr FixedDecimal LowestX = FixedDecimal::FromLong(-10000);
constexpr FixedDecimal HighestX = FixedDecimal::FromLong(10000);
constexpr FixedDecimal FinestStep = FixedDecimal::FromRaw(1);  // 0.0001, the finest a FixedDecimal holds
constexpr FixedDecimal CoarsestStep = FixedDecimal::FromLong(1);
// The smallest scale DocumentScaling can hold that draws (one pixel per unit
// at 15 twips per pixel). A scale of 0 or below draws no grid and no labels
// and folds every curve onto the origin. ExactScale holds the scales below
// it, down to MinFreeScale; neither goes past MaxFreeScale, where the wheel
// stops too.
constexpr int32_t LowestScale = ScaleUnit;

int32_t Clamped(int32_t v, int32_t lo, int32_t hi) { return std::clamp(v, lo, hi); }
FixedDecimal Clamped(FixedDecimal v, FixedDecimal lo, FixedDecimal hi) {
  return v < lo ? lo : (hi < v ? hi : v);
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The screen factor as the writer divides by it: a whole number, at least 1.
int64_t WholeFactor(double twipsPerPixel) {
  const double f = std::nearbyint(twipsPerPixel);
  return f >= 1.0 && f < 1.0e9 ? static_cast<int64_t>(f) : 1;
}

// Pixels of the file to twips of this screen, whole twips, halves to even.
int32_t PixelsToTwips(int32_t pixels, double twipsPerPixel) {
  const double t = std::nearbyint(static_cast<double>(pixels) * twipsPerPixel);
  if (!(t >= INT32_MIN && t <= INT32_MAX)) throw Overflow();
  return static_cast<int32_t>(t);
}

void Leaf(std::string& out, bool indent, const char* tag, const std::string& value) {
  if (indent) out += '\t';
  out += '<';
  out += tag;
  out += '>';
  out += value;
  out += "</";
  out += tag;
  out += '>';
  out += CrLf;
}

void Line(std::string& out, const char* text) {
  out += text;
  out += CrLf;
}

// The whole file as bytes; nothing about the document changes.
std::string DocumentText(const DocumentModel& d, TwipsPerPixel screen) {
  std::string s;
  Leaf(s, false, "DocumentScaling", FormatLong(d.Scale() / ScaleUnit));
  // Below one pixel per unit (the wheel, a box or a typed range go there)
  // DocumentScaling holds 0, which reads as the smallest scale it can hold:
  // only then is the scale written whole, so every other file saves as before.
  if (d.Scale() > 0 && d.Scale() < LowestScale) Leaf(s, false, "ExactScale", FormatLong(d.Scale()));
  Leaf(s, false, "OriginX", FormatLong(static_cast<int32_t>(d.OriginX() / WholeFactor(screen.X))));
  Leaf(s, false, "OriginY", FormatLong(static_cast<int32_t>(d.OriginY() / WholeFactor(screen.Y))));
  Leaf(s, false, "BackgroundColor", ColorToText(d.BackgroundColor()));
  Line(s, "<Axes>");
  Leaf(s, true, "Visible", BoolToText(d.AxesVisible()));
  Leaf(s, true, "Color", ColorToText(d.AxesColor()));
  Leaf(s, true, "Style", FormatLong(d.AxesStyle()));
  Leaf(s, true, "Width", FormatLong(d.AxesWidth()));
  Line(s, "</Axes>");
  Line(s, "<Grid>");
  Leaf(s, true, "Visible", BoolToText(d.GridVisible()));
  Leaf(s, true, "Color", ColorToText(d.GridColor()));
  Leaf(s, true, "Style", FormatLong(d.GridStyle()));
  Leaf(s, true, "Width", FormatLong(d.GridWidth()));
  Line(s, "</Grid>");
  Line(s, "<Values>");
  Leaf(s, true, "Visible", BoolToText(d.ValuesVisible()));
  Leaf(s, true, "Color", ColorToText(d.ValuesColor()));
  Line(s, "</Values>");
  // Only a legend that is shown is written (its corner), so documents
  // without one save as before.
  if (d.LegendVisible()) Leaf(s, false, "Legend", LegendCornerName(d.LegendPlace()));
  for (int32_t i = 1; i <= d.Graphs().Count(); ++i) {
    const clsGraph& g = d.Graphs().Item(i);
    Line(s, "<Graph>");
    Leaf(s, true, "Function", g.Expression.Expression);
    if (g.Description.empty()) {
      Line(s, "\t<Description />");
    } else {
      Leaf(s, true, "Description", g.Description);
    }
    Leaf(s, true, "Min", FormatFixed(g.Min));
    Leaf(s, true, "Max", FormatFixed(g.Max));
    Leaf(s, true, "Precision", FormatFixed(g.Precision));
    Leaf(s, true, "MaxGap", FormatLong(g.MaxGap));
    Leaf(s, true, "DrawLines", BoolToText(g.DrawLines));
    Leaf(s, true, "DrawPoints", BoolToText(g.DrawPoints));
    Leaf(s, true, "LinesWidth", FormatLong(g.LinesWidth));
    Leaf(s, true, "PointsSize", FormatLong(g.PointsSize));
    Leaf(s, true, "Color", ColorToText(g.Color));
    Leaf(s, true, "Visible", BoolToText(g.Visible));
    // A derivative is written only when one is chosen, its look only where
    // it is not the default: graphs without one save as before.
    if (g.Derivative != NoDerivative) {
      Leaf(s, true, "Derivative", FormatLong(g.Derivative));
      if (g.DerivativeStyle != DefaultDerivativeStyle) Leaf(s, true, "DerivativeStyle", FormatLong(g.DerivativeStyle));
      if (g.DerivativeColor) Leaf(s, true, "DerivativeColor", ColorToText(*g.DerivativeColor));
    }
    Line(s, "</Graph>");
  }
  for (int i = 1; i <= d.Variables().Count(); ++i) {
    const clsVariable& v = d.Variables().Item(i);
    Line(s, "<Variable>");
    Leaf(s, true, "Name", v.Name);
    Leaf(s, true, "Value", FormatFixed(v.Value));
    // Only a range the user chose is written: other documents save as before.
    if (v.Slider) {
      Line(s, "\t<Slider>");
      Line(s, ("\t\t<Min>" + FormatFixed(v.Slider->Min) + "</Min>").c_str());
      Line(s, ("\t\t<Max>" + FormatFixed(v.Slider->Max) + "</Max>").c_str());
      Line(s, ("\t\t<Step>" + FormatFixed(v.Slider->Step) + "</Step>").c_str());
      Line(s, "\t</Slider>");
    }
    Line(s, "</Variable>");
  }
  return s;
}

// The text of the whole file, after the check that every text can be kept.
std::string CheckedDocumentText(const DocumentModel& document, TwipsPerPixel screen) {
  const std::string what = UnwritableText(document);
  if (!what.empty()) {
    throw RuntimeFailure(ErrInvalidCall, "Cannot save " + Latin1ToUtf8(what) +
                                             ": a document file cannot hold the characters < and >.");
  }
  return DocumentText(document, screen);
}

bool HasAngle(const std::string& t) { return t.find_first_of("<>") != std::string::npos; }

RuntimeFailure DeviceError() { return RuntimeFailure(57, "Device I/O error"); }

// The whole input as bytes, refused with DocumentTooLarge past
// MaxDocumentFileBytes: a stream that knows its size before a byte is read,
// any other once that many bytes have come.
std::string ReadInput(std::istream& in) {
  const std::istream::pos_type here = in.tellg();
  if (here != std::istream::pos_type(-1) && in.seekg(0, std::ios::end)) {
    const std::istream::pos_type end = in.tellg();
    in.seekg(here);
    if (end != std::istream::pos_type(-1) && end - here > static_cast<std::streamoff>(MaxDocumentFileBytes)) {
      throw DocumentTooLarge();
    }
  }
  in.clear();
  std::string bytes;
  char chunk[1 << 16];
  for (;;) {
    in.read(chunk, sizeof chunk);
    const auto got = static_cast<size_t>(in.gcount());
    if (got == 0) break;
    if (bytes.size() + got > MaxDocumentFileBytes) throw DocumentTooLarge();
    bytes.append(chunk, got);
  }
  return bytes;
}

}  // namespace

std::string BoolToText(bool value) { return value ? "True" : "False"; }

std::string ColorToText(int32_t color) {
  static const char digits[] = "0123456789ABCDEF";
  auto u = static_cast<uint32_t>(color);
  std::string hex;
  do {
    hex.insert(hex.begin(), digits[u & 0xF]);
    u >>= 4;
  } while (u != 0);
  if (hex.size() < 6) hex.insert(0, 6 - hex.size(), '0');
  return "#" + hex;
}

bool ParseBool(std::string_view text) {
  if (text.size() != 4) return false;
  static constexpr std::string_view word = "true";
  for (size_t i = 0; i < 4; ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + ('a' - 'A'));
    if (c != word[i]) return false;
  }
  return true;
}

int32_t ParseColor(std::string_view text) {
  const std::string_view digits = text.size() > 6 ? text.substr(text.size() - 6) : text;
  if (digits.empty()) throw TypeMismatch();
  int32_t value = 0;
  for (char c : digits) {
    const int d = HexDigit(c);
    if (d < 0) throw TypeMismatch();
    value = value * 16 + d;
  }
  return value;
}

std::string UnwritableText(const DocumentModel& d) {
  for (int32_t i = 1; i <= d.Graphs().Count(); ++i) {
    const clsGraph& g = d.Graphs().Item(i);
    const std::string n = std::to_string(i);
    if (HasAngle(g.Expression.Expression)) return "the function of graph " + n + " (" + g.Expression.Expression + ")";
    if (HasAngle(g.Description)) return "the description of graph " + n + " (" + g.Description + ")";
  }
  for (int i = 1; i <= d.Variables().Count(); ++i) {
    const std::string& name = d.Variables().Item(i).Name;
    if (HasAngle(name)) return "the name of variable " + std::to_string(i) + " (" + name + ")";
  }
  return {};
}

void FileSave(DocumentModel& document, std::ostream& out, TwipsPerPixel screen) {
  const std::string text = CheckedDocumentText(document, screen);
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  out.flush();
  if (!out) throw DeviceError();
  document.MarkSaved();
}

void SaveDocumentFile(DocumentModel& document, const std::string& path, SafeFileWriter& writer,
                      TwipsPerPixel screen) {
  const std::string text = CheckedDocumentText(document, screen);
  writer.Replace(path, text);
  document.MarkSaved();
}

RuntimeFailure DocumentTooLarge() {
  return RuntimeFailure(ErrInvalidCall, "The file is too large to be a Curvix document: a document takes at most " +
                                            std::to_string(MaxDocumentFileBytes >> 20) + " MB.");
}

void CheckDocumentFileSize(const std::string& path) {
  std::error_code ec;
  const uintmax_t size = std::filesystem::file_size(std::filesystem::path(path), ec);
  if (!ec && size > MaxDocumentFileBytes) {
    RuntimeFailure failure = DocumentTooLarge();
    failure.Path = path;  // the box names the file it refuses
    throw failure;
  }
}

bool DocumentLoader::IsTagInContext(int32_t level, std::string_view name, std::string_view parent,
                                    bool isStart) const {
  if (isStart) return Tags.TagDepth == level;
  if (Tags.TagDepth != level + 1 || level < 0 || level >= TagState::MaxDepth) return false;
  if (level > 0 && Tags.TagStack[static_cast<size_t>(level - 1)] != parent) return false;
  return Tags.TagStack[static_cast<size_t>(level)] == name;
}

void DocumentLoader::LoadTag(const std::string& name, const std::string& text, bool isStart) {
  DocumentModel& d = document_;
  if (name == "graph") {
    if (!IsTagInContext(0, name, "", isStart)) return;
    if (isStart) {
      graphSkipped_ = d.graphs_.Count() >= DocumentModel::MaxGraphs;
      if (!graphSkipped_) d.GraphsAdd();
    } else {
      // A graph without a function is dropped; a skipped one was never added.
      const int32_t last = d.graphs_.Count();
      if (!graphSkipped_ && last > 0 && d.Graph(last).Expression.Expression.empty()) {
        d.GraphsDel(last);
      }
      graphSkipped_ = false;
    }
    return;
  }
  if (name == "variable") {
    if (!IsTagInContext(0, name, "", isStart)) return;
    if (isStart) {
      d.variables_.Add(std::string(), FixedDecimal{});  // no key, no check
    } else if (d.variables_.Count() > 0 && d.variables_.Item(d.variables_.Count()).Name.empty()) {
      d.variables_.Remove(d.variables_.Count());
    }
    return;
  }
  // A variable's slider range: <Slider> with <Min>, <Max> and <Step>. A range
  // that is incomplete or not one a slider can run over is left out.
  const bool inVariable = Tags.TagDepth >= 1 && Tags.TagStack[0] == "variable";
  if (name == "slider" && inVariable) {
    if (isStart) {
      if (Tags.TagDepth == 1) sliderMin_ = sliderMax_ = sliderStep_ = std::nullopt;
    } else if (IsTagInContext(1, name, "variable", false) && d.variables_.Count() > 0 && sliderMin_ &&
               sliderMax_ && sliderStep_) {
      const SliderRange range{*sliderMin_, *sliderMax_, *sliderStep_};
      if (range.Valid()) d.variables_.Item(d.variables_.Count()).Slider = range;
    }
    return;
  }
  if (!isStart && inVariable && IsTagInContext(2, name, "slider", false)) {
    if (name == "min") sliderMin_ = ParseFixed(text);
    if (name == "max") sliderMax_ = ParseFixed(text);
    if (name == "step") sliderStep_ = ParseFixed(text);
    return;
  }
  if (isStart) return;  // every other element acts at its end tag

  if (name == "documentscaling") {
    if (IsTagInContext(0, name, "", false)) {
      const int64_t scale = static_cast<int64_t>(ParseLong(text)) * ScaleUnit;
      if (scale < INT32_MIN || scale > INT32_MAX) throw Overflow();
      d.scale_ = std::clamp(static_cast<int32_t>(scale), LowestScale, MaxFreeScale);
    }
  } else if (name == "exactscale") {
    if (IsTagInContext(0, name, "", false)) d.scale_ = std::clamp(ParseLong(text), MinFreeScale, MaxFreeScale);
  } else if (name == "originx") {
    if (IsTagInContext(0, name, "", false)) d.originX_ = PixelsToTwips(ParseLong(text), screen_.X);
  } else if (name == "originy") {
    if (IsTagInContext(0, name, "", false)) d.originY_ = PixelsToTwips(ParseLong(text), screen_.Y);
  } else if (name == "legend") {
    // Present, the legend is shown; a corner it does not name is the default.
    if (IsTagInContext(0, name, "", false)) {
      d.appearance_.LegendVisible = true;
      d.appearance_.LegendPlace = LegendCornerFromName(text).value_or(LegendCorner::TopRight);
    }
  } else if (name == "backgroundcolor") {
    if (IsTagInContext(0, name, "", false)) d.appearance_.BackgroundColor = ParseColor(text);
  } else if (name == "color") {
    if (IsTagInContext(1, name, "graph", false)) {
      LoadGraphValue(name, text);
    } else if (IsTagInContext(1, name, "axes", false)) {
      d.appearance_.AxesColor = ParseColor(text);
    } else if (IsTagInContext(1, name, "grid", false)) {
      d.appearance_.GridColor = ParseColor(text);
    } else if (IsTagInContext(1, name, "values", false)) {
      d.appearance_.ValuesColor = ParseColor(text);
    }
  } else if (name == "visible") {
    if (IsTagInContext(1, name, "graph", false)) {
      LoadGraphValue(name, text);
    } else if (IsTagInContext(1, name, "axes", false)) {
      d.appearance_.AxesVisible = ParseBool(text);
    } else if (IsTagInContext(1, name, "grid", false)) {
      d.appearance_.GridVisible = ParseBool(text);
    } else if (IsTagInContext(1, name, "values", false)) {
      d.appearance_.ValuesVisible = ParseBool(text);
    }
  } else if (name == "style") {
    if (IsTagInContext(1, name, "axes", false)) {
      d.appearance_.AxesStyle = Clamped(ParseLong(text), LowestStyle, HighestStyle);
    } else if (IsTagInContext(1, name, "grid", false)) {
      d.appearance_.GridStyle = Clamped(ParseLong(text), LowestStyle, HighestStyle);
    }
  } else if (name == "width") {
    if (IsTagInContext(1, name, "axes", false)) {
      d.appearance_.AxesWidth = Clamped(ParseLong(text), LowestPen, HighestPen);
    } else if (IsTagInContext(1, name, "grid", false)) {
      d.appearance_.GridWidth = Clamped(ParseLong(text), LowestPen, HighestPen);
    }
  } else if (name == "name" || name == "value") {
    if (!IsTagInContext(1, name, "variable", false) || d.variables_.Count() == 0) return;
    clsVariable& v = d.variables_.Item(d.variables_.Count());
    if (name == "name") {
      v.Name = text;  // no check of the name
    } else {
      v.Value = ParseFixed(text);
    }
  } else if (IsTagInContext(1, name, "graph", false)) {
    LoadGraphValue(name, text);
  }
}

void DocumentLoader::LoadGraphValue(const std::string& name, const std::string& text) {
  DocumentModel& d = document_;
  if (graphSkipped_ || d.graphs_.Count() == 0) return;
  clsGraph& g = d.Graph(d.graphs_.Count());
  if (name == "function") {
    g.Expression.Expression = text;
  } else if (name == "description") {
    g.Description = text;
  } else if (name == "min") {
    g.Min = Clamped(ParseFixed(text), LowestX, HighestX);
  } else if (name == "max") {
    g.Max = Clamped(ParseFixed(text), LowestX, HighestX);
  } else if (name == "precision") {
    g.Precision = Clamped(ParseFixed(text), FinestStep, CoarsestStep);
  } else if (name == "maxgap") {
    g.MaxGap = Clamped(ParseLong(text), LowestMaxGap, HighestMaxGap);
  } else if (name == "drawlines") {
    g.DrawLines = ParseBool(text);
  } else if (name == "drawpoints") {
    g.DrawPoints = ParseBool(text);
  } else if (name == "lineswidth") {
    g.LinesWidth = Clamped(ParseLong(text), LowestPen, HighestPen);
  } else if (name == "pointssize") {
    g.PointsSize = Clamped(ParseLong(text), LowestPen, HighestPen);
  } else if (name == "color") {
    g.Color = ParseColor(text);
  } else if (name == "visible") {
    g.Visible = ParseBool(text);
  } else if (name == "derivative") {
    g.Derivative = Clamped(ParseLong(text), NoDerivative, HighestDerivative);
  } else if (name == "derivativestyle") {
    g.DerivativeStyle = Clamped(ParseLong(text), LowestStyle, HighestStyle);
  } else if (name == "derivativecolor") {
    g.DerivativeColor = ParseColor(text);
  }
}

FileOpenResult FileOpen(DocumentModel& document, const std::string& path, std::istream& in,
                        const FileOpenOptions& options) {
  FileOpenResult result;
  // However the reading ends, whatever the document holds is told once.
  struct Told {
    DocumentModel& Document;
    ~Told() { Document.ContentReplaced(); }
  } told{document};
  document.SetFileName(path);
  document.MarkSaved();
  result.Caption = ShortCaption(GetFileTitle(path));

  // Whatever runs short of memory (the bytes, the scanner's texts, a compile,
  // a sample store) ends the reading as the failure the Open flow shows; the
  // document keeps what it holds by then.
  try {
    std::string bytes;
    try {
      bytes = ReadInput(in);
    } catch (const RuntimeFailure& failure) {
      result.Read = true;  // nothing read, nothing wrong with the structure
      result.Failure = failure;
      return result;
    }
    DocumentLoader loader(document, options.Screen);
    try {
      result.StructureError = ReadTags(
          std::span(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()), loader.Tags, loader);
      result.Read = !result.StructureError;
    } catch (const RuntimeFailure& failure) {
      result.Read = true;  // the structure held as far as it was read
      result.Failure = failure;
      return result;
    }
    if (!result.Read) return result;
    result.Truncated = loader.Tags.EndedInsideTag;
    std::string().swap(bytes);
    if (options.BeforeCompile) options.BeforeCompile(document);

    int64_t taken = 0;  // the samples of the graphs sampled so far
    for (int32_t i = 1; i <= document.Graphs().Count();) {
      const clsGraph& g = document.Graphs().Item(i);
      if (std::optional<UserError> error = document.GraphsBuild(i)) {
        if (options.Notice) options.Notice(*error);
        document.GraphsDel(i);
        ++result.GraphsRemoved;
        continue;
      }
      // A derivative that cannot be formed is kept as chosen (saving loses
      // nothing); the graph is drawn without it.
      if (std::optional<UserError> refused = document.GraphsDerivativeRefusal(i); refused && options.Notice) {
        options.Notice(InputWarning("The derivative of the graph " + Latin1ToUtf8(g.DisplayName()) +
                                    " is not drawn: " + refused->Text));
      }
      // Its derivative takes as many samples again.
      const int64_t samples = GraphSampleCount(g) * (HasGraphDerivative(g) ? 2 : 1);
      result.SamplesWanted += samples;
      if (!options.SampleGraphs) {
        ++i;
        continue;
      }
      if (options.SampleLimit > 0 && samples > options.SampleLimit - taken) {
        // Compiled, not sampled: no store is made for it at all.
        result.OverSampleLimit.push_back({i, g.DisplayName(), samples});
        ++i;
        continue;
      }
      if (!document.GraphsEval(i)) {
        // Cancelled (by the user, or after "Out of memory"): the graph stays
        // with all its values, so that saving loses nothing; it draws
        // nothing until it is sampled again.
        ++result.GraphsNotSampled;
        if (options.Notice) {
          options.Notice(InputWarning("The graph " + Latin1ToUtf8(g.DisplayName()) + NotSampledMessage));
        }
        ++i;
        continue;
      }
      taken += samples;
      ++i;
    }
  } catch (const std::bad_alloc&) {
    result.Read = true;
    result.Failure = RuntimeFailure(ErrOutOfMemory, "Out of memory");
    return result;
  }
  document.SetResizeEnabled(true);
  return result;
}

std::string TruncationWarning(const std::string& path) {
  return "The file " + path +
         " ended before its last tag closed: it may have been cut short, and what"
         " stood after the end is missing. Check the document before you save it.";
}

int64_t GraphSampleCount(const clsGraph& g) {
  try {
    return SampleCount(g.Min, g.Max, g.Precision, SampleRoom(g.Min, g.Max, g.Precision));
  } catch (const RuntimeFailure&) {
    return 0;  // a step that never reaches Max or a room past the counter: sampling reports it
  }
}

}  // namespace curvix
