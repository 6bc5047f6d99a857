#include "tools/IntervalParameters.h"
