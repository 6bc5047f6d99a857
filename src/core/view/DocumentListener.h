// What a document tells the windows that show it. Each call comes after the
// change, on the thread that made it, once per user operation: a variable
// change that resamples ten graphs is one VariableChanged. The defaults do
// nothing, so a listener overrides only what it shows.
#pragma once

#include <cstdint>

namespace curvix {

class DocumentListener {
 public:
  virtual ~DocumentListener() = default;

  // Graph positions and variable positions are 1-based, as in the document.
  virtual void GraphAdded(int32_t /*index*/) {}
  // picture: the change shows in the picture (not only a description).
  virtual void GraphChanged(int32_t /*index*/, bool /*picture*/) {}
  virtual void GraphDeleted(int32_t /*index*/) {}
  // Graphs gained or lost samples without a change of their properties (those
  // left without samples for want of memory were sampled again).
  virtual void SamplesChanged() {}
  // resampled: graphs that use the variable were sampled again.
  virtual void VariableAdded(int32_t /*index*/, bool /*resampled*/) {}
  virtual void VariableChanged(int32_t /*index*/, bool /*resampled*/) {}
  virtual void VariableDeleted(int32_t /*index*/) {}
  virtual void AppearanceChanged() {}
  // Scale or origin: the window that moved the view redraws it.
  virtual void ViewChanged() {}
  // The file name, or whether the document has unsaved changes.
  virtual void FileStateChanged() {}
  // The whole content was put in anew (a file was read into the document).
  virtual void ContentReplaced() {}
  // A step was added, undone or redone: the Undo and Redo commands follow.
  virtual void HistoryChanged() {}
};

}  // namespace curvix
