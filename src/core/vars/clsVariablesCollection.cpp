#include "vars/clsVariablesCollection.h"

#include <stdexcept>

namespace curvix {

clsVariable& clsVariablesCollection::Add(std::string name, FixedDecimal value) {
  auto v = std::make_unique<clsVariable>();
  v->Name = std::move(name);
  v->Value = value;
  VariablesCollection.push_back(std::move(v));
  return *VariablesCollection.back();
}

void clsVariablesCollection::Remove(int index) {
  if (index < 1 || index > Count()) throw std::out_of_range("variable index");
  VariablesCollection.erase(VariablesCollection.begin() + (index - 1));
  ++removals_;
}

bool clsVariablesCollection::IsDefined(std::string_view name) const {
  for (const auto& v : VariablesCollection) {
    if (v->Name == name) return true;
  }
  return false;
}

}  // namespace curvix
