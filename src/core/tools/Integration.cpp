#include "tools/Integration.h"
