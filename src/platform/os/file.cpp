/*
 * Tests existence and opens, then makes the first read only after a good open; a failed read goes
 * to first->code, not the result.
 */
#include "platform/os/file.h"
#include "platform/os/error_codes.h"
#include "platform/os/path.h"

namespace os {

int OpenExistingFileAndReadStepByStep(const char* full_path, FileHandle* handle, FirstRead* first) {
  if (const int existence = TestExistence(full_path); existence != 0) return existence;
  const int code = OpenFileForReading(full_path, handle);
  if (code == 0)
    first->code = ReadFromFile(*handle, first->buffer, first->size, &first->bytes_read);
  return code;
}

}  // namespace os
