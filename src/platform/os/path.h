// Path expansion and the existence test of the target file.
#pragma once

#include <string>

namespace os {

/// The full path of name: completed against the current directory, "." and ".." resolved by the
/// text alone, links not followed. Empty for an empty name; the name as given when there is no
/// current directory.
std::string ExpandPath(const std::string& name);

/// ExpandPath for many names: the working folder is asked for once, when it is made. A program
/// that never changes its working folder sees the same answers.
class PathExpander {
 public:
  PathExpander();
  std::string Expand(const std::string& name) const;
  /// The file that Expand names, named for opening as the run goes on. On POSIX a relative name
  /// is opened from the working folder that the system holds (its dots resolved by the text,
  /// "../" in front for each that goes above it): the folder the run started in, whatever
  /// becomes of its path, with fewer folders to walk. Otherwise the full path.
  std::string ExpandForOpening(const std::string& name) const;

 private:
  std::string working_folder_;  // where the system does not keep it for the process itself
};

/// The existence test of a full path: 0 where it names an entry that is not a directory,
/// kErrorFileNotFound where nothing or a directory is there, or the shortage that kept it from
/// looking (kErrorTooManyOpenFiles, kErrorNotEnoughMemory): a lack is never told as a missing
/// file. Time stamps play no part: a file from any date is counted.
int TestExistence(const std::string& full_path);

}  // namespace os
