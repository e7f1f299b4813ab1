// A list of names in a file or on standard input, read an entry at a time as the list arrives,
// in memory that does not grow with the list.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/os/file.h"
#include "platform/os/name_expansion.h"

namespace NamesU {

class NameListReader {
 public:
  /// list: a file's name, or os::kStandardInputList; form: how its entries are written. An entry
  /// longer than the form's longest is no name, and is told by its place.
  NameListReader(std::string list, os::NameListForm form);
  ~NameListReader();
  NameListReader(const NameListReader&) = delete;
  NameListReader& operator=(const NameListReader&) = delete;

  enum class Result { kEntry, kEnd, kFailed };
  /// The next entry into *entry; on kFailed, *error_code says why the list could not be read on.
  /// An entry that cannot be a name comes with its error code (an empty one, one holding a NUL,
  /// one too long); 0 otherwise. A shortage raised here leaves the reader as it was.
  /// A failure to open the list is met at the first call.
  Result Next(std::string* entry, int* error_code);

  /// The list as given, and the place of the entry given last, as "list:N".
  const std::string& list() const { return list_; }
  std::string PlaceOfLastEntry() const;

 private:
  int Open();
  int Fill();
  void LeaveOutByteOrderMark();

  const std::string list_;
  const os::NameListForm form_;
  os::FileHandle handle_ = 0;
  bool opened_ = false;
  bool owns_handle_ = false;
  bool at_end_ = false;
  std::unique_ptr<char[]> buffer_;
  std::uint32_t filled_ = 0;
  std::uint32_t taken_ = 0;
  std::string pending_;  // the entry read so far
  bool cut_ = false;     // the pending entry was cut, far longer than a name
  std::uint64_t entries_ = 0;
};

}  // namespace NamesU
