// Process-wide start and end, and what the failure report tells of where an error arose.
#pragma once

#include <cstddef>
#include <cstdint>

namespace os {

/// Makes a failed write an error code rather than a signal that ends the run, and keeps the run
/// from waiting on any dialog.
void PrepareProcess();

[[noreturn]] void ExitProcess(int exit_code);

/// How many processors this process may run on (its affinity), at least 1.
unsigned ProcessorCount();

// Found and told without allocating: the failure report of exhausted memory needs them.
struct CodeLocation {
  // The module's file name without its directory, in the active code page: up to 255 UTF-16
  // units, each at most 3 bytes in UTF-8.
  char module_name[768];
  std::uint32_t offset;  // from the start of that module
};

CodeLocation LocateCode(const void* address);

/// Turns the failure report's text, in place, from the active (ANSI) code page into the OEM code
/// page, through buffers of its own on the stack; gives the new length, at most capacity. Under
/// the UTF-8 active code page the OEM code page is UTF-8 too; the console's output code page is a
/// setting of its own, which this leaves alone. A text that cannot be converted, or would not
/// fit, is left as it is.
std::size_t ToOemText(char* text, std::size_t length, std::size_t capacity);

}  // namespace os
