/*
 * Turns a --frames option into a checked series of values and draws one picture file for each.
 * ReadFrames parses and bounds the series, CheckFrameOutput tests the output name and its folder,
 * and WriteFrames steps the variable through the values and writes the files. Both of the latter
 * take their file names from FrameFileName. WriteFrames expects a document already sampled at the
 * first value, so it draws that frame without assigning anything.
 */
#include "FrameSeries.h"

#include <unistd.h>

#include <QString>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iterator>
#include <string_view>
#include <system_error>
#include <vector>

#include "Cli.h"
#include "ImageOutput.h"
#include "PathText.h"
#include "expr/modEval.h"
#include "number/NumberText.h"
#include "platform/RuntimeFailure.h"
#include "view/DocumentModel.h"

namespace curvix::cli {
namespace {

// A count that may pass 64 bits (from the lowest value to the highest in steps
// of 0.0001), in decimal.
std::string CountText(UInt128 n) {
  // Digits come out lowest first and each goes in front: 120 builds "0", "20", "120". The body
  // runs once even for 0, which gives "0".
  std::string digits;
  do {
    digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(n % 10)));
    n /= 10;
  } while (n != 0);
  return digits;
}

// The parts between the colons.
std::vector<std::string_view> SplitColons(std::string_view text) {
  std::vector<std::string_view> parts;
  for (;;) {
    const size_t colon = text.find(':');
    // Without a further colon this takes the whole rest. Empty parts are kept, so "0::1" gives
    // "0", "" and "1", and the caller can name the one that is missing.
    parts.push_back(text.substr(0, colon));
    if (colon == std::string_view::npos) return parts;
    text.remove_prefix(colon + 1);
  }
}

}  // namespace

int ReadFrames(const ParsedArgs& parsed, std::optional<FrameSeries>& series, std::ostream& err) {
  series.reset();
  const auto [begin, end] = parsed.Values.equal_range("frames");
  if (begin == end) return ExitOk;
  if (std::next(begin) != end) {
    err << "curvix-cli: --frames is given once: one variable runs through its values\n";
    return ExitUsage;
  }
  const std::string& text = begin->second;
  const size_t eq = text.find('=');
  // The parts are views into text, which parsed owns. Without a "=" the split gets an empty view,
  // and the test below refuses the option.
  const std::vector<std::string_view> parts =
      SplitColons(eq == std::string::npos ? std::string_view() : std::string_view(text).substr(eq + 1));
  if (eq == std::string::npos || parts.size() != 3) {
    err << "curvix-cli: --frames takes VAR=FROM:TO:STEP (such as a=0:3:0.1), not " << text << "\n";
    return ExitBadValue;
  }
  FixedDecimal from, to, step;
  FixedDecimal* const values[] = {&from, &to, &step};
  for (size_t i = 0; i < 3; ++i) {
    if (TryParseFixed(parts[i], *values[i]) != ParseStatus::Ok) {
      err << "curvix-cli: --frames takes VAR=FROM:TO:STEP with numbers, \".\" for decimals and no exponent,"
             " not "
          << (parts[i].empty() ? "an empty " + std::string(i == 0 ? "FROM" : i == 1 ? "TO" : "STEP")
                               : std::string(parts[i]))
          << " in " << text << "\n";
      return ExitBadValue;
    }
  }
  // The name takes the same normalisation as the --var names compared with it further down.
  const std::string name = NormalizeExpression(std::string_view(text).substr(0, eq));
  if (const std::optional<UserError> refused = ValidateName(name)) {
    err << refused->Text << "\n";  // as --var tells it
    return ExitRejected;
  }
  // A --var of the same variable would be overwritten at once.
  const auto [varBegin, varEnd] = parsed.Values.equal_range("var");
  for (auto it = varBegin; it != varEnd; ++it) {
    const size_t varEq = it->second.find('=');
    if (varEq != std::string::npos && NormalizeExpression(std::string_view(it->second).substr(0, varEq)) == name) {
      err << "curvix-cli: --var " << it->second << " and --frames " << text << " both give " << name
          << " its value: give it one of them\n";
      return ExitUsage;
    }
  }
  // This has to be settled before the division by step.Raw() below.
  if (step.Raw() == 0) {
    err << "curvix-cli: --frames " << text
        << ": STEP must not be 0 (the values are exact to four decimals, 0.0001 is the smallest step)\n";
    return ExitBadValue;
  }
  // In 128 bits: TO - FROM may pass 64.
  const Int128 span = static_cast<Int128>(to.Raw()) - from.Raw();
  // When FROM equals TO the span is 0 and either sign of STEP passes, which makes a single frame.
  if ((span > 0 && step.Raw() < 0) || (span < 0 && step.Raw() > 0)) {
    err << "curvix-cli: --frames " << text
        << ": STEP must lead from FROM to TO: more than 0 when TO is greater than FROM, less than 0 when it"
           " is smaller\n";
    return ExitBadValue;
  }
  // The division drops the remainder, so TO is a frame only if whole steps reach it. For 0:1:0.3
  // the raw span is 10000 and the raw step 3000: 10000 / 3000 = 3, plus 1 for FROM, makes 4
  // frames, the last at 0.9.
  const Int128 count = span / step.Raw() + 1;
  if (count > MaxFrames) {
    err << "curvix-cli: --frames " << text << " makes " << CountText(static_cast<UInt128>(count))
        << " frames; at most " << MaxFrames << " are drawn: take a larger STEP or a shorter range\n";
    return ExitBadValue;
  }
  // Stored only after every test has passed. The limit on count makes the cast fit, and after a
  // refusal series stays empty.
  series = FrameSeries{name, from, step, static_cast<int64_t>(count)};
  return ExitOk;
}

