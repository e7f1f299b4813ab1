// The global allocator of a test program, which refuses what the program's own rule refuses:
// each refusal goes through the installed new-handler, as memory that has run out does.
#pragma once

#include <cstddef>

/// Defined by each program that links refusing_allocator.cpp: whether a request is refused.
bool AllocationRefused(std::size_t size);
