// The documents named on the command line. The program takes its command line
// as one document path, possibly holding blanks (`curvix My Graph.cvx`). A
// file manager starting it through the desktop entry (Exec=curvix %F) passes
// each selected file as a word of its own: when the words together name no
// file but each word does, each is a document.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace curvix {

// The paths to open in order, the first at start-up; never empty (one "" for
// no words). isFile tells whether a path names an existing file.
std::vector<std::string> DocumentsToOpen(const std::vector<std::string>& words,
                                         const std::function<bool(const std::string&)>& isFile);

}  // namespace curvix
