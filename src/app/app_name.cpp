/*
 * Keeps the application name in one process-wide string, which SetAppName replaces and the unit's
 * shut-down step empties.
 */
#include "app/app_name.h"

namespace AppU {
namespace {

std::string g_app_name;

void ShutDown() {
  g_app_name.clear();
}

}  // namespace

const platform::Unit kUnit = {"AppU", nullptr, ShutDown};

const std::string& AppName() {
  return g_app_name;
}
void SetAppName(std::string name) {
  g_app_name = std::move(name);
}

}  // namespace AppU
