/*
 * Supplies 32-byte AVX2 operations to the shared templated passes and exports the three AVX2 entry
 * points that the x86 kernel table lists.
 */
#include <immintrin.h>

#include "scan/text_scan_simd.h"
#include "scan/text_scan_vector.h"

namespace QuintrelU {
namespace {

struct Avx2 {
  using Vector = __m256i;
  static Vector Zero() { return _mm256_setzero_si256(); }
  static Vector Splat(char byte) { return _mm256_set1_epi8(byte); }
  static Vector Load(const unsigned char* p) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
  }
  static Vector Equal(Vector a, Vector b) { return _mm256_cmpeq_epi8(a, b); }
  static Vector Or(Vector a, Vector b) { return _mm256_or_si256(a, b); }
  // Compare lanes are 0xFF on a match, so subtracting one adds one to a byte counter.
  static Vector Subtract(Vector a, Vector b) { return _mm256_sub_epi8(a, b); }
  static bool Any(Vector a) { return !_mm256_testz_si256(a, a); }
  static std::int64_t SumBytes(Vector a) {
    const __m256i sums = _mm256_sad_epu8(a, _mm256_setzero_si256());
    const __m128i halves =
        _mm_add_epi64(_mm256_castsi256_si128(sums), _mm256_extracti128_si256(sums, 1));
    // The SAD leaves a sum of eight bytes in each 64-bit lane, and the halves and then the lanes
    // are added. The total is at most 32 × 252 = 8064, which fits the low 32 bits read here.
    return _mm_cvtsi128_si32(halves) + _mm_cvtsi128_si32(_mm_unpackhi_epi64(halves, halves));
  }
};

}  // namespace

// Each entry point only instantiates the shared pass with Avx2.
TextScan ScanTextAvx2(const unsigned char* data, std::size_t size) {
  return ScanTextWith<Avx2>(data, size);
}

std::int64_t CountLineEndsAvx2(const unsigned char* data, std::size_t size) {
  return CountLineEndsWith<Avx2>(data, size);
}

TextLineScan ScanTextAndLineEndsAvx2(const unsigned char* data, std::size_t size) {
  return ScanTextAndLineEndsWith<Avx2>(data, size);
}

}  // namespace QuintrelU
