#include "platform/os/read_lease.h"

namespace os {

// The file was opened without write sharing: no one can open it for writing, on this machine or
// through a file server, until the handle is closed. Nothing more to take or to let go.
ReadLease::~ReadLease() = default;

bool ReadLease::Take(FileHandle) {
  return true;
}

bool ReadLease::Holds() const {
  return true;
}

bool ReadLease::Release() {
  return true;
}

}  // namespace os
