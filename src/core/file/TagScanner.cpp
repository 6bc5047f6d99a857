#include "file/TagScanner.h"

#include <iterator>

#include "platform/TextCodec.h"

namespace curvix {
namespace {

// Lower case of a Latin-1 character: A-Z and the accented capitals (not the
// multiplication sign).
char LowerLatin1(char c) {
  const auto u = static_cast<unsigned char>(c);
  if ((u >= 'A' && u <= 'Z') || (u >= 0xC0 && u <= 0xDE && u != 0xD7)) {
    return static_cast<char>(u + 0x20);
  }
  return c;
}

// A tag name as a message shows it: the file's Latin-1 as the box's UTF-8.
std::string Shown(const std::string& name) { return Latin1ToUtf8(name); }

// The state of one reading; fed one byte at a time.
class Scanner {
 public:
  Scanner(TagState& state, TagLoader& loader) : state_(state), loader_(loader) {}

  // False after a structural error (its message in Error()).
  bool Feed(char c) {
    if (c == '<') {
      if (!inTag_) {
        inTag_ = true;
      } else {
        nested_ = true;
      }
      return true;
    }
    if (c == '>') {
      if (inTag_) {
        inTag_ = false;
      } else {
        nested_ = false;
      }
      std::string name;
      name.swap(name_);
      textRun_ = 0;
      return ProcessTag(name);
    }
    if (inTag_ || nested_) {
      if (name_.size() >= MaxTagText) {
        return StructureError("A tag name in the file is longer than " +
                              std::to_string(MaxTagText) + " characters.");
      }
      name_ += LowerLatin1(c);
    } else {
      // Only the run since the last tag counts: a value of MaxTagText
      // characters followed by its end tag, a line break and a TAB is whole.
      // text_ itself stays bounded, since at most three end tags follow one
      // another without a start tag emptying it.
      if (textRun_ >= MaxTagText) {
        return StructureError("A text in the file is longer than " + std::to_string(MaxTagText) +
                              " characters.");
      }
      ++textRun_;
      text_ += c;
    }
    return true;
  }

  bool Finish() {
    if (state_.TagDepth >= 2) {
      return StructureError("The '" + Shown(Top()) + "' tag was not closed.");
    }
    // One open element, or a tag begun and not ended, is no structural error,
    // but a file written whole never ends so.
    state_.EndedInsideTag = state_.TagDepth == 1 || inTag_ || nested_;
    return true;
  }

  std::optional<UserError> Error() const { return error_; }

 private:
  // The innermost open tag; empty when none is open.
  const std::string& Top() const {
    static const std::string none;
    const int32_t d = state_.TagDepth;
    return d >= 1 && d <= TagState::MaxDepth ? state_.TagStack[static_cast<size_t>(d - 1)] : none;
  }

  bool ProcessTag(std::string n) {
    if (!n.empty() && n.front() == '/') {
      const std::string name = n.substr(1);
      // With nothing open there is nothing to close: compared with an empty name.
      if (state_.TagDepth < 1 || name != Top()) {
        return StructureError("End tag '" + Shown(name) + "' does not match the start tag '" +
                              Shown(Top()) + "'.");
      }
      loader_.LoadTag(name, text_, false);
      --state_.TagDepth;
      return true;
    }
    text_.clear();
    if (!n.empty() && n.back() == '/') return true;  // empty-element tag, as <Description />
    if (state_.TagDepth >= TagState::MaxDepth) {
      return StructureError("Internal error: Max tag stack depth");
    }
    if (const int32_t p = FindWhitespace(n, 1); p > 0) n.resize(static_cast<size_t>(p - 1));
    loader_.LoadTag(n, std::string(), true);
    state_.TagStack[static_cast<size_t>(state_.TagDepth)] = std::move(n);
    ++state_.TagDepth;
    return true;
  }

  // Stops the reading: the message shown in an error box.
  bool StructureError(std::string text) {
    error_ = UserError{std::move(text), MsgIcon::Critical, AppTitle, std::nullopt};
    return false;
  }

  TagState& state_;
  TagLoader& loader_;
  std::optional<UserError> error_;
  bool inTag_ = false;
  bool nested_ = false;
  std::string name_;
  std::string text_;
  size_t textRun_ = 0;  // text characters since the last tag
};

}  // namespace

std::optional<UserError> ReadTags(std::istream& in, TagState& state, TagLoader& loader) {
  Scanner scanner(state, loader);
  std::istreambuf_iterator<char> it(in), end;
  for (; it != end; ++it) {
    if (!scanner.Feed(*it)) return scanner.Error();
  }
  scanner.Finish();
  return scanner.Error();
}

std::optional<UserError> ReadTags(std::span<const unsigned char> bytes, TagState& state,
                                  TagLoader& loader) {
  Scanner scanner(state, loader);
  for (unsigned char b : bytes) {
    if (!scanner.Feed(static_cast<char>(b))) return scanner.Error();
  }
  scanner.Finish();
  return scanner.Error();
}

int32_t FindWhitespace(std::string_view text, int32_t start) {
  if (start < 1) start = 1;
  for (size_t i = static_cast<size_t>(start - 1); i < text.size(); ++i) {
    const char c = text[i];
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') return static_cast<int32_t>(i + 1);
  }
  return 0;
}

}  // namespace curvix
