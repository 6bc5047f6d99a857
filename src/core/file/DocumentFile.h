// The document file (".cvx"): FileSave writes a document as tagged text, one
// element per line, CR LF line ends, children indented by one TAB; FileOpen
// reads one through the tag scanner and the loader here, then compiles and
// samples every graph. Texts are Latin-1 bytes and go to and from the file
// unchanged. Number texts use "." whatever the locale.
//
// Units in the file: DocumentScaling is the scale (twips per unit) divided by
// 15; OriginX and OriginY are the origin in pixels of the writing screen.
//
// Never depends on a window system: what the window must do after reading
// (its caption, closing it, refreshing its lists, redrawing) comes back in
// FileOpenResult, its messages too (those met while graphs are sampled go to
// FileOpenOptions::Notice as they happen); a save goes
// through the SafeFileWriter the caller hands in.
//
// A file is outside input: nothing in it may cost without bound. A file over
// MaxDocumentFileBytes is refused before it is read, the scanner refuses a
// text longer than any value needs, and every number that a dialog keeps in a
// range is brought into that range when it is read.
#pragma once

#include <cstdint>
#include <functional>
#include <istream>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "file/TagScanner.h"
#include "number/FixedDecimal.h"
#include "platform/RuntimeFailure.h"
#include "platform/SafeFileWriter.h"

namespace curvix {

class DocumentModel;
class clsGraph;

// The screen's twips per pixel in each direction (15 at 96 DPI).
struct TwipsPerPixel {
  double X = 15.0;
  double Y = 15.0;
};

// "True" / "False".
std::string BoolToText(bool value);
// "#" and the colour word's hexadecimal digits in upper case, at least six.
std::string ColorToText(int32_t color);
// True only for a text that is "true" in any letter case, nothing around it.
bool ParseBool(std::string_view text);
// The last six characters (all of a shorter text) read as hexadecimal; what
// stands before them is not looked at. Type mismatch (13) otherwise.
int32_t ParseColor(std::string_view text);

// A text of the document that the file could not keep ("<" or ">" would be
// read as a tag): names the first one, in writing order. Empty when all can
// be written.
std::string UnwritableText(const DocumentModel& document);

// Writes the whole document, then marks it saved and unchanged. A text holding
// "<" or ">" is refused with a failure before anything is written; a stream
// that fails to take the text gives a "Device I/O error" failure (57). Either
// way FileSaved and FileChanged keep their values.
void FileSave(DocumentModel& document, std::ostream& out, TwipsPerPixel screen = {});

// Writes the whole document to path (file-system bytes) through the writer,
// which replaces the file all at once or not at all; only then is the
// document marked saved and unchanged. A text the file cannot keep is refused
// as by FileSave, before the writer is called; the writer's failures pass on.
void SaveDocumentFile(DocumentModel& document, const std::string& path, SafeFileWriter& writer,
                      TwipsPerPixel screen = {});

// A real document is a few kilobytes; a file larger than this is no document
// and is refused before it is read (a 6 GB file would not fit in memory).
inline constexpr uint64_t MaxDocumentFileBytes = uint64_t{16} << 20;

// The failure that refuses such a file.
RuntimeFailure DocumentTooLarge();
// Throws DocumentTooLarge when the file at path (file-system bytes) is larger
// than MaxDocumentFileBytes. A file that cannot be measured passes: opening
// it reports the problem.
void CheckDocumentFileSize(const std::string& path);

// The loader: applies the tags the scanner hands over to a document. Graph
// values go to the document's last graph, variable values to its last
// variable. Holds the reading state (the tag stack, whether the open Graph
// element is skipped at the 32-graph limit).
class DocumentLoader final : public TagLoader {
 public:
  DocumentLoader(DocumentModel& document, TwipsPerPixel screen = {})
      : document_(document), screen_(screen) {}

  void LoadTag(const std::string& name, const std::string& text, bool isStart) override;
  // Whether the tag stands where the loader takes it: level 0 at top level,
  // 1 as a child of parent (lower case; not looked at for level 0).
  bool IsTagInContext(int32_t level, std::string_view name, std::string_view parent,
                      bool isStart) const;

  TagState Tags;

