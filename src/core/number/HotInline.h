// The evaluator's arithmetic is a few instructions an operation; left to its
// own judgement the compiler calls some of it out of line from the node
// functions, and the call then costs more than the work. Those helpers force
// it in.
#pragma once

#if defined(__GNUC__) || defined(__clang__)
#define CURVIX_HOT_INLINE [[gnu::always_inline]] inline
#else
#define CURVIX_HOT_INLINE inline
#endif
