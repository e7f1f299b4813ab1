/*
 * Reads quintrel-each's arguments the POSIX way and gives each argument back as exactly one name.
 * ReadLeadingOptions takes -n and --files0-from= from the front until the first other argument;
 * ReadEachArguments then moves the rest into names, setting misuse when the list option repeats,
 * lacks a file or sits beside names. NameExpansion's Walk holds one argument, which Begin stores
 * and Next hands out once.
 */
#include <unistd.h>

#include <algorithm>
#include <string>
#include <utility>

#include "platform/os/name_expansion.h"

namespace os {
namespace {

constexpr char kListOption[] = "--files0-from";
constexpr char kListOptionWithFile[] = "--files0-from=";

bool IsOnly(const std::vector<Argument>& arguments, const char* text) {
  return arguments.size() == 1 && arguments[0].text == text;
}

// The leading options, in any order; the first argument that is neither is the first name.
std::size_t ReadLeadingOptions(const std::vector<Argument>& arguments, EachRequest* request) {
  std::size_t count = 0;
  for (; count < arguments.size(); ++count) {
    const std::string& text = arguments[count].text;
    if (text == "-n") {
      request->places = true;  // given twice, it is one switch
    } else if (text.rfind(kListOptionWithFile, 0) == 0 || text == kListOption) {
      if (request->from_list) {
        request->misuse = std::string(kListOption) + " is given twice";
      } else if (text.size() <= sizeof kListOptionWithFile - 1) {
        request->misuse = std::string(kListOption) + " needs a file: --files0-from=F";
      }
      request->from_list = true;
      // std::min keeps substr in range for the bare '--files0-from' (13 bytes), which yields an
      // empty list name rather than throwing.
      request->list = text.substr(std::min(text.size(), sizeof kListOptionWithFile - 1));
    } else {
      break;
    }
  }
  return count;
}

}  // namespace

const char kStandardInputList[] = "-";
// The kernel passes an argument of up to 32 pages, its NUL among them (MAX_ARG_STRLEN).
NameListForm NameListFormHere() {
  const long page = sysconf(_SC_PAGESIZE);
  // With 4096-byte pages this is 4096 * 32 - 1 = 131071, the room for the argument less its NUL; a
  // failed sysconf falls back to 4096.
  return {'\0', false, false, static_cast<std::size_t>(page > 0 ? page : 4096) * 32 - 1};
}

EachRequest ReadEachArguments(std::vector<Argument> arguments) {
  EachRequest request;
  request.help = IsOnly(arguments, "--help");
  request.version = IsOnly(arguments, "--version");
  const std::size_t first_name = ReadLeadingOptions(arguments, &request);
  if (request.from_list && first_name < arguments.size() && request.misuse.empty()) {
    request.misuse = "no name may be given beside --files0-from, which names them all: '" +
                     arguments[first_name].text + "'";
  }
  request.names.reserve(arguments.size() - first_name);
  for (std::size_t i = first_name; i < arguments.size(); ++i) {
    request.names.push_back(std::move(arguments[i]));
  }
  return request;
}

// One argument is one name.
struct NameExpansion::Walk {
  Argument argument;
  bool given = true;
};

bool NameExpansion::StandsForItself(const Argument&, bool) {
  return true;
}

NameExpansion::NameExpansion(bool) : walk_(new Walk()) {}
NameExpansion::~NameExpansion() = default;

void NameExpansion::Begin(Argument argument) {
  walk_->argument = std::move(argument);
  // given starts true in the constructor, so Next before any Begin gives nothing.
  walk_->given = false;
}

bool NameExpansion::Next(NameToCheck* name) {
  if (walk_->given) return false;
  name->name = std::move(walk_->argument.text);
  name->error_code = walk_->argument.error_code;
  name->open_as.clear();
  name->list_place.clear();
  name->place_is_entry = false;
  walk_->given = true;
  return true;
}

}  // namespace os
