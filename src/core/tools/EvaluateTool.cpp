#include "tools/EvaluateTool.h"
