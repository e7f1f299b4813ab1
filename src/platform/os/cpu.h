// What the processor can run, for choosing the fastest counting pass. Each processor family's
// questions are answered, and asked, only in its own build (cpu_x86.cpp, cpu_arm64.cpp).
#pragma once

namespace os {

bool CpuHasSse2();
bool CpuHasAvx2();
bool CpuHasNeon();

}  // namespace os
