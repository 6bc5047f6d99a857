// The Evaluate command without its window: the typed function or a graph
// chosen from the list, evaluated at the x box's value. The window reads its
// controls into EvaluateInput, runs the command, and shows what comes back,
// the message of a refusal or a failure included.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "expr/clsExpression.h"
#include "platform/UserError.h"
#include "vars/clsVariablesCollection.h"

namespace curvix {

class DocumentModel;
class SettingsStore;

// The boxes as the window holds them, as the core's one-byte (Latin-1) texts.
struct EvaluateInput {
  std::string Function;    // the combo's text
  int32_t ListIndex = -1;  // the chosen list entry (graph ListIndex + 1), -1 when typed
  std::string X;           // the x box
};

enum class EvaluateOutcome {
  Evaluated,         // Y shows a value or "Error"; "Function" and "X" were saved
  FunctionRejected,  // empty or refused function text: Y unchanged, nothing saved
  Failed,            // a failure shown in the error box: Y cleared, nothing saved
};

struct EvaluateResult {
  EvaluateOutcome Outcome = EvaluateOutcome::Failed;
  std::string Function;  // the combo's text afterwards (normalised when typed)
  std::string X;         // the x box afterwards
  // The y box afterwards; empty optional: leave it as it is.
  std::optional<std::string> Y;
  // What the user is told, before the boxes change: the warning of a refused
  // function text, or the failure (Failed).
  std::optional<UserError> Error;
};

// The classic number of a failure that needed an object which is not there:
// here the variables of a document while none is open.
inline constexpr int ErrNoDocument = 91;

class EvaluateTool {
 public:
  // document: the active document when the window opened, or null. One tool
  // belongs to one opening of the window: the window is modal, so the active
  // document cannot change under it, and EvalExpression, compiled against
  // that document's variables, never meets another document. A later
  // opening starts with a new tool and compiles again.
  explicit EvaluateTool(const DocumentModel* document);
  EvaluateTool(const EvaluateTool&) = delete;
  EvaluateTool& operator=(const EvaluateTool&) = delete;

  // The Evaluate command (the Evaluate button, Enter, or a list choice):
  //   an empty x text becomes "0"; x is read (ParseFixed) and written back as
  //   FormatFixed(x);
  //   typed text (ListIndex -1) is normalised; an empty one is refused with
  //   "Illegal Function value. Expression expected."; a text that differs
  //   from EvalExpression's is validated against the document's variables
  //   (refused with ValidateFunction's warning) and compiled; then evaluated;
  //   a list choice evaluates that graph's own compiled expression;
  //   Y is "Error" for a failed evaluation, else FormatFixed(y); "Function"
  //   and "X" are saved.
  // A failure of the command (an x text that is not a number or out of range,
  // a typed text that needs variables while no document is open) gives
  // Failed, with the failure as the error.
  EvaluateResult Run(const EvaluateInput& input, SettingsStore& store);

  // How many times the typed text was compiled in this opening.
  int64_t CompileCount() const { return compileCount_; }
  const clsExpression& EvalExpression() const { return evalExpression_; }

 private:
  // The variables typed text is compiled against: the document's, or an
  // empty collection of the tool's own when no document is open (a function
  // of x alone still works then).
  const clsVariablesCollection& Variables() const;
  // ValidateFunction's warning, if any. Throws when the text was refused only
  // for naming a variable while no document is open.
  std::optional<UserError> RefuseFunction(const std::string& text);

  const DocumentModel* document_;
  clsVariablesCollection noDocumentVariables_;
  clsExpression evalExpression_;
  int64_t compileCount_ = 0;
};

}  // namespace curvix
