#include "platform/os/name_expansion.h"

namespace os {

bool AsksForHelp(const std::vector<std::string>&) {
  return false;
}

std::vector<NameToCheck> ExpandNames(const std::vector<std::string>& arguments) {
  std::vector<NameToCheck> names;
  names.reserve(arguments.size());
  for (const std::string& argument : arguments) names.push_back({argument, 0});
  return names;
}

}  // namespace os
