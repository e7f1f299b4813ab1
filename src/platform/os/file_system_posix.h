// What the file system that holds an open file stands behind.
#pragma once

namespace os {

/// Whether every write to the file passes through this kernel, on a file system whose size of a
/// regular file is the count of its bytes: a local disk or memory file system. False for a
/// network or FUSE file system, for procfs, sysfs and debugfs (whose sizes are 0 or a guess),
/// and where the type cannot be had.
bool OnFileSystemOfThisKernel(int fd);

}  // namespace os
