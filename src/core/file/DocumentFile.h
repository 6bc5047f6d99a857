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
// FileOpenResult. Messages go through the message service.
#pragma once

#include <cstdint>
#include <filesystem>
#include <istream>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "file/TagScanner.h"
#include "platform/RuntimeFailure.h"

namespace curvix {

class DocumentModel;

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

// Writes the document to path through a temporary file in the same folder,
// renamed over the target only once completely written; on any failure the
// old file stays as it was and the temporary one is removed. Failures as
// FileSave, and "Path/File access error" (75) for the file system's.
void SaveDocumentFile(DocumentModel& document, const std::filesystem::path& path,
                      TwipsPerPixel screen = {});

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
};

struct FileOpenResult {
  // The window caption: ShortCaption of the file title.
  std::string Caption;
  // False after a structural error (its message was shown): close the window.
  bool Read = false;
  // A malformed or overflowing value stopped the reading (nothing compiled);
  // the document keeps what was read before it. The window shows it.
  std::optional<RuntimeFailure> Failure;
  // Graphs removed because they did not compile: refresh the lists.
  int32_t GraphsRemoved = 0;
  // The document is complete, compiled and sampled: redraw it (ResizeEnabled
  // has been set).
  bool Loaded() const { return Read && !Failure; }
};

struct FileOpenOptions {
  TwipsPerPixel Screen;
  // When above 0, graphs that would take more samples than this are compiled
  // but left unsampled (a cap for unattended reading of untrusted files).
  int64_t SampleLimit = 0;
};

// Reads a document file into a new document whose defaults are set: names it
// (FileName, FileSaved), reads the tags, compiles every graph (removing those
// that do not compile, with Build's message) and samples the rest.
FileOpenResult FileOpen(DocumentModel& document, const std::string& path, std::istream& in,
                        const FileOpenOptions& options = {});

}  // namespace curvix
