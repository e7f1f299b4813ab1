#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <string_view>
#include <vector>

#include "platform/os/error_codes.h"
#include "platform/os/long_path_posix.h"
#include "platform/os/path.h"
#include "platform/os/win_error_posix.h"

namespace os {
namespace {

std::string CurrentDirectory() {
  std::vector<char> buffer(256);
  while (getcwd(buffer.data(), buffer.size()) == nullptr) {
    if (errno != ERANGE) return {};
    buffer.resize(buffer.size() * 2);
  }
  return buffer.data();
}

// Appends path's components to full, "." left out and ".." taking the last one off; full is
// empty or begins with "/". "\" is an ordinary character here. False where a ".." came.
bool AppendResolved(std::string_view path, std::string* full) {
  bool only_down = true;
  std::string_view::size_type start = 0;
  while (start <= path.size()) {
    std::string_view::size_type end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    const std::string_view part = path.substr(start, end - start);
    if (part == "..") {
      const std::string::size_type last = full->rfind('/');
      full->resize(last == std::string::npos ? 0 : last);
      only_down = false;
    } else if (!part.empty() && part != ".") {
      full->push_back('/');
      full->append(part);
    }
    start = end + 1;
  }
  return only_down;
}

// The full path of name (not empty) in folder, or of name alone where folder is empty. A
// trailing "/" is kept, so that "notes.txt/" names no file.
std::string ResolveDots(std::string_view folder, std::string_view name) {
  std::string full;
  full.reserve(folder.size() + name.size() + 2);
  AppendResolved(folder, &full);
  AppendResolved(name, &full);
  if (full.empty() || name.back() == '/') full.push_back('/');
  return full;
}

// stat() refuses a path longer than PATH_MAX whole; its components each stay within NAME_MAX.
// Gives 0 or errno.
int StatLongPath(const std::string& full_path, struct stat* status) {
  std::string name;
  const int directory = OpenDirectoryOfLastComponent(full_path, &name);
  if (directory < 0) return errno;
  const int error = fstatat(directory, name.c_str(), status, 0) == 0 ? 0 : errno;
  close(directory);
  return error;
}

// What a failed look at a path means to the existence test.
int ExistenceError(int error) {
  return error == EMFILE || error == ENFILE || error == ENOMEM ? WindowsErrorFromErrno(error)
                                                               : kErrorFileNotFound;
}

}  // namespace

std::string ExpandPath(const std::string& name) {
  return PathExpander().Expand(name);
}

PathExpander::PathExpander() : working_folder_(CurrentDirectory()) {}

std::string PathExpander::Expand(const std::string& name) const {
  if (name.empty()) return {};
  if (name.front() == '/') return ResolveDots({}, name);
  // In a directory that has been removed, the name as given still tells the user what was
  // looked for; it finds nothing there.
  if (working_folder_.empty()) return name;
  return ResolveDots(working_folder_, name);
}

// The process's own working folder is the one read at the start: the program never changes it.
// Were it renamed meanwhile, a relative name from it would still find the file, as any process
// started there would; an absolute name always names what its full path names.
std::string PathExpander::ExpandForOpening(const std::string& name) const {
  // A relative name that never goes up lies below the working folder, which need not be spelt
  // out to be left out again: the common case of a run over many names.
  if (!name.empty() && name.front() != '/' && working_folder_.size() > 1) {
    std::string below;
    below.reserve(name.size() + 1);
    if (AppendResolved(name, &below) && !below.empty()) {
      below.erase(0, 1);
      if (name.back() == '/') below.push_back('/');
      return below;
    }
  }
  std::string full = Expand(name);
  if (name.empty() || name.front() == '/') return full;
  const std::string::size_type folder_length = working_folder_.size();
  const bool below = folder_length > 1 && full.size() > folder_length + 1 &&
                     full[folder_length] == '/' &&
                     full.compare(0, folder_length, working_folder_) == 0;
  if (below) full.erase(0, folder_length + 1);
  return full;
}

int TestExistence(const std::string& full_path) {
  struct stat status;
  if (full_path.empty()) return kErrorFileNotFound;
  if (stat(full_path.c_str(), &status) != 0) {
    const int error = errno == ENAMETOOLONG ? StatLongPath(full_path, &status) : errno;
    if (error != 0) return ExistenceError(error);
  }
  return S_ISDIR(status.st_mode) ? kErrorFileNotFound : 0;
}

}  // namespace os
