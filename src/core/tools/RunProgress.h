// How a long run (a zero search, an integration) reports how far it got and
// learns that the user gave up. Called now and then from the run's loop, with
// done out of total (any units the run likes); returning false abandons the
// run at once. An empty function never abandons.
#pragma once

#include <cstdint>
#include <functional>

namespace curvix {

using RunProgress = std::function<bool(int64_t done, int64_t total)>;

}  // namespace curvix
