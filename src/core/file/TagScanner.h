// The reader of a document file's tagged text. It walks the bytes one at a
// time, separates tag names from the text between tags, keeps the stack of
// open tags (at most three) and hands every start and end tag to a TagLoader.
// It is not an XML reader: no declarations, comments, attributes, entities or
// escapes. Bytes are Latin-1 characters, as the writer puts them.
//
// A structural error (an end tag that closes the wrong tag, a fourth open tag,
// two or more tags left open at the end, a tag name or a text longer than
// MaxTagText) stops the reading and comes back as its error, shown in an
// error box titled "Curvix". A failure thrown by the loader (a
// malformed value) ends reading at once and travels on to the caller.
//
// An input that ends with one element still open, or inside a tag, is read
// (as far as it goes) without an error, but TagState::EndedInsideTag tells the
// caller: such a file was most likely cut short, and its last value is lost.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <istream>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/UserError.h"

namespace curvix {

// The longest tag name and the longest text between two tags the scanner
// takes (a value is the text between its start and end tag: what follows the
// end tag, such as the line break, does not count toward it).
// The longest value a dialog lets one type is 255 characters; a function text
// has no box limit, and 64 KiB is far beyond any a person writes. Without a
// bound a file of one unclosed value would grow the buffer to its whole size.
inline constexpr size_t MaxTagText = size_t{64} << 10;

// The open tags of one reading, outermost first. Belongs to the reader's
// owner (the document being read), which the loader consults too.
struct TagState {
  static constexpr int32_t MaxDepth = 3;
  std::array<std::string, MaxDepth> TagStack;
  int32_t TagDepth = 0;  // 0..3
  // Set at the end of the input when it ended before its last tag closed: one
  // element still open, or a "<" without its ">". What was read before that
  // point has been handed to the loader; the rest of the file is missing.
  bool EndedInsideTag = false;
};

class TagLoader {
 public:
  virtual ~TagLoader() = default;
  // name: lower case; text: empty for a start tag, the characters read since
  // the innermost start tag for an end tag. Called before the start tag is
  // pushed and before the end tag is popped. May throw.
  virtual void LoadTag(const std::string& name, const std::string& text, bool isStart) = 0;
};

// Reads to the end of the input. Nothing when the end came without a
// structural error; else that error, where the reading stopped.
std::optional<UserError> ReadTags(std::istream& in, TagState& state, TagLoader& loader);
std::optional<UserError> ReadTags(std::span<const unsigned char> bytes, TagState& state,
                                  TagLoader& loader);

// 1-based position of the first blank, TAB, CR or LF at or after start (1-based);
// 0 when there is none.
int32_t FindWhitespace(std::string_view text, int32_t start);

}  // namespace curvix
