/*
 * Builds a new document from the command line, one graph per function, and draws it into a picture
 * or a series of frames. RunPlot reads and checks the options first, through small parsers that
 * write their reason to err, then fills the document with variables and graphs, samples it, sets
 * the view and writes the output. That order matters: variables have to exist before functions
 * compile, and samples before a view can be fitted to them. The first refusal ends the run with
 * its exit status, and pictures are written only as the last step.
 */
#include <QGuiApplication>
#include <QString>
#include <cstdio>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "CliArgs.h"
#include "Cli.h"
#include "Commands.h"
#include "FrameSeries.h"
#include "ImageOutput.h"
#include "PathText.h"
#include "PictureApp.h"
#include "PictureLook.h"
#include "PictureView.h"
#include "number/NumberText.h"
#include "view/DocumentModel.h"
#include "view/DocumentProperties.h"
#include "view/GraphPalette.h"
#include "view/GraphProperties.h"

namespace curvix::cli {

const char* const PlotUsage =
    "Usage: curvix-cli plot [--var NAME=VALUE]... [--raw] [--size WxH]\n"
    "                       [--min A] [--max B] [--step S] [--color #RRGGBB]...\n"
    "                       [--fit | [--center X,Y] [--scale N]] [APPEARANCE]...\n"
    "                       [--palette] [--smooth] [--break-at-poles]\n"
    "                       [--derivative 1|2]\n"
    "                       [--legend [CORNER]] [--frames VAR=FROM:TO:STEP]\n"
    "                       -o OUT.png|OUT.svg|OUT.pdf FUNCTION[@#RRGGBB]...\n"
    "\n"
    "Draws a new document with one graph per FUNCTION (default range -10 to 10,\n"
    "step 0.05, default view and appearance, origin at the centre) exactly as its\n"
    "window shows it at 96 DPI, into a PNG, an SVG or a one-page PDF of WxH pixels\n"
    "(default 640x480).\n"
    "\n"
    "  --var NAME=VALUE  define a variable the functions may use (repeatable)\n"
    "  --raw             compile each FUNCTION exactly as given (see eval --help)\n"
    "  --size WxH        picture size in pixels\n"
    "  -o, --output OUT  the picture file; .png, .svg or .pdf\n"
    "\n"
    "GRAPHS, as the Graph Properties dialog sets them, with its checks:\n"
    "  --min A, --max B  every graph's x range: numbers from -10000 to 10000,\n"
    "                    A less than B (default -10 and 10)\n"
    "  --step S          every graph's sampling step (its Precision): more than 0\n"
    "                    and at most 1 (default 0.05)\n"
    "  --color #RRGGBB   the graphs' colours in the functions' order (repeatable:\n"
    "                    the first --color is the first FUNCTION's, the second the\n"
    "                    second's; default #0000FF)\n"
    "  FUNCTION@#RRGGBB  a colour at the end of a function is that graph's own,\n"
    "                    whatever --color says: \"sin(x)@#008000\" is a green sine\n"
    "  --palette         each graph without a colour of its own or from --color\n"
    "                    takes the first of ten distinct colours that no graph\n"
    "                    before it has (blue, red, green, orange, ...), as Tools >\n"
    "                    Options' distinct colours give new graphs. Only for the\n"
    "                    graphs plot makes: render keeps a document's colours\n"
    "  --derivative N    every graph also draws its derivative, 1 the first, 2 the\n"
    "                    second, dashed in the graph's colour, as Graph\n"
    "                    Properties' Derivative does; a derivative too long to\n"
    "                    draw is refused with the window's message\n"
    "\n"
    "VIEW (without these, the default view: the origin at the picture's centre,\n"
    "600 twips, or 40 pixels, a unit):\n"
    "  --fit             show every graph whole in the picture, as View > Fit\n"
    "                    Graphs does: each graph's x range and the y extent of its\n"
    "                    samples, with a small margin, one scale for both axes\n"
    "  --center X,Y      put the world point X,Y at the picture's centre; X and Y\n"
    "                    are numbers from -10000 to 10000, \".\" for decimals,\n"
    "                    no exponent. Alone it keeps the scale\n"
    "  --scale N         twips per unit, a whole number from 1 to 150000 (15 twips\n"
    "                    a pixel: 600 is 40 pixels a unit). Alone it keeps the\n"
    "                    origin at the centre\n"
    "  --fit does not go with --center or --scale.\n"
    "\n"
    CURVIX_PICTURE_LOOK_HELP
    "\n"
    "FRAMES, for an animation:\n"
    "  --frames VAR=FROM:TO:STEP\n"
    "                    one picture per value of the variable VAR (added as\n"
    "                    --var adds it): FROM, FROM+STEP, FROM+2*STEP, ... while\n"
    "                    they do not pass TO, TO itself when a step lands on it.\n"
    "                    Numbers as --center takes them, exact to four decimals;\n"
    "                    STEP leads from FROM to TO (less than 0 when TO is the\n"
    "                    smaller). At most 100000 frames.\n"
    CURVIX_FRAME_NAMES_HELP
    "                    Between frames only VAR changes: the view stays as the\n"
    "                    first frame has it (--fit fits the first frame, so the\n"
    "                    frames do not jump).\n"
    "\n"
    "APPEARANCE, as the Document Properties dialog sets it (colours are web\n"
    "colours #RRGGBB, red first):\n"
    "  --background #RRGGBB    background colour (default #FFFFFF)\n"
    "  --axes-color #RRGGBB    axis colour (default #000000)\n"
    "  --grid-color #RRGGBB    grid colour (default #DFDFDF)\n"
    "  --values-color #RRGGBB  value label colour (default #000000)\n"
    "  --grid-style STYLE      solid, dash, dot, dash-dot or 0 to 3 (default dot)\n"
    "  --axes-width N          axis pen width, 1 to 6 pixels (default 1)\n"
    "  --grid-width N          grid pen width, 1 to 6 pixels (default 1)\n"
    "  --no-axes, --no-grid, --no-values\n"
    "                          leave out the axes, the grid, the value labels\n"
    "\n"
    "Examples (a shell takes a word that begins with # for a comment: quote it):\n"
    "  curvix-cli plot \"x^3/10-x@#c00000\" \"sin(x)\" --min -20 --max 20 --fit -o p.png\n"
    "  curvix-cli plot --color '#C00000' --color '#008000' x x^2 --center 1,2 -o q.svg\n"
    "  curvix-cli plot --palette --legend top-left \"sin(x)\" \"cos(x)\" x/2 -o r.png\n"
    "A video of a growing sine, 31 frames, with ffmpeg:\n"
    "  mkdir frames\n"
    "  curvix-cli plot \"a*sin(x)\" --frames a=0:3:0.1 -o frames/a.png\n"
    "  ffmpeg -framerate 25 -i frames/a-%04d.png a.mp4\n";

namespace {

// "#RRGGBB", red first as on the web, to the program's 0x00BBGGRR.
std::optional<int32_t> ParseWebColor(const std::string& text) {
  // The length is fixed at 7, so short forms such as "#F00" are refused, and six hex digits fill
  // 24 bits without reaching the sign bit.
  if (text.size() != 7 || text[0] != '#') return std::nullopt;
  int32_t rgb = 0;
  for (size_t i = 1; i < 7; ++i) {
    const char c = text[i];
    int digit = 0;
    if (c >= '0' && c <= '9') digit = c - '0';
    else if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    else return std::nullopt;
    rgb = rgb * 16 + digit;
  }
  // Swaps the outer bytes: "#FF8000" is read as 0xFF8000, splits into red 255, green 128 and blue
  // 0, and comes back as 0x0080FF.
  const int32_t red = (rgb >> 16) & 0xFF, green = (rgb >> 8) & 0xFF, blue = rgb & 0xFF;
  return red | (green << 8) | (blue << 16);
}

// One whole number from low to high, written as plain digits.
std::optional<int32_t> ParseSmallNumber(const std::string& text, int32_t low, int32_t high) {
  // Two digits at most keep the value at 99 or below, so the sum cannot overflow. A sign or a
  // blank is refused by the digit test, while a leading zero passes: "06" is 6.
  if (text.empty() || text.size() > 2) return std::nullopt;
  int32_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  if (value < low || value > high) return std::nullopt;
  return value;
}

// A style's position in names is its stored value, so the order of the names must not change:
// "dot" and "2" both give 2. Text that is no name falls through to the number form.
std::optional<int32_t> ParseLineStyle(const std::string& text) {
  const char* const names[] = {"solid", "dash", "dot", "dash-dot"};
  for (int32_t i = 0; i < 4; ++i) {
    if (text == names[i]) return i;
  }
  return ParseSmallNumber(text, 0, 3);
}

// Reads the appearance options into values; false (with the reason on err)
// when one is not acceptable.
bool ParseAppearance(const ParsedArgs& parsed, DocumentAppearance& values, std::ostream& err) {
  // Pairs an option name with the field it sets, through a pointer to member, so one loop serves
  // all four colours and a new one needs only a table row.
  struct ColorOption {
    const char* name;
    int32_t DocumentAppearance::*field;
  };
  const ColorOption colors[] = {{"background", &DocumentAppearance::BackgroundColor},
                                {"axes-color", &DocumentAppearance::AxesColor},
                                {"grid-color", &DocumentAppearance::GridColor},
                                {"values-color", &DocumentAppearance::ValuesColor}};
  for (const ColorOption& option : colors) {
    auto [begin, end] = parsed.Values.equal_range(option.name);
    // Goes through the repeats in the order given, so each one is checked and the last one stands.
    for (auto it = begin; it != end; ++it) {
      const auto color = ParseWebColor(it->second);
      if (!color) {
        err << "curvix-cli: --" << option.name << " takes a colour #RRGGBB (such as #FF0000 for red), not "
            << it->second << "\n";
        return false;
      }
      // Written straight into the caller's values: when a later option is refused, earlier ones
      // have already been stored, so after false the caller must not use them.
      values.*option.field = *color;
    }
  }
  {
    auto [begin, end] = parsed.Values.equal_range("grid-style");
    for (auto it = begin; it != end; ++it) {
      const auto style = ParseLineStyle(it->second);
      if (!style) {
        err << "curvix-cli: --grid-style takes solid, dash, dot, dash-dot or 0 to 3, not " << it->second
            << "\n";
        return false;
      }
      values.GridStyle = *style;
    }
  }
  struct WidthOption {
    const char* name;
    int32_t DocumentAppearance::*field;
  };
  const WidthOption widths[] = {{"axes-width", &DocumentAppearance::AxesWidth},
                                {"grid-width", &DocumentAppearance::GridWidth}};
  for (const WidthOption& option : widths) {
    auto [begin, end] = parsed.Values.equal_range(option.name);
    for (auto it = begin; it != end; ++it) {
      // The range is tested here and not when drawing: "0" and "7" are both refused, as is "1.5"
      // because of its point.
      const auto width = ParseSmallNumber(it->second, 1, 6);
      if (!width) {
        err << "curvix-cli: --" << option.name << " takes a pen width from 1 to 6 pixels, not " << it->second
            << "\n";
        return false;
      }
      values.*option.field = *width;
    }
  }
  // These flags only switch parts off; without them the visibility that came in with values stays.
  if (parsed.Flags.count("no-axes") != 0) values.AxesVisible = false;
  if (parsed.Flags.count("no-grid") != 0) values.GridVisible = false;
  if (parsed.Flags.count("no-values") != 0) values.ValuesVisible = false;
  return true;
}

// --min, --max and --step, the same for every graph: each a number, then
// together the Graph Properties dialog's checks, with its messages. Returns
// ExitOk, or the exit status after printing why.
int ReadGraphRange(const ParsedArgs& parsed, GraphProperties& graph, std::ostream& err) {
  // The function is one the dialog has accepted already: only the numbers are
  // checked here, and the max gap is the new graph's.
  GraphPropertiesTexts texts{"x", FormatFixed(graph.Min), FormatFixed(graph.Max),
                             FormatFixed(graph.Precision), FormatLong(graph.MaxGap), ""};
  // The dialog check takes texts, so an option replaces the text of a field, not its number.
  // Fields without an option keep the formatted default and are still checked together with the
  // given ones.
  struct NumberOption {
    const char* name;
    std::string GraphPropertiesTexts::*text;
    const char* range;
  };
  const NumberOption options[] = {{"min", &GraphPropertiesTexts::Min, "from -10000 to 10000"},
                                  {"max", &GraphPropertiesTexts::Max, "from -10000 to 10000"},
                                  {"step", &GraphPropertiesTexts::Precision, "more than 0 and at most 1"}};
  for (const NumberOption& option : options) {
    const auto [begin, end] = parsed.Values.equal_range(option.name);
    if (begin == end) continue;
    // Earlier repeats are not looked at, not even for being malformed, unlike the repeats of the
    // appearance options. Stepping back from end is valid because the empty range was skipped
    // above.
    const std::string& text = std::prev(end)->second;  // the last one counts
    FixedDecimal value;
    // Only tests that the text is a number, to give a message naming the option and the status
    // ExitBadValue. A number that reads well but is refused by the dialog's check, for instance
    // because of its range, ends with ExitRejected below.
    if (TryParseFixed(text, value) != ParseStatus::Ok) {
      err << "curvix-cli: --" << option.name << " takes a number " << option.range
          << " (\".\" for decimals, no exponent), not " << text << "\n";
      return ExitBadValue;
    }
    texts.*option.text = text;
  }
  const clsVariablesCollection noVariables;
  GraphProperties checked;
  // All three texts are checked in one call, because a limit can be right alone and wrong beside
  // the other: --min 20 with the default maximum of 10 leaves no range.
  const GraphPropertiesCheck check = CheckGraphProperties(texts, texts.Function, noVariables, nullptr, checked);
  if (check.Error) {
    err << check.Error->Text << "\n";
    return ExitRejected;
  }
  // Copies just the three numbers; the rest of checked comes from the placeholder function "x" and
  // must not reach the graph.
  graph.Min = checked.Min;
  graph.Max = checked.Max;
  graph.Precision = checked.Precision;
  return ExitOk;
}

// The colours of --color, in the order given; false after printing why.
bool ReadGraphColors(const ParsedArgs& parsed, std::vector<int32_t>& colors, std::ostream& err) {
  const auto [begin, end] = parsed.Values.equal_range("color");
  for (auto it = begin; it != end; ++it) {
    const auto color = ParseWebColor(it->second);
    if (!color) {
      err << "curvix-cli: --color takes a colour #RRGGBB (such as #FF0000 for red), not " << it->second
          << "\n";
      return false;
    }
    colors.push_back(*color);
  }
  // Too many colours are refused, too few are not: three for two functions is an error, while with
  // one for two the second graph gets its colour elsewhere. A function with a colour of its own
  // still counts here.
  if (colors.size() > parsed.Positional.size()) {
    err << "curvix-cli: " << colors.size() << " colours given with --color for " << parsed.Positional.size()
        << (parsed.Positional.size() == 1 ? " function" : " functions")
        << ": each --color is the colour of one function, in order\n";
    return false;
  }
  return true;
}

// FUNCTION@#RRGGBB: the function before the last "@#" and its own colour.
// Neither "@" nor "#" belongs to any function, so an argument holding "@#"
// without a colour after it is refused; false after printing why.
bool SplitOwnColor(const std::string& argument, std::string& function, std::optional<int32_t>& color,
                   std::ostream& err) {
  // Searches from the end, so only the last "@#" can start the colour and any earlier one stays in
  // the function text.
  const size_t at = argument.rfind("@#");
  if (at == std::string::npos) {
    function = argument;
    color.reset();
    return true;
  }
  // Starts one past the "@" so that the "#" stays with the colour. In "sin(x)@#008000" the mark is
  // at 6, the colour is "#008000" from 7 on, and the function is the first 6 characters, "sin(x)".
  color = ParseWebColor(argument.substr(at + 1));
  if (!color) {
    err << "curvix-cli: a function's own colour is @#RRGGBB at its end, six hexadecimal digits (such as"
           " sin(x)@#FF0000 for red), not "
        << argument.substr(at) << " in " << argument << "\n";
    return false;
  }
  function = argument.substr(0, at);
  return true;
}

}  // namespace

// Outside the unnamed namespace because render reads its --size through it too. On failure size
// keeps the value it had.
bool ParseSize(const std::string& text, QSize& size, std::ostream& err) {
  int w = 0, h = 0;
  char x = 0, rest = 0;
  // Exactly three conversions are wanted, and the fourth exists to catch trailing text: "640x480"
  // gives 3, "640x480px" gives 4 and "640x" gives 2. The separator may be x or X, and a blank
  // before it is refused because %c does not skip blanks.
  if (std::sscanf(text.c_str(), "%d%c%d%c", &w, &x, &h, &rest) != 3 || (x != 'x' && x != 'X') ||
      w < 1 || h < 1 || w > 16384 || h > 16384) {
    err << "curvix-cli: --size takes WxH in pixels (1 to 16384 each), not " << text << "\n";
    return false;
  }
  size = QSize(w, h);
  return true;
}

// Runs in two halves: option checks that touch no document, then building, sampling and drawing
// one. Keep new option checks in the first half, so that a mistyped option is told before any
// sampling is done.
int RunPlot(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  ParsedArgs parsed;
  // LegendOption is in both sets on purpose: ParseArgs files a bare --legend as a flag and takes a
  // corner only from the --legend=CORNER form. The arguments therefore go through JoinLegendCorner
  // first.
  if (!ParseArgs(JoinLegendCorner(args), 0,
                 {"var", "size", "output", "background", "axes-color", "grid-color", "values-color",
                  "grid-style", "axes-width", "grid-width", "min", "max", "step", "color", "center", "scale",
                  "frames", "derivative", LegendOption},
                 {"raw", "no-axes", "no-grid", "no-values", "fit", "palette", "smooth", "break-at-poles",
                  LegendOption},
                 parsed, err)) {
    return ExitUsage;
  }
  if (parsed.Help) {
    out << PlotUsage;
    return ExitOk;
  }
  auto output = parsed.Values.find("output");
  if (parsed.Positional.empty() || output == parsed.Values.end()) {
    err << PlotUsage;
    return ExitUsage;
  }
  QSize size(640, 480);
  if (auto s = parsed.Values.find("size"); s != parsed.Values.end() && !ParseSize(s->second, size, err)) {
    return ExitUsage;
  }
  DocumentAppearance appearance = DefaultDocumentAppearance();
  if (!ParseAppearance(parsed, appearance, err)) return ExitUsage;
  // The operands are the functions, one graph each, so the limit can be tested before any of them
  // is compiled.
  if (parsed.Positional.size() > static_cast<size_t>(DocumentModel::MaxGraphs)) {
    err << "curvix-cli: a document holds at most " << DocumentModel::MaxGraphs << " graphs\n";
    return ExitUsage;
  }
  PictureView view;
  if (const int refused = ReadPictureView(parsed, view, err); refused != ExitOk) return refused;
  PictureLook look;
  if (const int refused = ReadPictureLook(parsed, look, err); refused != ExitOk) return refused;
  std::optional<FrameSeries> frames;
  if (const int refused = ReadFrames(parsed, frames, err); refused != ExitOk) return refused;
  // The pattern for every graph: range, step and derivative are set on it once, and the loop below
  // copies it and fills in the function and colour.
  GraphProperties newGraph = DocumentModel::NewGraphProperties();
  if (const int refused = ReadGraphRange(parsed, newGraph, err); refused != ExitOk) return refused;
  if (auto d = parsed.Values.find("derivative"); d != parsed.Values.end()) {
    // Order 0 is outside the range, so drawing no derivative is asked for by leaving the option
    // out.
    const std::optional<int32_t> order = ParseSmallNumber(d->second, 1, HighestDerivative);
    if (!order) {
      err << "curvix-cli: --derivative takes 1 (the first derivative) or 2 (the second), not " << d->second << "\n";
      return ExitUsage;
    }
    newGraph.Derivative = *order;
  }
  std::vector<int32_t> colors;
  if (!ReadGraphColors(parsed, colors, err)) return ExitUsage;
  std::vector<std::string> functions;
  std::vector<std::optional<int32_t>> ownColors;
  for (const std::string& argument : parsed.Positional) {
    // Each emplace_back adds an empty element and passes it on to be filled, so functions and
    // ownColors stay the same length and index i means the same argument in both, as it does in
    // colors.
    if (!SplitOwnColor(argument, functions.emplace_back(), ownColors.emplace_back(), err)) return ExitUsage;
  }

  // Locals are destroyed in reverse order of declaration, so this has to stay above document.
  ViewOptions viewOptions;  // outlives the document, which reads it while drawing
  DocumentModel document;
  clsVariablesCollection variables;
  if (!DefineVariables(parsed, variables, err)) return ExitRejected;
  // The frames' folder is checked before anything is sampled.
  if (frames) {
    if (const int refused = CheckFrameOutput(output->second, *frames, err); refused != ExitOk) return refused;
  }
  // Variables are checked in a collection of their own and copied only once all of them are
  // accepted. Item counts from 1, unlike the vectors used below.
  for (int i = 1; i <= variables.Count(); ++i) {
    document.AppendVariable(variables.Item(i).Name.str(), variables.Item(i).Value);
  }
  // The functions may use the variable of the frames: it is there, at its
  // first value, before they compile.
  if (frames) document.AppendVariable(frames->Name, frames->From);
  const bool raw = parsed.Flags.count("raw") != 0;
  const bool palette = parsed.Flags.count("palette") != 0;
  for (size_t i = 0; i < functions.size(); ++i) {
    // A fresh expression for each function serves as a check and as the source of the text to
    // store; the graph gets that text, not the compiled form. It reads the document's own
    // variables, which include the one for the frames.
    clsExpression checked;
    checked.Variables = &document.Variables();
    if (!CompileFunction(functions[i], raw, checked, err)) return ExitRejected;
    // A copy, so that the function and colour set below do not carry over to the next graph.
    GraphProperties graph = newGraph;
    graph.Function = checked.Expression;
    // The function's own colour comes first, then --color by position, then the palette, else the
    // default. Positions are not closed up: with "x@#008000", "x^2" and a single --color, x is
    // green and x^2 does not get the --color, because that one belonged to x.
    if (ownColors[i]) {
      graph.Color = *ownColors[i];
    } else if (i < colors.size()) {
      graph.Color = colors[i];
    } else if (palette) {
      // As Tools > Options' distinct colours give them, graph by graph.
      graph.Color = DistinctGraphColor(document.Graphs());
    }
    // Asked before the graph is added, so a derivative that is refused ends the run with its
    // message and no picture is drawn.
    if (std::optional<UserError> refused = CheckDerivative(graph.Function, graph.Derivative, document.Variables())) {
      err << refused->Text << "\n";
      return ExitRejected;
    }
    // Has to happen inside the loop: DistinctGraphColor looks at the graphs already in the
    // document, so adding them all afterwards would give it nothing to avoid.
    document.AppendGraph(graph);
  }
  PictureApp app;
  // The size is passed in twips, 15 to a pixel: 640x480 becomes 9600 by 7200.
  document.SetDocumentDefaults(size.width() * 15.0, size.height() * 15.0);
  document.SetAppearance(appearance);
  ApplyPictureLook(document, look, viewOptions);
  // A store that cannot be had is told, not retried: nobody is there to wait.
  document.RetrySampling = [&err](const RuntimeFailure& failure) {
    // This is where the reason is printed, which is why the sampling loop below returns without a
    // message of its own. The callback must be set before that loop.
    err << FailureText(failure) << "\n";
    return false;
  };
  // Graph numbers start at 1 and run up to and including Count. One graph that cannot be sampled
  // ends the run, so no picture comes out with a graph missing.
  for (int32_t i = 1; i <= document.Graphs().Count(); ++i) {
    if (!document.GraphsEval(i)) return ExitRejected;
  }
  document.SetResizeEnabled(true);
  // Comes after sampling because --fit needs the y extent of the samples; before it there would be
  // nothing to measure.
  ApplyPictureView(document, view, err);

  // Frames take over the rest of the run, and their status becomes the exit status. The view set
  // above is the first frame's, since the variable still holds its From value here.
  if (frames) return WriteFrames(document, *frames, size, output->second, err);
  QString error;
  // The path and the error text are converted between the program's strings and Qt's on the way in
  // and out.
  if (!WriteDocumentPicture(document, size, FromFsPath(output->second), error)) {
    err << "curvix-cli: cannot write " << output->second << ": " << FsPath(error) << "\n";
    return ExitRejected;
  }
  return ExitOk;
}

}  // namespace curvix::cli
