// The ordered variables of one document, addressed from 1. The collection owns
// its variables; a reference to one stays valid until it is removed, so a
// window may edit a variable in place. Every expression of the document points
// at this one collection and looks names up at each evaluation.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "number/FixedDecimal.h"
#include "vars/clsVariable.h"

namespace curvix {

class clsVariablesCollection {
 public:
  int Count() const { return static_cast<int>(VariablesCollection.size()); }
  // 1-based.
  clsVariable& Item(int index) { return *VariablesCollection.at(static_cast<size_t>(index - 1)); }
  const clsVariable& Item(int index) const {
    return *VariablesCollection.at(static_cast<size_t>(index - 1));
  }
  clsVariable& Add(std::string name, FixedDecimal value);
  // 1-based, up to Count() + 1; the later items move down by one.
  clsVariable& Insert(int index, std::string name, FixedDecimal value);
  // 1-based; the later items move up by one.
  void Remove(int index);

  // Exact, case-sensitive comparison.
  bool IsDefined(std::string_view name) const;
  // The value of the first variable of that name; 0 when there is none.
  FixedDecimal GetValue(std::string_view name) const {
    const clsVariable* v = Find(name);
    return v != nullptr ? v->Value : FixedDecimal{};
  }
  // The first variable of that name, or null.
  const clsVariable* Find(std::string_view name) const;

  // Counts removals: a compiled expression may keep a pointer to a variable
  // for as long as this has not changed (adding never moves a variable).
  uint64_t RemovalCount() const { return removals_; }

  std::vector<std::unique_ptr<clsVariable>> VariablesCollection;

 private:
  uint64_t removals_ = 0;
  // A name index for long lists (a file may bring hundreds of thousands of
  // variables, and a compile looks up every name of a function). It is made
  // when a lookup finds it stale: names assigned, variables added or removed.
  // Held by pointer, so the collection (and a document) stays movable.
  struct NameIndex {
    std::mutex Lock;
    std::unordered_map<std::string, const clsVariable*> First;
    uint64_t Assignments = 0;
    uint64_t Removals = 0;
    size_t Size = 0;
    bool Valid = false;
  };
  mutable std::unique_ptr<NameIndex> index_ = std::make_unique<NameIndex>();
};

}  // namespace curvix