std::string FrameFileName(const std::string& output, int64_t frame, int64_t count) {
  size_t width = 4;
  // The width follows count, not frame, so the names of one series are equally long and sort in
  // frame order. A count of 9999 keeps 4 digits, 12000 gives 5 and 100000 gives 6.
  for (int64_t n = count; n >= 10000; n /= 10) ++width;
  std::string number = std::to_string(frame);
  if (number.size() < width) number.insert(0, width - number.size(), '0');
  // Before the last "." of the file's own name; a name without one (no
  // picture file's) takes the number at its end.
  const size_t slash = output.rfind('/');
  const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  size_t dot = output.rfind('.');
  // A dot in a folder's name does not count: in "a.b/out" the dot is at 1 and the name starts at
  // 4, so the result is "a.b/out-0001".
  if (dot == std::string::npos || dot < nameStart) dot = output.size();
  return output.substr(0, dot) + "-" + number + output.substr(dot);
}

int CheckFrameOutput(const std::string& output, const FrameSeries& series, std::ostream& err) {
  if (!PictureFormatOf(FromFsPath(output))) {
    err << "curvix-cli: cannot write " << output << ": the picture must be a .png, an .svg or a .pdf file\n";
    return ExitRejected;
  }
  // Every frame goes into the folder of the first: a folder that is not there
  // is told before the first frame is sampled, not after.
  const std::string first = FrameFileName(output, 1, series.Count);
  std::filesystem::path folder = std::filesystem::path(output).parent_path();
  if (folder.empty()) folder = ".";
  std::error_code failure;
  const std::filesystem::file_status status = std::filesystem::status(folder, failure);
  std::string problem;
  // A missing folder may set failure as well, so it is tested first to get its own wording.
  if (status.type() == std::filesystem::file_type::not_found) {
    problem = "there is no folder " + folder.string();
  } else if (failure) {
    problem = folder.string() + ": " + failure.message();
  } else if (!std::filesystem::is_directory(status)) {
    problem = folder.string() + " is not a folder";
  } else if (::access(folder.c_str(), W_OK | X_OK) != 0) {
    problem = "the folder " + folder.string() + " cannot be written to: " + std::strerror(errno);
  }
  if (!problem.empty()) {
    err << "curvix-cli: cannot write " << first << ": " << problem << "\n";
    return ExitRejected;
  }
  return ExitOk;
}

int WriteFrames(DocumentModel& document, const FrameSeries& series, QSize size, const std::string& output,
                std::ostream& err) {
  // The caller gave the variable its first value, so it is there; its place
  // is found once.
  const clsVariable* const variable = document.Variables().Find(series.Name);
  // VariableChanged is given the variable's place, counted from 1, so the place is found by
  // comparing addresses with what Find returned.
  int32_t index = 0;
  for (int32_t i = 1; i <= document.Variables().Count(); ++i) {
    if (&document.Variables().Item(i) == variable) {
      index = i;
      break;
    }
  }
  // A graph the first frame shows must be in every frame: one whose new
  // samples cannot be had stops the series rather than go missing from it.
  std::vector<bool> shown(static_cast<size_t>(document.Graphs().Count()) + 1, false);
  // Graphs count from 1, so entry 0 goes unused.
  for (int32_t i = 1; i <= document.Graphs().Count(); ++i) shown[static_cast<size_t>(i)] = document.GraphsSampled(i);
  // A handler that is already set stays; otherwise the failure is printed and the answer is not to
  // try again.
  if (!document.RetrySampling) {
    document.RetrySampling = [&err](const RuntimeFailure& failure) {
      err << FailureText(failure) << "\n";
      return false;
    };
  }
  // k is the number of frames already written, because the frame being worked on is k + 1. With k
  // = 0 nothing is added, 1 names one file, and 3 names the first and the third.
  const auto stopped = [&](int64_t k) {
    if (k == 0) return;
    err << "curvix-cli: the frames stop there; " << FrameFileName(output, 1, series.Count);
    if (k > 1) err << " to " << FrameFileName(output, k, series.Count);
    err << (k > 1 ? " were" : " was") << " written\n";
  };

  for (int64_t k = 0; k < series.Count; ++k) {
    const std::string file = FrameFileName(output, k + 1, series.Count);
    if (k > 0) {
      // The new value must be in place before VariableChanged, so that the graphs are sampled
      // again with it.
      document.AssignVariable(series.Name, series.Value(k));
      document.VariableChanged(index);
      for (int32_t i = 1; i <= document.Graphs().Count(); ++i) {
        if (shown[static_cast<size_t>(i)] && !document.GraphsSampled(i)) {
          err << "curvix-cli: cannot draw " << file << ": graph " << i << " could not be sampled with "
              << series.Name << " = " << FormatFixed(series.Value(k)) << "\n";
          stopped(k);
          return ExitRejected;
        }
      }
    }
    QString error;
    if (!WriteDocumentPicture(document, size, FromFsPath(file), error)) {
      err << "curvix-cli: cannot write " << file << ": " << FsPath(error) << "\n";
      stopped(k);
      return ExitRejected;
    }
  }
  return ExitOk;
}

}  // namespace curvix::cli
