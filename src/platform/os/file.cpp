#include "platform/os/file.h"
#include "platform/os/error_codes.h"
#include "platform/os/path.h"

namespace os {

int OpenExistingFileStepByStep(const char* full_path, FileHandle* handle, OpenedFileKind* kind) {
  if (const int existence = TestExistence(full_path); existence != 0) return existence;
  const int code = OpenFileForReading(full_path, handle);
  if (code == 0) {
    kind->size = 0;
    kind->is_regular = SizeOfRegularFile(*handle, &kind->size);
  }
  return code;
}

}  // namespace os
