// Analyze's notes (the option "Note poles, jumps and touching roots"): what
// the zero search passed over, told beside the zeroes it lists.
// - "pole near x = ..." and "jump near x = ...": a change of sign between
//   neighbouring scan points (or across scan points that fail) that gave no
//   zero, because the values jump by gap or more there, the bisection's last
//   midpoint failed, or points in between fail. It is a pole where the values
//   grow in size towards it from both sides (on each side the grid point next
//   to it is at least 1.25 times the size of the one beyond), a jump otherwise.
//   Its x is where the change of sign lies, to 0.0001.
// - "touches 0 near x = ...": values that come down to 0 and go back without
//   a change of sign between scan points, as x^2 does at 0 when 0 is no scan
//   point: a local minimum of |f| between scan points that the search of
//   TurningPoint.h brings to exactly 0. A scan point where the value is 0 is a
//   zero Analyze lists, never a note.
// A plain zero (a change of sign that bisects to a zero) gives no note.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "number/FixedDecimal.h"
#include "tools/RunProgress.h"

namespace curvix {

class clsExpression;

enum class NoteKind { Pole, Jump, Touch };

struct ZeroNote {
  NoteKind Kind = NoteKind::Pole;
  FixedDecimal X;
};

// "pole near x = 0", "jump near x = 1", "touches 0 near x = 0.3".
std::string ZeroNoteLine(const ZeroNote& note);
// The section Analyze shows after its list: a heading, then one line a note
// or the line NoNotesLine.
inline constexpr const char* NotesHeading = "Notes:";
inline constexpr const char* NoNotesLine = "No poles, jumps or touching roots found";
// That section: NotesHeading, then the note lines or NoNotesLine. Copy puts it
// after the zeroes, an empty line between; Copy sel copies zeroes only.
std::vector<std::string> NotesSection(const std::vector<std::string>& noteLines);

// The zero search of FindZeroes (ZeroSearch.h) with the same scan, the same
// zeroes in the same order, the same throws, progress and stoppedAt, and
// besides them the notes in increasing order of x, each reported once the
// scan has gone past it.
bool FindZeroesWithNotes(const clsExpression& f, int32_t gap, FixedDecimal Min, FixedDecimal Max,
                         FixedDecimal step, const std::function<void(FixedDecimal)>& foundZero,
                         const std::function<void(const ZeroNote&)>& foundNote,
                         const RunProgress& progress = {}, FixedDecimal* stoppedAt = nullptr);

}  // namespace curvix
