#include <windows.h>

#include <cstring>

#include "platform/os/process.h"

namespace os {

// A batch file must never wait on a "drive not ready" or similar dialog.
void PrepareProcess() {
  SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
}

void ExitProcess(int exit_code) {
  ::ExitProcess(static_cast<UINT>(exit_code));
}

unsigned ProcessorCount() {
  DWORD_PTR process_mask = 0;
  DWORD_PTR system_mask = 0;
  if (!GetProcessAffinityMask(GetCurrentProcess(), &process_mask, &system_mask)) return 1;
  unsigned count = 0;
  for (; process_mask != 0; process_mask &= process_mask - 1) ++count;
  return count > 0 ? count : 1;
}

// The module's path whole, however long: in the UTF-8 code page a path of fewer than MAX_PATH
// characters can take more than MAX_PATH bytes, which GetModuleFileNameA would cut (or, under
// Wine, leave unterminated). Static, as the stack of a failing run may be short; gives its length.
const wchar_t* ModulePath(HMODULE module, DWORD* length) {
  constexpr DWORD kLongestPath = 32768;
  static wchar_t path[kLongestPath];
  *length = GetModuleFileNameW(module, path, kLongestPath);
  if (*length == 0 && module != nullptr) *length = GetModuleFileNameW(nullptr, path, kLongestPath);
  return path;
}

CodeLocation LocateCode(const void* address) {
  MEMORY_BASIC_INFORMATION region = {};
  std::uintptr_t base = 0;
  HMODULE module = nullptr;
  if (address != nullptr && VirtualQuery(address, &region, sizeof region) != 0) {
    base = reinterpret_cast<std::uintptr_t>(region.AllocationBase);
    module = static_cast<HMODULE>(region.AllocationBase);
  }
  DWORD length = 0;
  const wchar_t* path = ModulePath(module, &length);
  DWORD name_start = length;
  while (name_start > 0 && path[name_start - 1] != L'\\') --name_start;
  CodeLocation location = {};
  const int bytes =
      WideCharToMultiByte(CP_ACP, 0, path + name_start, static_cast<int>(length - name_start),
                          location.module_name, sizeof location.module_name - 1, nullptr, nullptr);
  location.module_name[bytes > 0 ? bytes : 0] = '\0';
  const auto at = reinterpret_cast<std::uintptr_t>(address);
  location.offset = static_cast<std::uint32_t>(base != 0 && at >= base ? at - base : 0);
  return location;
}

// CharToOemA would allocate a buffer of its own, and leave the text as it was, reporting
// success, when none can be had.
std::size_t ToOemText(char* text, std::size_t length, std::size_t capacity) {
  constexpr int kMostCharacters = 2048;
  wchar_t wide[kMostCharacters];
  char oem[kMostCharacters * 4];
  if (length == 0 || length > kMostCharacters) return length;
  const int characters =
      MultiByteToWideChar(CP_ACP, 0, text, static_cast<int>(length), wide, kMostCharacters);
  if (characters == 0) return length;
  const int bytes =
      WideCharToMultiByte(CP_OEMCP, 0, wide, characters, oem, sizeof oem, nullptr, nullptr);
  if (bytes == 0 || static_cast<std::size_t>(bytes) > capacity) return length;
  std::memcpy(text, oem, static_cast<std::size_t>(bytes));
  return static_cast<std::size_t>(bytes);
}

}  // namespace os
