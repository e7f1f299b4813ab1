/*
 * Supplies 16-byte NEON operations to the shared templated passes and exports the three NEON entry
 * points that the ARM kernel table lists.
 */
#include <arm_neon.h>

#include "scan/text_scan_simd.h"
#include "scan/text_scan_vector.h"

namespace QuintrelU {
namespace {

struct Neon {
  using Vector = uint8x16_t;
  static Vector Zero() { return vdupq_n_u8(0); }
  // The cast through uint8_t keeps every byte's bit pattern in the unsigned lanes.
  static Vector Splat(char byte) { return vdupq_n_u8(static_cast<std::uint8_t>(byte)); }
  static Vector Load(const unsigned char* p) { return vld1q_u8(p); }
  static Vector Equal(Vector a, Vector b) { return vceqq_u8(a, b); }
  static Vector Or(Vector a, Vector b) { return vorrq_u8(a, b); }
  static Vector Subtract(Vector a, Vector b) { return vsubq_u8(a, b); }
  // Compare lanes are 0 or 0xFF, so a nonzero maximum across the lanes means some lane matched.
  static bool Any(Vector a) { return vmaxvq_u8(a) != 0; }
  // 16 lanes of at most 255 each: the widening sum cannot overflow its 16 bits.
  static std::int64_t SumBytes(Vector a) { return vaddlvq_u8(a); }
};

}  // namespace

TextScan ScanTextNeon(const unsigned char* data, std::size_t size) {
  return ScanTextWith<Neon>(data, size);
}

std::int64_t CountLineEndsNeon(const unsigned char* data, std::size_t size) {
  return CountLineEndsWith<Neon>(data, size);
}

TextLineScan ScanTextAndLineEndsNeon(const unsigned char* data, std::size_t size) {
  return ScanTextAndLineEndsWith<Neon>(data, size);
}

}  // namespace QuintrelU
