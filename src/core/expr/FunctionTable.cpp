/*
 * Exact, case-sensitive linear searches of the constant tables; FindFunction does not resolve
 * synonyms, so "tg" must first become "tan" through CanonicalOfSynonym.
 */
#include "expr/FunctionTable.h"

#include <algorithm>

namespace curvix {

const FunctionInfo* FindFunction(std::string_view name) {
  auto it = std::find_if(Functions.begin(), Functions.end(),
                         [&](const FunctionInfo& f) { return f.Name == name; });
  return it == Functions.end() ? nullptr : &*it;
}

std::string_view CanonicalOfSynonym(std::string_view name) {
  auto it = std::find_if(Synonyms.begin(), Synonyms.end(),
                         [&](const Synonym& s) { return s.Name == name; });
  // A canonical name such as "sin" gives the empty view too.
  return it == Synonyms.end() ? std::string_view{} : it->Canonical;
}

}  // namespace curvix
