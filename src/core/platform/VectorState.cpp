/*
 * Clears the upper AVX register halves on x86 processors that have them, and does nothing
 * elsewhere.
 */
#include "platform/VectorState.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace curvix {

#if defined(__x86_64__) || defined(__i386__)
namespace {
// The attribute allows AVX in this function alone; hasAvx must be checked before calling it.
__attribute__((target("avx"))) void ZeroUpper() { _mm256_zeroupper(); }
const bool hasAvx = __builtin_cpu_supports("avx");
}  // namespace

void ResetVectorState() {
  if (hasAvx) ZeroUpper();
}
#else
void ResetVectorState() {}
#endif

}  // namespace curvix
