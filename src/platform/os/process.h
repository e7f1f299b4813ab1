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
  char module_name[260];  // the module's file name without its directory
  std::uint32_t offset;   // from the start of that module
};

CodeLocation LocateCode(const void* address);

/// Turns the failure report's text, in place, into the console's code page, through buffers of
/// its own on the stack; gives the new length, at most capacity. A text that cannot be converted
/// is left as it is.
std::size_t ToOemText(char* text, std::size_t length, std::size_t capacity);

}  // namespace os
