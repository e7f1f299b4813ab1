#include "cmdline/name_list.h"

#include <memory>

#include "cmdline/parameter_list.h"
#include "platform/runtime.h"

namespace NamesU {
namespace {

std::unique_ptr<platform::TStringList> g_name_list;

// The list exists before it is filled, so that shut-down frees whatever a failed build left.
void StartUp() {
  g_name_list = std::make_unique<platform::TStringList>();
  ParmU::BuildParameterList(platform::RawCommandLine(), false, g_name_list.get());
}

void ShutDown() {
  g_name_list.reset();
}

}  // namespace

const platform::Unit kUnit = {"NamesU", StartUp, ShutDown};

const platform::TStringList& NameList() {
  return *g_name_list;
}

}  // namespace NamesU
