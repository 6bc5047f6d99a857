#include "tools/AnalyzeText.h"
