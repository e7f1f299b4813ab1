/*
 * Splits the command line once at unit start-up and answers the help, version and places questions
 * from that split until TakeNamesToCheck moves the arguments out.
 */
#include "cmdline/name_list.h"

#include <memory>
#include <string>
#include <utility>

#include "platform/runtime.h"

namespace NamesU {
namespace {

// Split once at start-up, read-only afterwards.
std::unique_ptr<std::vector<os::Argument>> g_arguments;

void StartUp() {
  g_arguments = std::make_unique<std::vector<os::Argument>>(platform::SplitArguments());
}

void ShutDown() {
  g_arguments.reset();
}

}  // namespace

const platform::Unit kUnit = {"NamesU", StartUp, ShutDown};

bool AsksForHelp() {
  return os::AsksForHelp(*g_arguments);
}

bool AsksForVersion() {
  return os::AsksForVersion(*g_arguments);
}

bool AsksForPlaces() {
  return os::AsksForPlaces(*g_arguments);
}

std::vector<os::NameToCheck> TakeNamesToCheck() {
  // After this move the other queries read moved-from arguments, so they belong before it.
  return os::ExpandNames(std::move(*g_arguments));
}

}  // namespace NamesU
