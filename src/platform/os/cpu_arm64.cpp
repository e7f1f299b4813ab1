#include "platform/os/cpu.h"

namespace os {

// Advanced SIMD (NEON) is part of every aarch64 processor.
bool CpuHasNeon() {
  return true;
}

}  // namespace os
