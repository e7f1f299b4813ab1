// The vector passes, each in a file of its own compiled for its instruction set.
#pragma once

#include "scan/text_scan.h"

namespace QuintrelU {

TextScan ScanTextSse2(const unsigned char* data, std::size_t size);
std::int64_t CountLineEndsSse2(const unsigned char* data, std::size_t size);
TextLineScan ScanTextAndLineEndsSse2(const unsigned char* data, std::size_t size);
TextScan ScanTextAvx2(const unsigned char* data, std::size_t size);
std::int64_t CountLineEndsAvx2(const unsigned char* data, std::size_t size);
TextLineScan ScanTextAndLineEndsAvx2(const unsigned char* data, std::size_t size);
TextScan ScanTextNeon(const unsigned char* data, std::size_t size);
std::int64_t CountLineEndsNeon(const unsigned char* data, std::size_t size);
TextLineScan ScanTextAndLineEndsNeon(const unsigned char* data, std::size_t size);

}  // namespace QuintrelU
