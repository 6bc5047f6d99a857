// Some libraries (seen with Qt's start-up) return with the upper halves of
// the AVX registers still in use. Code built for plain SSE, as ours is, then
// runs many times slower on every floating-point instruction (measured: a
// sin() loop 15 times slower) until the state is cleared. Long loops call this
// first; it does nothing where AVX does not exist.
#pragma once

namespace curvix {

void ResetVectorState();

}  // namespace curvix
