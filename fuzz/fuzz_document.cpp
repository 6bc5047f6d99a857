// Arbitrary bytes as a document file: the tag scanner, the loader, the compile
// and (capped) sampling of every graph. Nothing may crash, hang or read out of
// bounds. A document that loads whole and can be written is read back whole,
// and from then on writing and reading change nothing. (The first writing may
// drop something: a Variable element left open at the end of a file keeps an
// empty name, which the written file then drops at its end tag.)
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "file/DocumentFile.h"
#include "view/DocumentModel.h"

using namespace curvix;

namespace {

// Graphs that would take more samples than this are compiled but not sampled.
constexpr int64_t SampleLimit = 100000;

bool Load(DocumentModel& document, const std::string& bytes) {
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
  if (!Load(first, bytes) || !Save(first, written)) return 0;

  DocumentModel second;
  std::string settled;
  if (!Load(second, written) || !Save(second, settled)) __builtin_trap();
  DocumentModel third;
  std::string again;
  if (!Load(third, settled) || !Save(third, again) || again != settled) __builtin_trap();
  return 0;
}
