// NamesU: quintrel-each's view of the command line, in which every argument is a name to check,
// or on Windows a pattern, /S or /?, and the names it stands for, given one at a time.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "each/name_list_reader.h"
#include "platform/os/name_expansion.h"
#include "platform/unit_table.h"

namespace NamesU {

/// What the command line asks for, by this system's convention (os/name_expansion.h).
const os::EachRequest& Request();

/// The names to check, in order: each typed name, or each entry of the list, with what it
/// stands for on this system (os::NameExpansion), each given as it is reached.
class NameSource {
 public:
  /// Takes the typed names over from the request.
  NameSource();
  NameSource(const NameSource&) = delete;
  NameSource& operator=(const NameSource&) = delete;

  /// The next name, or false when there is none. A list that cannot be read on gives one last
  /// name that tells it (list_place). A shortage raised here leaves the source as it was: called
  /// again, it gives the same name.
  bool Next(os::NameToCheck* name);

  /// How many names it gives at most, where that is known before they are read; kUnknown where
  /// a list, a pattern or a walk gives them.
  static constexpr std::size_t kUnknown = ~std::size_t{0};
  std::size_t KnownCount() const { return known_count_; }

 private:
  bool NextFromList(os::NameToCheck* name);

  std::vector<os::Argument> typed_;
  std::size_t next_typed_ = 0;
  std::unique_ptr<NameListReader> list_;
  bool list_ended_ = false;
  bool holding_ = false;  // what the list gave last is not yet passed on
  NameListReader::Result held_result_ = NameListReader::Result::kEnd;
  std::string held_entry_;
  int held_error_ = 0;
  os::NameExpansion expansion_;
  std::size_t known_count_;
};

extern const platform::Unit kUnit;

}  // namespace NamesU
