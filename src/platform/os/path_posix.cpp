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
// empty or begins with "/". "\" is an ordinary character here. Gives the number of ".." that
// found nothing left to take off.
std::size_t AppendResolved(std::string_view path, std::string* full) {
  std::size_t above = 0;
  std::string_view::size_type start = 0;
  while (start <= path.size()) {
    std::string_view::size_type end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    const std::string_view part = path.substr(start, end - start);
    if (part == ".." && full->empty()) {
      ++above;
    } else if (part == "..") {
      full->resize(full->rfind('/'));
    } else if (!part.empty() && part != ".") {
      full->push_back('/');
      full->append(part);
    }
    start = end + 1;
  }
  return above;
}

// Most relative names, such as those that find and git give, have no component "." or ".." and
// no empty one after any leading "./": the resolution then only takes that "./" off.
bool IsPlainRelative(std::string_view name) {
  if (name.empty() || name.front() == '/' || name.front() == '.') return false;
  for (std::size_t slash = name.find('/'); slash != std::string_view::npos;
       slash = name.find('/', slash + 1)) {
    if (slash + 1 < name.size() && (name[slash + 1] == '/' || name[slash + 1] == '.')) return false;
  }
  return true;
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

// A relative name is opened from the process's working folder, which the system holds by itself,
// not by its path: were the folder or one above it renamed meanwhile, the name still finds the
// file as from the folder the run started in. Its dots are resolved by the text first, as
// Expand resolves them, the ".." that go above the folder kept in front: the system takes each
// from the folder itself, to its parent as it is now. An absolute name always names what its
// full path names.
std::string PathExpander::ExpandForOpening(const std::string& name) const {
  if (name.empty() || name.front() == '/') return Expand(name);
  std::string_view rest = name;
  while (rest.size() > 2 && rest.compare(0, 2, "./") == 0) rest.remove_prefix(2);
  if (IsPlainRelative(rest)) return std::string(rest);
  std::string relative;
  relative.reserve(name.size() + 1);
  const std::size_t above = AppendResolved(name, &relative);
  if (!relative.empty()) {
    relative.erase(0, 1);
    for (std::size_t i = 0; i < above; ++i) relative.insert(0, "../");
  } else if (above > 0) {
    relative = "..";
    for (std::size_t i = 1; i < above; ++i) relative += "/..";
  } else {
    relative = ".";
  }
  if (name.back() == '/' && relative.back() != '/') relative.push_back('/');
  return relative;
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
