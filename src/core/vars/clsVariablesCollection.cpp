#include "vars/clsVariablesCollection.h"

#include <stdexcept>

namespace curvix {

clsVariable& clsVariablesCollection::Add(std::string name, FixedDecimal value) {
  // Made with its name rather than given it afterwards: making a variable is
  // no assignment, so the name index (and every compiled expression) stays
  // valid, and adding many variables one lookup at a time stays linear.
  auto v = std::make_unique<clsVariable>(clsVariable{VariableName(std::move(name)), value, std::nullopt});
  VariablesCollection.push_back(std::move(v));
  return *VariablesCollection.back();
}

clsVariable& clsVariablesCollection::Insert(int index, std::string name, FixedDecimal value) {
  if (index < 1 || index > Count() + 1) throw std::out_of_range("variable index");
  auto v = std::make_unique<clsVariable>(clsVariable{VariableName(std::move(name)), value, std::nullopt});
  clsVariable& inserted = *v;
  VariablesCollection.insert(VariablesCollection.begin() + (index - 1), std::move(v));
  // Counted as a removal: which variable comes first under a name may have
  // changed, so compiled expressions look their names up again.
  ++removals_;
  return inserted;
}

void clsVariablesCollection::Remove(int index) {
  if (index < 1 || index > Count()) throw std::out_of_range("variable index");
  VariablesCollection.erase(VariablesCollection.begin() + (index - 1));
  ++removals_;
}

bool clsVariablesCollection::IsDefined(std::string_view name) const { return Find(name) != nullptr; }

const clsVariable* clsVariablesCollection::Find(std::string_view name) const {
  // A short list is searched in place: cheaper than any index.
  constexpr size_t ShortList = 16;
  if (VariablesCollection.size() <= ShortList) {
    for (const auto& v : VariablesCollection) {
      if (v->Name == name) return v.get();
    }
    return nullptr;
  }
  if (!index_) index_ = std::make_unique<NameIndex>();  // moved from, then used again
  NameIndex& index = *index_;
  std::lock_guard<std::mutex> lock(index.Lock);
  const uint64_t assignments = VariableName::Assignments();
  if (!index.Valid || index.Assignments != assignments || index.Removals != removals_ ||
      index.Size > VariablesCollection.size()) {
    index.First.clear();
    index.Size = 0;
    index.Assignments = assignments;
    index.Removals = removals_;
    index.Valid = true;
  }
  // Only variables added since: each goes last, so it can hide none found
  // before, and the index grows by them alone. The first of a name stays.
  for (size_t i = index.Size; i < VariablesCollection.size(); ++i) {
    const clsVariable* v = VariablesCollection[i].get();
    index.First.emplace(v->Name.str(), v);
  }
  index.Size = VariablesCollection.size();
  const auto found = index.First.find(std::string(name));
  return found != index.First.end() ? found->second : nullptr;
}

}  // namespace curvix
