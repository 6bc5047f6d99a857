// The Evaluate command without its window: the typed function or a graph
// chosen from the list, evaluated at the x box's value.
#pragma once
