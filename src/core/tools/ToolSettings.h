// What the four tools keep in the settings store besides their window
// positions (AppSettings.h has those): the texts of their boxes, stored
// exactly as typed and checked only when used. They belong to the tools, which
// reach the store through core/app; core/app knows nothing of the tools.
#pragma once

#include <string>

#include "app/AppSettings.h"
#include "app/SettingsStore.h"
#include "tools/IntervalParameters.h"

namespace curvix {

// Section "Evaluate": "Function" ("" by default) and "X" ("0").
struct EvaluateTexts {
  std::string Function;
  std::string X = "0";
};
EvaluateTexts LoadEvaluateTexts(const SettingsStore& store);
// "Function", then "X".
void SaveEvaluateTexts(SettingsStore& store, const EvaluateTexts& texts);

// Sections "Analyze" and "Integrate" (window Analyze or Integrate): "Min",
// "Max", "Precision", "Steps" ("-10", "10", "0.05", "200") and "PrecisionType"
// (1 the precision mode, any other number the steps mode; a text that is not
// a number counts as the default, 1).
IntervalTexts LoadIntervalTexts(const SettingsStore& store, ToolWindow window);
// "Min", "Max", "Precision", "Steps", then "PrecisionType" as "1" or "2".
void SaveIntervalTexts(SettingsStore& store, ToolWindow window, const IntervalTexts& texts);

// Integrate's "ByAbsValue": true by default.
bool LoadByAbsValue(const SettingsStore& store);
void SaveByAbsValue(SettingsStore& store, bool byAbsValue);

// Analyze's "NotePoles" (Note poles, jumps and touching roots): false by
// default, so Analyze lists only its zeroes until it is turned on.
bool LoadNotePoles(const SettingsStore& store);
void SaveNotePoles(SettingsStore& store, bool notePoles);

// Trace's "Tangent" (the tangent drawn at the traced sample): false by
// default, so Trace draws its cross alone until it is turned on.
bool LoadTraceTangent(const SettingsStore& store);
void SaveTraceTangent(SettingsStore& store, bool tangent);

}  // namespace curvix
