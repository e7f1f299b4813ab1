#include "platform/os/file.h"
#include "platform/os/error_codes.h"
#include "platform/os/path.h"

#include <utility>

namespace os {

int OpenExistingFileAndReadStepByStep(const char* full_path, FileHandle* handle, FirstRead* first) {
  if (const int existence = TestExistence(full_path); existence != 0) return existence;
  const int code = OpenFileForReading(full_path, handle);
  if (code == 0)
    first->code = ReadFromFile(*handle, first->buffer, first->size, &first->bytes_read);
  return code;
}

HeldFolder::HeldFolder(HeldFolder&& other) noexcept
    : folder_(std::exchange(other.folder_, {})),
      previous_folder_(std::exchange(other.previous_folder_, {})),
      handle_(std::exchange(other.handle_, -1)) {}

HeldFolder& HeldFolder::operator=(HeldFolder&& other) noexcept {
  if (this != &other) {
    LetGo();
    folder_ = std::exchange(other.folder_, {});
    previous_folder_ = std::exchange(other.previous_folder_, {});
    handle_ = std::exchange(other.handle_, -1);
  }
  return *this;
}

HeldFolder::~HeldFolder() {
  LetGo();
}

}  // namespace os
