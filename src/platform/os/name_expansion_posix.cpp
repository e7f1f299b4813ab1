#include "platform/os/name_expansion.h"

#include <utility>

namespace os {

bool AsksForHelp(const std::vector<std::string>&) {
  return false;
}

std::vector<NameToCheck> ExpandNames(std::vector<std::string> arguments) {
  std::vector<NameToCheck> names;
  names.reserve(arguments.size());
  for (std::string& argument : arguments) names.push_back({std::move(argument), 0});
  return names;
}

}  // namespace os
