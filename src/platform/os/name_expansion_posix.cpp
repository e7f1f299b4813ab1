#include "platform/os/name_expansion.h"

#include <utility>

namespace os {

bool AsksForHelp(const std::vector<Argument>&) {
  return false;
}

std::vector<NameToCheck> ExpandNames(std::vector<Argument> arguments) {
  std::vector<NameToCheck> names;
  names.reserve(arguments.size());
  for (Argument& argument : arguments) names.push_back({std::move(argument.text), 0});
  return names;
}

}  // namespace os
