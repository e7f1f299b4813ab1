// A scratch directory for one test, removed with everything in it.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class TempDir {
 public:
  /// In the system's temporary directory, or below base.
  TempDir();
  explicit TempDir(const std::string& base);
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  /// The directory's real path, links resolved, as the program's path expansion sees it.
  const std::string& path() const { return path_; }
  std::string Join(const std::string& name) const { return path_ + "/" + name; }

  /// Writes a file of these bytes and returns its path.
  std::string WriteFile(const std::string& name, const std::string& bytes) const;

  /// Makes a sparse file of size bytes, with these bytes at these offsets, and returns its path.
  std::string WriteSparseFile(const std::string& name, std::uint64_t size,
                              const std::vector<std::pair<std::uint64_t, std::string>>& data) const;

 private:
  std::string path_;
};

/// A writable folder on tmpfs; empty when the machine has none.
std::string TmpfsFolder();

/// Where huge sparse files go: tmpfs, when the machine has one, hands out the zeros of their
/// holes far faster than a disk's file system does; the system's temporary folder otherwise.
std::string SparseFileFolder();