 private:
  void LoadGraphValue(const std::string& name, const std::string& text);

  DocumentModel& document_;
  TwipsPerPixel screen_;
  bool graphSkipped_ = false;
  // A variable's <Slider> while it is read: each part once it is there.
  std::optional<FixedDecimal> sliderMin_, sliderMax_, sliderStep_;
};

// A graph that reading left unsampled because of FileOpenOptions::SampleLimit.
struct GraphOverSampleLimit {
  int32_t Index = 0;    // its position in the document, 1-based
  std::string Name;     // its DisplayName (Latin-1, as the document holds it)
  int64_t Samples = 0;  // the samples it would take
};

struct FileOpenResult {
  // The window caption: ShortCaption of the file title.
  std::string Caption;
  // False after a structural error (in StructureError): close the window.
  bool Read = false;
  std::optional<UserError> StructureError;
  // A malformed or overflowing value stopped the reading (nothing compiled);
  // the document keeps what was read before it. The window shows it.
  std::optional<RuntimeFailure> Failure;
  // Graphs removed because they did not compile: refresh the lists.
  int32_t GraphsRemoved = 0;
  // Graphs kept without samples because their sampling was cancelled or
  // refused for lack of memory (each named in a box).
  int32_t GraphsNotSampled = 0;
  // The file ended before its last tag closed: it was most likely cut short,
  // and its last value is lost. Everything read before the end is loaded (and
  // Loaded() may be true); the caller warns with TruncationWarning.
  bool Truncated = false;
  // The graphs left unsampled (compiled, ValuesCount 0) because their samples
  // would have taken the document past FileOpenOptions::SampleLimit, in order.
  std::vector<GraphOverSampleLimit> OverSampleLimit;
  // The samples all graphs that compiled would take together, sampled or not.
  int64_t SamplesWanted = 0;
  // The document is complete, compiled and sampled: redraw it (ResizeEnabled
  // has been set).
  bool Loaded() const { return Read && !Failure; }
};

struct FileOpenOptions {
  TwipsPerPixel Screen;
  // When above 0, the most samples the document's graphs may take together
  // (a cap for unattended reading of untrusted files). The graphs are sampled
  // in order; one whose samples would take the total past the limit is
  // compiled but left unsampled and listed in OverSampleLimit.
  int64_t SampleLimit = 0;
  // Runs once the tags are read, before any graph is compiled: a caller may
  // change the variables here (the command line's overrides).
  std::function<void(DocumentModel&)> BeforeCompile;
  // False for a reader that only writes the document back: every graph is
  // compiled (one that does not compile is removed, with Build's message) but
  // none is sampled.
  bool SampleGraphs = true;
  // Told, in the order they happen among the graphs' samplings (and so among
  // the document's "Out of memory" questions), of each graph removed because
  // it did not compile (Build's error) and each graph whose sampling was
  // cancelled (the "was not sampled" warning). Unset: nobody is told.
  std::function<void(const UserError&)> Notice;
};

// What follows the graph's name in the box about a graph whose sampling was
// cancelled while the document was read.
inline constexpr const char* NotSampledMessage =
    " was not sampled: it is kept in the document but not drawn. To sample it, press OK in "
    "its Properties.";

// Reads a document file into a new document whose defaults are set: names it
// (FileName, FileSaved), reads the tags, compiles every graph (removing those
// that do not compile, with Build's message to Notice) and samples the rest; a
// graph whose sampling is cancelled stays in the document without samples (see
// DocumentModel::GraphsSampled), with a notice naming it. An input
// over MaxDocumentFileBytes is refused with DocumentTooLarge before anything is
// read, and a lack of memory anywhere on the way is the failure "Out of
// memory" (7); both come back in Failure.
FileOpenResult FileOpen(DocumentModel& document, const std::string& path, std::istream& in,
                        const FileOpenOptions& options = {});

// The warning for a file that ended before its last tag closed; path as the
// file system spells it (shown as UTF-8).
std::string TruncationWarning(const std::string& path);

// The samples sampling the graph takes over its range at its step; 0 when
// its range or step allows none.
int64_t GraphSampleCount(const clsGraph& graph);

}  // namespace curvix
