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
    : folder_(std::move(other.folder_)),
      previous_folder_(std::move(other.previous_folder_)),
      handle_(other.handle_) {
  other.folder_.clear();
  other.previous_folder_.clear();
  other.handle_ = -1;
}

HeldFolder& HeldFolder::operator=(HeldFolder&& other) noexcept {
  if (this != &other) {
    LetGo();
    folder_ = std::move(other.folder_);
    previous_folder_ = std::move(other.previous_folder_);
    handle_ = other.handle_;
    other.folder_.clear();
    other.previous_folder_.clear();
    other.handle_ = -1;
  }
  return *this;
}

HeldFolder::~HeldFolder() {
  LetGo();
}

}  // namespace os
