// The document commands: render, check and convert a ".cvx" file, each
// reading it as File > Open does.
#include <QSize>
#include <QString>
#include <optional>

#include "CliArgs.h"
#include "Cli.h"
#include "Commands.h"
#include "DocumentInput.h"
#include "FrameSeries.h"
#include "ImageOutput.h"
#include "PathText.h"
#include "PictureApp.h"
#include "PictureLook.h"
#include "PictureView.h"
#include "QtSafeFileWriter.h"
#include "file/DocumentFile.h"
#include "view/DocumentModel.h"

namespace curvix::cli {
namespace {

// The client size of a window that has not been measured: the picture size
// of plot and render.
constexpr int DefaultWidth = 640;
constexpr int DefaultHeight = 480;

}  // namespace

const char* const RenderUsage =
    "Usage: curvix-cli render FILE.cvx [--var NAME=VALUE]... [--size WxH]\n"
    "                         [--fit | [--center X,Y] [--scale N]]\n"
    "                         [--smooth] [--break-at-poles] [--legend [CORNER]]\n"
    "                         [--sample-limit N] [--frames VAR=FROM:TO:STEP]\n"
    "                         -o OUT.png|OUT.svg|OUT.pdf\n"
    "\n"
    "Reads a document file as File > Open does and draws it exactly as its window\n"
    "shows it at 96 DPI, into a PNG, an SVG or a one-page PDF of WxH pixels\n"
    "(default 640x480).\n"
    "Messages the program would show go to stderr; a graph whose function does\n"
    "not compile is left out, as the window leaves it out. Exit status 1, with no\n"
    "picture written, when the file cannot be read, when it ended before its last\n"
    "tag closed (it was cut short), or when its graphs would take more samples\n"
    "than the limit.\n"
    "\n"
    "  --var NAME=VALUE  give the document's variable NAME this value, or add it,\n"
    "                    before the graphs are compiled and sampled (repeatable)\n"
    "  --size WxH        picture size in pixels\n"
    "  --sample-limit N  the most samples the document's graphs may take together\n"
    "                    (default 10000000); a graph past it is named and the\n"
    "                    message says what limit would sample them all\n"
    "  -o, --output OUT  the picture file; .png, .svg or .pdf\n"
    "\n"
    "VIEW (without these, the view saved in the document, which counts from the\n"
    "top left corner of the window it was saved from: a document saved from a\n"
    "large window may show only part of its graphs):\n"
    "  --fit             show every visible graph whole in the picture, as View >\n"
    "                    Fit Graphs does: each graph's x range and the y extent of\n"
    "                    its samples, with a small margin, one scale for both axes\n"
    "  --center X,Y      put the world point X,Y at the picture's centre; X and Y\n"
    "                    are numbers from -10000 to 10000, \".\" for decimals,\n"
    "                    no exponent. Alone it keeps the document's scale\n"
    "  --scale N         twips per unit, a whole number from 1 to 150000 (15 twips\n"
    "                    a pixel: 600 is 40 pixels a unit). Alone it keeps the\n"
    "                    world point at the picture's centre where it is\n"
    "  --fit does not go with --center or --scale.\n"
    "\n"
    CURVIX_PICTURE_LOOK_HELP
    "                    (--legend CORNER puts a document's own legend there)\n"
    "\n"
    "FRAMES, for an animation:\n"
    "  --frames VAR=FROM:TO:STEP\n"
    "                    one picture per value of the document's variable VAR\n"
    "                    (added as --var adds it when the document has none):\n"
    "                    FROM, FROM+STEP, FROM+2*STEP, ... while they do not pass\n"
    "                    TO, TO itself when a step lands on it. Numbers as\n"
    "                    --center takes them, exact to four decimals; STEP leads\n"
    "                    from FROM to TO (less than 0 when TO is the smaller).\n"
    "                    At most 100000 frames.\n"
    CURVIX_FRAME_NAMES_HELP
    "                    Between frames only VAR changes and only the graphs that\n"
    "                    use it are sampled again; the view stays as the first\n"
    "                    frame has it (--fit fits the first frame, so the frames\n"
    "                    do not jump).\n"
    "\n"
    "Examples:\n"
    "  curvix-cli render big.cvx --fit -o out.png\n"
    "  mkdir frames\n"
    "  curvix-cli render waves.cvx --frames a=3:0:-0.1 -o frames/w.png\n"
    "  ffmpeg -framerate 25 -i frames/w-%04d.png waves.mp4\n";

const char* const CheckUsage =
    "Usage: curvix-cli check [--sample-limit N] FILE.cvx\n"
    "\n"
    "Reads a document file as File > Open does and prints every message the\n"
    "program would show: a structural error, a malformed value, a function that\n"
    "does not compile, a file that ended before its last tag closed (cut short).\n"
    "Exit status 0 when the document loads whole, 1 otherwise.\n"
    "\n"
    "  --sample-limit N  the most samples the document's graphs may take together\n"
    "                    (default 10000000); a graph past it is named, left\n"
    "                    unsampled, and the document does not count as whole\n";

const char* const ConvertUsage =
    "Usage: curvix-cli convert IN.cvx OUT.cvx\n"
    "\n"
    "Reads a document file as File > Open does and writes it back as File > Save\n"
    "writes it (a file written by Curvix comes back byte for byte), replacing\n"
    "OUT.cvx all at once and keeping its permissions; a link is written through.\n"
    "The graphs are compiled but not sampled: converting takes no samples.\n"
    "Writes nothing, with exit status 1, unless the document loads whole (a file\n"
    "that ended before its last tag closed does not); messages go to stderr.\n";

int RunRender(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  ParsedArgs parsed;
  if (!ParseArgs(JoinLegendCorner(args), 0,
                 {"var", "size", "output", "sample-limit", "center", "scale", "frames", LegendOption},
                 {"fit", "smooth", "break-at-poles", LegendOption}, parsed, err)) {
    return ExitUsage;
  }
  if (parsed.Help) {
    out << RenderUsage;
    return ExitOk;
  }
  auto output = parsed.Values.find("output");
  if (parsed.Positional.size() != 1 || output == parsed.Values.end()) {
    err << RenderUsage;
    return ExitUsage;
  }
  QSize size(DefaultWidth, DefaultHeight);
  if (auto s = parsed.Values.find("size"); s != parsed.Values.end() && !ParseSize(s->second, size, err)) {
    return ExitUsage;
  }
  PictureView view;
  if (const int refused = ReadPictureView(parsed, view, err); refused != ExitOk) return refused;
  PictureLook look;
  if (const int refused = ReadPictureLook(parsed, look, err); refused != ExitOk) return refused;
  std::optional<FrameSeries> frames;
  if (const int refused = ReadFrames(parsed, frames, err); refused != ExitOk) return refused;
  DocumentReading reading;
  if (!SampleLimitOption(parsed, reading.SampleLimit, err)) return ExitBadValue;
  // The overrides are checked as plot checks its variables, before the file is
  // read, then written over (or added to) the document's own.
  clsVariablesCollection overrides;
  if (!DefineVariables(parsed, overrides, err)) return ExitRejected;
  // The frames' folder is checked before the file is read and sampled.
  if (frames) {
    if (const int refused = CheckFrameOutput(output->second, *frames, err); refused != ExitOk) return refused;
  }
  reading.BeforeCompile = [&overrides, &frames](DocumentModel& document) {
    for (int i = 1; i <= overrides.Count(); ++i) {
      const clsVariable& v = overrides.Item(i);
      // The first of that name is the one a function reads. Found through the
      // name index: a scan per override would cost overrides x variables.
      document.AssignVariable(v.Name.str(), v.Value);
    }
    // The first frame's value, so the graphs are sampled once for it.
    if (frames) document.AssignVariable(frames->Name, frames->From);
  };
  PictureApp app;
  ViewOptions viewOptions;  // outlives the document, which reads it while drawing
  DocumentModel document;
  const DocumentInput input =
      ReadDocumentFile(parsed.Positional[0], document, size.width(), size.height(), err, reading);
  // A picture of a file cut short, or without a graph the limit kept out,
  // would pass for the document: nothing is drawn.
  if (!input.Opened || !document.ResizeEnabled() || input.Truncated || input.OverSampleLimit) {
    return ExitRejected;
  }
  // The document was measured at the picture's size as it was read.
  ApplyPictureView(document, view, err);
  ApplyPictureLook(document, look, viewOptions);

  if (frames) return WriteFrames(document, *frames, size, output->second, err);
  QString error;
  if (!WriteDocumentPicture(document, size, FromFsPath(output->second), error)) {
    err << "curvix-cli: cannot write " << output->second << ": " << FsPath(error) << "\n";
    return ExitRejected;
  }
  return ExitOk;
}

int RunCheck(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  ParsedArgs parsed;
  if (!ParseArgs(args, 0, {"sample-limit"}, {}, parsed, err)) return ExitUsage;
  if (parsed.Help) {
    out << CheckUsage;
    return ExitOk;
  }
  if (parsed.Positional.size() != 1) {
    err << CheckUsage;
    return ExitUsage;
  }
  DocumentReading reading;
  if (!SampleLimitOption(parsed, reading.SampleLimit, err)) return ExitBadValue;
  DocumentModel document;
  // Its messages are what check is asked for: they go to the output.
  const DocumentInput input =
      ReadDocumentFile(parsed.Positional[0], document, DefaultWidth, DefaultHeight, out, reading);
  return input.Whole ? ExitOk : ExitRejected;
}

int RunConvert(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  ParsedArgs parsed;
  if (!ParseArgs(args, 0, {}, {}, parsed, err)) return ExitUsage;
  if (parsed.Help) {
    out << ConvertUsage;
    return ExitOk;
  }
  if (parsed.Positional.size() != 2) {
    err << ConvertUsage;
    return ExitUsage;
  }
  // Writing the document back needs its graphs compiled (one that does not
  // compile is left out, as Open leaves it out) but none of their samples.
  DocumentReading reading;
  reading.Sample = false;
  DocumentModel document;
  const DocumentInput input =
      ReadDocumentFile(parsed.Positional[0], document, DefaultWidth, DefaultHeight, err, reading);
  if (!input.Whole) return ExitRejected;
  try {
    QtSafeFileWriter writer;  // as File > Save writes: all or nothing, the old mode kept
    SaveDocumentFile(document, parsed.Positional[1], writer);
  } catch (const RuntimeFailure& failure) {
    err << "curvix-cli: cannot write " << parsed.Positional[1] << ": " << FailureText(failure) << "\n";
    return ExitRejected;
  }
  return ExitOk;
}

}  // namespace curvix::cli
