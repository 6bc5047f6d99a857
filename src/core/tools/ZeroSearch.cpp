#include "tools/ZeroSearch.h"
