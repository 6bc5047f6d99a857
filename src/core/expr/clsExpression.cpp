#include "expr/clsExpression.h"

#include <algorithm>
#include <functional>
#include <type_traits>

#include "expr/FunctionTable.h"
#include "expr/modEval.h"
#include "platform/RuntimeFailure.h"
#include "platform/TextCodec.h"
#include "vars/clsVariablesCollection.h"

namespace curvix {

std::optional<UserError> clsExpression::Build() {
  Nodes.clear();
  places_.clear();
  program_.Clear();
  tooDeep_ = false;
  rootShift_ = 0;
  NewNode();
  ParseNode(1, Expression, 0);
  if (tooDeep_) return InputWarning("Expression nested too deeply. Simplify the function.");
  ResolveSynonyms(1);
  if (std::optional<UserError> error = CheckSyntax(1)) return error;
  program_.Compile(Nodes, Variables);
  return std::nullopt;
}

int32_t clsExpression::NewNode() {
  Nodes.emplace_back();
  places_.push_back(0);
  return static_cast<int32_t>(Nodes.size());
}

void clsExpression::SetNode(int32_t n, std::string value, std::string_view at) {
  Nodes[n - 1].Value = std::move(value);
  // Every piece being split is a view into Expression, which lost rootShift_
  // leading characters when its outer parentheses were stripped.
  places_[n - 1] = static_cast<size_t>(at.data() - Expression.data()) + rootShift_;
}

// Fills node n from t. Every operator class is scanned from the right, so the
// root of a subtree is its rightmost loosest operator outside parentheses:
// a-b-c splits as (a-b)-c, and a "-" in first position is a prefix minus.
void clsExpression::ParseNode(int32_t n, std::string_view t, int depth) {
  const bool root = (n == 1);
  while (!t.empty() && t.front() == '(' &&
         static_cast<size_t>(OuterGroupEnd(t)) == t.size()) {
    t = t.substr(1, t.size() - 2);
    ++depth;
    if (depth > MaxNestingDepth) break;
  }
  if (depth > MaxNestingDepth) {
    // Refused whole: the text stays as it was given.
    tooDeep_ = true;
    Nodes[n - 1].Value = std::string(t);
    return;
  }
  if (root && t.size() != Expression.size()) {
    // ((x+1)) is stored back as x+1.
    rootShift_ = static_cast<size_t>(t.data() - Expression.data());
    Expression = std::string(t);
    t = Expression;
  }

  if (IsConstantName(t) || IsNumberText(t)) {
    SetNode(n, std::string(t), t);
    return;
  }

  // One scan from the right finds the rightmost depth-0 operator of each class.
  size_t addSub = std::string_view::npos, mulDiv = addSub, pow = addSub, fact = addSub;
  int level = 0;
  for (size_t i = t.size(); i-- > 0;) {
    const char c = t[i];
    if (c == '(') {
      ++level;
    } else if (c == ')') {
      --level;
    } else if (level == 0) {
      if ((c == '+' || c == '-') && addSub == std::string_view::npos) {
        addSub = i;
        break;  // the loosest class: nothing further left can win
      }
      if ((c == '*' || c == '/') && mulDiv == std::string_view::npos) mulDiv = i;
      if (c == '^' && pow == std::string_view::npos) pow = i;
      if (c == '!' && fact == std::string_view::npos) fact = i;
    }
  }
  size_t op = addSub;
  if (op == std::string_view::npos) op = mulDiv;
  if (op == std::string_view::npos) op = pow;
  if (op == std::string_view::npos) op = fact;

  if (op != std::string_view::npos) {
    SetNode(n, std::string(1, t[op]), t.substr(op));
    if (op > 0) {
      int32_t left = NewNode();
      Nodes[n - 1].Left = left;
      ParseNode(left, t.substr(0, op), depth + 1);
    }
    if (op + 1 < t.size()) {
      int32_t right = NewNode();
      Nodes[n - 1].Right = right;
      ParseNode(right, t.substr(op + 1), depth + 1);
    }
    return;
  }

  const size_t p = t.find('(');
  if (p != std::string_view::npos && t.back() == ')') {
    SetNode(n, std::string(t.substr(0, p)), t);
    const size_t last = t.size() - 1;  // the final ")"
    size_t comma = std::string_view::npos;
    int d = 0;
    for (size_t j = p + 1; j < last; ++j) {
      if (t[j] == '(') {
        ++d;
      } else if (t[j] == ')') {
        --d;
      } else if (t[j] == ',' && d == 0) {
        comma = j;
        break;
      }
    }
    if (comma != std::string_view::npos) {
      if (comma > p + 1) {
        int32_t left = NewNode();
        Nodes[n - 1].Left = left;
        ParseNode(left, t.substr(p + 1, comma - p - 1), depth + 1);
      }
      if (comma + 1 < last) {
        int32_t right = NewNode();
        Nodes[n - 1].Right = right;
        ParseNode(right, t.substr(comma + 1, last - comma - 1), depth + 1);
      }
    } else if (p + 1 < last) {
      int32_t right = NewNode();
      Nodes[n - 1].Right = right;
      ParseNode(right, t.substr(p + 1, last - p - 1), depth + 1);
    }
    return;
  }

  SetNode(n, std::string(t), t);
}

void clsExpression::ResolveSynonyms(int32_t n) {
  clsEvTreeNode& node = Nodes[n - 1];
  if (node.Left > 0) ResolveSynonyms(node.Left);
  if (node.Right > 0) ResolveSynonyms(node.Right);
  std::string_view canonical = CanonicalOfSynonym(Nodes[n - 1].Value);
  if (!canonical.empty()) Nodes[n - 1].Value = std::string(canonical);
}

// The first error in pre-order is the one the user sees.
std::optional<UserError> clsExpression::CheckSyntax(int32_t n) {
  const clsEvTreeNode& node = Nodes[n - 1];
  const std::string& v = node.Value;
  const int32_t l = node.Left;
  const int32_t r = node.Right;
  const char* error = nullptr;

  if (IsNumberText(v) || IsConstantName(v)) {
    if (l != 0 || r != 0) error = "Not a function: ";
  } else if (v == "+" || v == "*" || v == "/" || v == "^") {
    if (l == 0 || r == 0) error = "Expression expected: ";
  } else if (v == "-") {
    if (r == 0) error = "Expression expected: ";
  } else if (v == "!") {
    if (l == 0) {
      error = "Expression expected: ";
    } else if (r != 0) {
      error = "Wrong number of operands: ";
    }
  } else if (const FunctionInfo* f = FindFunction(v)) {
    if (f->Arity == 1) {
      if (l != 0) {
        error = "Wrong number of arguments: ";
      } else if (r == 0) {
        error = "Function argument missing: ";
      }
    } else if (l == 0 || r == 0) {
      error = "Function argument missing: ";
    }
  } else if (Variables == nullptr || !Variables->IsDefined(v)) {
    error = "Unknown identifier: ";
  } else if (l != 0 || r != 0) {
    error = "Not a function: ";
  }

  if (error != nullptr) return InputWarning(error + Latin1ToUtf8(v), places_[n - 1]);
  if (l > 0) {
    if (std::optional<UserError> left = CheckSyntax(l)) return left;
  }
  if (r > 0) return CheckSyntax(r);
  return std::nullopt;
}

FixedDecimal clsExpression::Evaluate(const FixedDecimal& X) const {
  FixedDecimal value;
  EvalFailure failure = program_.Run(X, Variables, value);
  if (failure != EvalFailure::None) throw ToRuntimeFailure(failure);
  return value;
}

void clsExpression::EvalBlock(const FixedDecimal* X, int64_t Count, FixedDecimal* Y,
                              int32_t* EvStat) const {
  // A FixedDecimal is its raw value and nothing else: the program reads the
  // x values and writes the results in place, with no copy on either side.
  static_assert(sizeof(FixedDecimal) == sizeof(int64_t) &&
                std::is_standard_layout_v<FixedDecimal> &&
                std::is_trivially_copyable_v<FixedDecimal>);
  const auto* xs = reinterpret_cast<const int64_t*>(X);
  auto* ys = reinterpret_cast<int64_t*>(Y);
  constexpr int64_t Chunk = 256;
  EvalFailure fails[Chunk];
  // The results may overwrite the x values (Y == X): the program reads an x
  // again after writing the result there, so it then reads a copy.
  const std::less<const int64_t*> before;  // a total order, even between unrelated arrays
  const bool overlap = Count > 0 && before(xs, ys + Count) && before(ys, xs + Count);
  int64_t copy[Chunk];
  for (int64_t start = 0; start < Count; start += Chunk) {
    const int64_t n = std::min(Chunk, Count - start);
    const int64_t* x = xs + start;
    if (overlap) x = std::copy(x, x + n, copy) - n;
    if (!program_.RunBlock(x, n, Variables, ys + start, fails)) {
      std::fill(EvStat + start, EvStat + start + n, 0);
      continue;
    }
    for (int64_t i = 0; i < n; ++i) EvStat[start + i] = fails[i] == EvalFailure::None ? 0 : 1;
  }
}

// Every node of the array belongs to the tree, so a scan of the array finds
// exactly what the walk from the root would.
bool clsExpression::UsesIdentifier(std::string_view IdName) const {
  for (const clsEvTreeNode& node : Nodes) {
    if (node.Value == IdName) return true;
  }
  return false;
}

}  // namespace curvix
