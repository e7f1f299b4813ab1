#include <linux/magic.h>
#include <sys/vfs.h>

#include "platform/os/file_system_posix.h"

// The file systems' own numbers where an older <linux/magic.h> lacks their names.
#ifndef BCACHEFS_SUPER_MAGIC
#define BCACHEFS_SUPER_MAGIC 0xCA451A4E
#endif
#ifndef JFS_SUPER_MAGIC
#define JFS_SUPER_MAGIC 0x3153464A
#endif
#ifndef HFS_SUPER_MAGIC
#define HFS_SUPER_MAGIC 0x4244
#endif
#ifndef HFSPLUS_SUPER_MAGIC
#define HFSPLUS_SUPER_MAGIC 0x482B
#endif
#ifndef NTFS_SB_MAGIC
#define NTFS_SB_MAGIC 0x5346544E
#endif
#ifndef NTFS3_SUPER_MAGIC
#define NTFS3_SUPER_MAGIC 0x7366746E
#endif
#ifndef EXFAT_SUPER_MAGIC
#define EXFAT_SUPER_MAGIC 0x2011BAB0
#endif

namespace os {

// On a network or FUSE file system, or in a file system image written by a virtual machine, the
// bytes can change without any open here, and a size can lag behind them; procfs and its kin
// make their text as it is read. A file system whose type cannot be had is taken for one of
// those.
bool OnFileSystemOfThisKernel(int fd) {
  struct statfs status;
  if (fstatfs(fd, &status) != 0) return false;
  switch (static_cast<unsigned long>(status.f_type)) {
    case EXT4_SUPER_MAGIC:  // ext2 and ext3 too
    case XFS_SUPER_MAGIC:
    case BTRFS_SUPER_MAGIC:
    case TMPFS_MAGIC:
    case RAMFS_MAGIC:
    case F2FS_SUPER_MAGIC:
    case OVERLAYFS_SUPER_MAGIC:
    case BCACHEFS_SUPER_MAGIC:
    case JFS_SUPER_MAGIC:
    case REISERFS_SUPER_MAGIC:
    case HFS_SUPER_MAGIC:
    case HFSPLUS_SUPER_MAGIC:
    case NILFS_SUPER_MAGIC:
    case MSDOS_SUPER_MAGIC:  // vfat too
    case EXFAT_SUPER_MAGIC:
    case NTFS_SB_MAGIC:  // the old driver
    case NTFS3_SUPER_MAGIC:
      return true;
    default:
      return false;
  }
}

}  // namespace os
