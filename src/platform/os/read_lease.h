// Several readers of one file add up to one pass only if no one writes the file while they read
// it. The system's promise of that, where it gives one.
#pragma once

#include "platform/os/file.h"

namespace os {

/// The promise that no one writes an open file until it is let go. On Linux, a read lease on a
/// file system whose every write passes through this kernel: a writer's open breaks it, and is
/// held until the lease is let go; the file's size and change time, the same when it is let go
/// as when it was taken, cover what no open for writing does (a truncating open for reading).
/// On Windows, the share mode the file was opened with, which keeps writers out for as long as
/// the handle is open. One lease at a time in a process, taken and let go on one thread: the
/// threads that this one starts meanwhile are told of a break, whatever signals it had blocked.
class ReadLease {
 public:
  ReadLease() = default;
  ~ReadLease();
  ReadLease(const ReadLease&) = delete;
  ReadLease& operator=(const ReadLease&) = delete;

  /// Asks for the promise on an open file; false, with nothing held, when it cannot be had, or
  /// while another lease of this process is held.
  [[nodiscard]] bool Take(FileHandle file);

  /// False once a writer has asked for the taken file, or the process was told to stop: what is
  /// read from then on may be of another version. Cheap, and safe on any thread.
  bool Holds() const;

  /// Lets go at once, so that a waiting writer goes on. True when the promise held from Take
  /// until now.
  [[nodiscard]] bool Release();

 private:
  FileHandle file_ = 0;
  bool taken_ = false;
};

}  // namespace os
