/*
 * Probes a folder by making a one-byte file in a scratch directory there and taking, then
 * releasing, a read lease on it; an empty result means both steps succeeded.
 */
#include "lease_probe.h"

#include <fcntl.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <sstream>

#include "platform/os/read_lease.h"
#include "temp_dir.h"

std::string WhyNoLeaseIn(const std::string& folder) {
  const TempDir probe(folder);
  const std::string path = probe.WriteFile("probe", "\t");
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return "cannot open a file in " + folder;
  os::ReadLease lease;
  const bool taken = lease.Take(fd) && lease.Release();
  struct statfs status = {};
  // The file system type is read only for the message; a failed fstatfs leaves it zero.
  static_cast<void>(fstatfs(fd, &status));
  close(fd);
  if (taken) return "";
  std::ostringstream why;
  why << "the program takes no read lease in " << folder << " (file system type " << std::hex
      << std::showbase << static_cast<unsigned long>(status.f_type)
      << "), and shares no file among workers there";
  return why.str();
}
