#include "app/ToolSettings.h"
