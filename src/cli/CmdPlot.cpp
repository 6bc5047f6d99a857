#include <QGuiApplication>
#include <QString>
#include <memory>

#include "CliArgs.h"
#include "Cli.h"
#include "Commands.h"
#include "ImageOutput.h"
#include "PictureApp.h"
#include "view/DocumentModel.h"

namespace curvix::cli {

const char* const PlotUsage =
    "Usage: curvix-cli plot [--var NAME=VALUE]... [--raw] [--size WxH] -o OUT.png|OUT.svg\n"
    "                       FUNCTION...\n"
    "\n"
    "Draws a new document with one graph per FUNCTION (default range -10 to 10,\n"
    "step 0.05, default view and appearance, origin at the centre) exactly as its\n"
    "window shows it at 96 DPI, into a PNG or an SVG of WxH pixels (default\n"
    "640x480).\n"
    "\n"
    "  --var NAME=VALUE  define a variable the functions may use (repeatable)\n"
    "  --raw             compile each FUNCTION exactly as given (see eval --help)\n"
    "  --size WxH        picture size in pixels\n"
    "  -o, --output OUT  the picture file; .png or .svg\n";

bool ParseSize(const std::string& text, QSize& size, std::ostream& err) {
  int w = 0, h = 0;
  char x = 0, rest = 0;
  if (std::sscanf(text.c_str(), "%d%c%d%c", &w, &x, &h, &rest) != 3 || (x != 'x' && x != 'X') ||
      w < 1 || h < 1 || w > 16384 || h > 16384) {
    err << "curvix-cli: --size takes WxH in pixels (1 to 16384 each), not " << text << "\n";
    return false;
  }
  size = QSize(w, h);
  return true;
}

int RunPlot(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  ParsedArgs parsed;
  if (!ParseArgs(args, 0, {"var", "size", "output"}, {"raw"}, parsed, err)) return ExitUsage;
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
  if (parsed.Positional.size() > static_cast<size_t>(DocumentModel::MaxGraphs)) {
    err << "curvix-cli: a document holds at most " << DocumentModel::MaxGraphs << " graphs\n";
    return ExitUsage;
  }

  DocumentModel document;
  if (!DefineVariables(parsed, document.Variables, err)) return ExitRejected;
  const bool raw = parsed.Flags.count("raw") != 0;
  for (const std::string& function : parsed.Positional) {
    clsGraph& graph = document.GraphsAdd();
    if (!CompileFunction(function, raw, graph.Expression)) return ExitRejected;
  }
  PictureApp app;
  document.SetDocumentDefaults(size.width() * 15.0, size.height() * 15.0);
  for (int32_t i = 1; i <= document.Graphs.Count(); ++i) {
    if (!document.GraphsEval(i)) return ExitRejected;
  }
  document.ResizeEnabled = true;

  QString error;
  if (!WriteDocumentPicture(document, size, QString::fromLocal8Bit(output->second.c_str()), error)) {
    err << "curvix-cli: cannot write " << output->second << ": " << error.toStdString() << "\n";
    return ExitRejected;
  }
  return ExitOk;
}

}  // namespace curvix::cli
