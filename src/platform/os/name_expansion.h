// What quintrel-each's arguments stand for, by this system's convention. A Windows program
// expands its own wildcards and takes /S, /N, /F: and /? anywhere; on POSIX the shell has
// expanded the wildcards, find and git ls-files walk trees, -n and --files0-from= come first,
// --help and --version stand alone, and every other argument is a name.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/os/command_line.h"

namespace os {

struct NameToCheck {
  std::string name;  // as shown, and as checked where open_as is empty
  int error_code;    // why it cannot be checked, met while expanding; 0: check it
  // A name found by listing a folder, as the system opens exactly that entry (on Windows its
  // "\\?\" full path, which no path rule rewrites); empty for a name as given.
  std::string open_as = {};
  // Where a list of names failed: the list ("-") or its entry ("-:3"), told in place of a name.
  std::string list_place = {};
  bool place_is_entry = false;  // list_place names an entry, not the list as a whole
};

/// What quintrel-each's arguments ask for.
struct EachRequest {
  bool help = false;     // "/?" or "-?" anywhere on Windows; "--help" alone on POSIX
  bool version = false;  // "--version" alone on POSIX; Windows programs tell it in their properties
  bool places = false;   // "/N" anywhere on Windows; "-n" before the first name on POSIX
  bool below = false;    // "/S" anywhere on Windows: every folder below is searched too
  bool from_list = false;
  std::string list;             // the file the names are read from; kStandardInputList: the input
  std::string misuse;           // why the arguments cannot be taken; empty when they can
  std::vector<Argument> names;  // in order, switches left out
};

/// Reads the arguments, which it takes over.
EachRequest ReadEachArguments(std::vector<Argument> arguments);

/// The list's name that stands for standard input: "-" on POSIX, "/" on Windows.
extern const char kStandardInputList[];

/// How a list of names is written here: NUL-separated on POSIX, as find -print0 and git ls-files
/// -z write it, each entry a name, an empty one an error; lines on Windows, as findstr /F: reads
/// them and Windows tools write them, an empty line skipped and a NUL in one an error.
struct NameListForm {
  char separator;
  bool lines;  // a CR before the separator is left out, and an empty entry skipped
  // A text file's: a UTF-8 byte-order mark at the start is no part of the first entry, and the
  // list ends at its first Ctrl-Z (byte 26), as every other text of the program does.
  bool text;
  // The longest entry that can be a name: a typed name may be as long, and no longer.
  std::size_t longest_entry;
};
/// This system's form.
NameListForm NameListFormHere();

/// The names that one argument, typed or read from a list, stands for, given one at a time: on
/// POSIX the argument itself; on Windows the files a pattern matches, and with /S those in every
/// folder below, each folder listed as it is reached.
class NameExpansion {
 public:
  explicit NameExpansion(bool below);
  ~NameExpansion();
  NameExpansion(const NameExpansion&) = delete;
  NameExpansion& operator=(const NameExpansion&) = delete;

  /// Whether an argument stands for one name, itself, whatever the file system holds.
  static bool StandsForItself(const Argument& argument, bool below);

  /// Begins on an argument, which it takes over; what was left of the one before is dropped.
  void Begin(Argument argument);
  /// The next name, or false when the argument stands for no more. A shortage raised here leaves
  /// it as it was: called again, it gives the same name.
  bool Next(NameToCheck* name);

 private:
  struct Walk;
  std::unique_ptr<Walk> walk_;
};

}  // namespace os
