/*
 * Creates a uniquely named directory with mkdtemp, records its canonical path, and removes the
 * whole tree on destruction; the free functions choose where tests put huge sparse files,
 * preferring a writable tmpfs at /dev/shm.
 */
#include "temp_dir.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

TempDir::TempDir() : TempDir(std::filesystem::temp_directory_path().string()) {}

TempDir::TempDir(const std::string& base) {
  std::string pattern = (std::filesystem::path(base) / "quintrel-test-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  // canonical resolves links, so a base reached through a symbolic link still yields the
  // directory's real path.
  path_ = std::filesystem::canonical(pattern).string();
}

TempDir::~TempDir() {
  // The error_code overload keeps the destructor from throwing when removal fails.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::string TempDir::WriteFile(const std::string& name, const std::string& bytes) const {
  std::string file = Join(name);
  std::ofstream out(file, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + file);
  return file;
}

std::string TempDir::WriteSparseFile(
    const std::string& name, std::uint64_t size,
    const std::vector<std::pair<std::uint64_t, std::string>>& data) const {
  std::string file = Join(name);
  const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  // ftruncate sets the full size first, leaving holes that read as zeros; once any step fails,
  // written stays false and the later pwrites are skipped.
  bool written = fd >= 0 && ftruncate(fd, static_cast<off_t>(size)) == 0;
  for (const auto& [offset, bytes] : data) {
    written = written && pwrite(fd, bytes.data(), bytes.size(), static_cast<off_t>(offset)) ==
                             static_cast<ssize_t>(bytes.size());
  }
  if (fd >= 0) close(fd);
  if (!written) throw std::runtime_error("cannot write the sparse file " + file);
  return file;
}

std::string TmpfsFolder() {
  constexpr unsigned long kTmpfs = 0x01021994;
  struct statfs status;
  // Both the file system type and write access must match; otherwise the empty string says there
  // is none.
  return statfs("/dev/shm", &status) == 0 && static_cast<unsigned long>(status.f_type) == kTmpfs &&
                 access("/dev/shm", W_OK) == 0
             ? "/dev/shm"
             : "";
}

std::string SparseFileFolder() {
  const std::string tmpfs = TmpfsFolder();
  return tmpfs.empty() ? std::filesystem::temp_directory_path().string() : tmpfs;
}
