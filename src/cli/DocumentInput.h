// Reading a document file for the document commands (render, check, convert)
// as File > Open does: the existence and kind checks, then FileOpen on a new
// document of the given client size. Messages go through the installed
// message service; a value that stopped the reading is shown as the Open
// flow's error box would show it.
#pragma once

#include <functional>
#include <string>

#include "view/DocumentModel.h"

namespace curvix::cli {

struct DocumentInput {
  bool Opened = false;  // the file was found, of the right kind, and read as far as it goes
  bool Whole = false;   // read, compiled and sampled without any message
};

// clientWidth and clientHeight in pixels (15 twips each). beforeCompile, when
// set, runs after the tags are read and before any graph is compiled.
DocumentInput ReadDocumentFile(const std::string& path, DocumentModel& document, int clientWidth,
                               int clientHeight,
                               const std::function<void(DocumentModel&)>& beforeCompile = {});

}  // namespace curvix::cli
