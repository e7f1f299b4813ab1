#include <fcntl.h>
#include <signal.h>
#include <sys/vfs.h>

#include <atomic>

#include "platform/os/read_lease.h"

namespace os {
namespace {

// The kernel tells the holder of a lease that a writer waits with this signal, whose default
// action ends the process.
constexpr int kBreakSignal = SIGIO;

// Set by the signal's handler; the lease's owner reads it. A lock-free atomic is safe in both.
std::atomic<bool> g_broken{false};
static_assert(std::atomic<bool>::is_always_lock_free, "a signal handler may store it");
struct sigaction g_action_before;

void NoteBreak(int) {
  g_broken.store(true, std::memory_order_relaxed);
}

// A lease speaks only for the writers of this kernel: on a network or FUSE file system, or in a
// file system image written by a virtual machine, the bytes can change without any open here.
bool WrittenOnlyThroughThisKernel(int fd) {
  struct statfs status;
  if (fstatfs(fd, &status) != 0) return false;
  switch (static_cast<unsigned long>(status.f_type)) {
    case 0xEF53UL:      // ext2, ext3, ext4
    case 0x58465342UL:  // xfs
    case 0x9123683EUL:  // btrfs
    case 0x01021994UL:  // tmpfs
    case 0x858458F6UL:  // ramfs
    case 0xF2F52010UL:  // f2fs
    case 0x794C7630UL:  // overlayfs
    case 0xCA451A4EUL:  // bcachefs
    case 0x3153464AUL:  // jfs
    case 0x52654973UL:  // reiserfs
    case 0x4244UL:      // hfs
    case 0x482BUL:      // hfs+
    case 0x3434UL:      // nilfs2
    case 0x4D44UL:      // vfat, msdos
    case 0x2011BAB0UL:  // exfat
    case 0x5346544EUL:  // ntfs, ntfs3
      return true;
    default:
      return false;
  }
}

}  // namespace

ReadLease::~ReadLease() {
  if (taken_) static_cast<void>(Release());
}

bool ReadLease::Take(FileHandle file) {
  const int fd = static_cast<int>(file);
  if (taken_ || !WrittenOnlyThroughThisKernel(fd)) return false;
  struct sigaction on_break = {};
  on_break.sa_handler = NoteBreak;
  on_break.sa_flags = SA_RESTART;
  sigemptyset(&on_break.sa_mask);
  g_broken.store(false);
  if (sigaction(kBreakSignal, &on_break, &g_action_before) != 0) return false;
  // Refused while anyone has the file open for writing or mapped writable (EAGAIN), for another
  // user's file (EACCES), or where leases are off: every refusal means one pass.
  if (fcntl(fd, F_SETLEASE, F_RDLCK) != 0) {
    static_cast<void>(sigaction(kBreakSignal, &g_action_before, nullptr));
    return false;
  }
  file_ = file;
  taken_ = true;
  return true;
}

bool ReadLease::Holds() const {
  return !taken_ || !g_broken.load(std::memory_order_relaxed);
}

// While a break is under way, or after the kernel has ended the lease itself (its break time
// passed, say while the process was stopped), the lease reads as F_UNLCK.
bool ReadLease::Release() {
  if (!taken_) return false;
  const int fd = static_cast<int>(file_);
  const bool held = fcntl(fd, F_GETLEASE) == F_RDLCK && Holds();
  taken_ = false;
  static_cast<void>(fcntl(fd, F_SETLEASE, F_UNLCK));
  // A break signal, once sent, is handled by the time the call that let go returns, as the
  // counting threads have ended; none is sent after. Only now may the old action come back.
  static_cast<void>(sigaction(kBreakSignal, &g_action_before, nullptr));
  return held;
}

}  // namespace os
