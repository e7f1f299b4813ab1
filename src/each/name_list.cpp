#include "each/name_list.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>

#include "platform/os/error_codes.h"
#include "platform/runtime.h"

namespace NamesU {
namespace {

// Read once at start-up; the typed names are taken over by the source.
std::unique_ptr<os::EachRequest> g_request;

void StartUp() {
  g_request = std::make_unique<os::EachRequest>(os::ReadEachArguments(platform::SplitArguments()));
}

void ShutDown() {
  g_request.reset();
}

bool AllStandForThemselves(const std::vector<os::Argument>& names, bool below) {
  return std::all_of(names.begin(), names.end(), [below](const os::Argument& name) {
    return os::NameExpansion::StandsForItself(name, below);
  });
}

}  // namespace

const platform::Unit kUnit = {"NamesU", StartUp, ShutDown};

const os::EachRequest& Request() {
  return *g_request;
}

NameSource::NameSource()
    : typed_(std::move(g_request->names)),
      expansion_(g_request->below),
      known_count_(!g_request->from_list && AllStandForThemselves(typed_, g_request->below)
                       ? typed_.size()
                       : kUnknown) {
  if (g_request->from_list) {
    list_ = std::make_unique<NameListReader>(g_request->list, os::NameListFormHere());
  }
}

bool NameSource::Next(os::NameToCheck* name) {
  for (;;) {
    if (expansion_.Next(name)) return true;
    if (list_) {
      if (list_ended_) return false;
      if (NextFromList(name)) return true;
    } else {
      if (next_typed_ == typed_.size()) return false;
      expansion_.Begin(std::move(typed_[next_typed_++]));
    }
  }
}

// An entry that is no name is told by its place in the list, as is a list that cannot be read
// on; a name is given to the expansion, which gives it on the next turn. What the list gave is
// held until it is passed on, so that a shortage loses none of it.
bool NameSource::NextFromList(os::NameToCheck* name) {
  if (!holding_) {
    held_result_ = list_->Next(&held_entry_, &held_error_);
    holding_ = true;
  }
  switch (held_result_) {
    case NameListReader::Result::kEnd:
      list_ended_ = true;
      break;
    case NameListReader::Result::kFailed: {
      std::string list = list_->list();
      *name = {{}, held_error_, {}, std::move(list), false};
      list_ended_ = true;
      break;
    }
    case NameListReader::Result::kEntry:
      if (held_error_ != 0) {
        std::string place = list_->PlaceOfLastEntry();
        *name = {std::move(held_entry_), held_error_, {}, std::move(place), true};
      } else {
        expansion_.Begin({std::move(held_entry_), 0});
      }
      break;
  }
  holding_ = false;
  return held_result_ == NameListReader::Result::kFailed ||
         (held_result_ == NameListReader::Result::kEntry && held_error_ != 0);
}

}  // namespace NamesU
