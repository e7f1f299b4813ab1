// The size of the chunks that workers share a large file in: the tests build their files and
// their faults around it, and a unit test holds the program to it.
#pragma once

#include <cstddef>

constexpr std::size_t kChunkSize = std::size_t{8} << 20;
