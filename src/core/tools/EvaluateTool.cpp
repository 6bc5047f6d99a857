#include "tools/EvaluateTool.h"

#include <string_view>

#include "expr/modEval.h"
#include "platform/RuntimeFailure.h"
#include "platform/TextCodec.h"
#include "tools/ToolSettings.h"
#include "view/DocumentModel.h"

namespace curvix {
namespace {

constexpr std::string_view UnknownIdentifier = "Unknown identifier: ";

}  // namespace

EvaluateTool::EvaluateTool(const DocumentModel* document) : document_(document) {}

const clsVariablesCollection& EvaluateTool::Variables() const {
  return document_ != nullptr ? document_->Variables() : noDocumentVariables_;
}

std::optional<UserError> EvaluateTool::RefuseFunction(const std::string& text) {
  std::optional<UserError> refused = ValidateFunction(text, Variables());
  // Without a document every name that is not built in is unknown; say why,
  // as a failure of the command rather than a fault of the text.
  if (document_ == nullptr && refused && refused->Text.starts_with(UnknownIdentifier)) {
    throw RuntimeFailure(ErrNoDocument,
                         refused->Text + ". Variables belong to a document, and no document is open.");
  }
  return refused;
}

EvaluateResult EvaluateTool::Run(const EvaluateInput& input, SettingsStore& store) {
  EvaluateResult result;
  result.Function = input.Function;
  result.X = input.X.empty() ? std::string("0") : input.X;
  try {
    const FixedDecimal x = ParseFixed(result.X);
    // The box shows the value actually used: rounded to four decimals, ".5"
    // as "0.5".
    result.X = FormatFixed(x);

    FixedDecimal y;
    int32_t status = 1;
    if (input.ListIndex < 0) {
      result.Function = NormalizeExpression(input.Function);
      if (result.Function.empty()) {
        result.Error = InputWarning("Illegal Function value. Expression expected.");
        result.Outcome = EvaluateOutcome::FunctionRejected;
        return result;
      }
      // Compiling strips the outer parentheses from the kept text, so "(x+1)"
      // never equals it and is compiled each time; any other text once.
      if (result.Function != evalExpression_.Expression) {
        if ((result.Error = RefuseFunction(result.Function))) {
          result.Outcome = EvaluateOutcome::FunctionRejected;
          return result;
        }
        evalExpression_.Expression = result.Function;
        evalExpression_.Variables = &Variables();
        ++compileCount_;
        evalExpression_.Build();
      }
      y = evalExpression_.EvalFn(x, status);
    } else {
      // The graph's own compiled expression: nothing to check or compile.
      if (document_ == nullptr || input.ListIndex >= document_->Graphs().Count()) throw InvalidCall();
      y = document_->Graphs().Item(input.ListIndex + 1).Expression.EvalFn(x, status);
    }

    result.Y = status == 1 ? std::string("Error") : FormatFixed(y);
    result.Outcome = EvaluateOutcome::Evaluated;
    // The store keeps UTF-8 text.
    SaveEvaluateTexts(store, {Latin1ToUtf8(result.Function), Latin1ToUtf8(result.X)});
    return result;
  } catch (const RuntimeFailure& failure) {
    result.Error = FailureError(failure);
    result.Outcome = EvaluateOutcome::Failed;
    result.Y = std::string();
    return result;
  }
}

}  // namespace curvix
