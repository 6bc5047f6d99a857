// The boxes of the Evaluate, Analyze and Integrate windows as the settings
// store keeps them: texts exactly as typed, the mode as a number, the
// absolute-value box, Analyze's notes and Trace's tangent as Booleans.
#include "tools/ToolSettings.h"

namespace curvix {

namespace {

// These names are the keys in the store, shared by each load and save pair. Renaming one leaves
// values already saved under the old name unread, so the load falls back to its default.
constexpr const char* KeyFunction = "Function";
constexpr const char* KeyX = "X";
constexpr const char* KeyMin = "Min";
constexpr const char* KeyMax = "Max";
constexpr const char* KeyPrecision = "Precision";
constexpr const char* KeySteps = "Steps";
constexpr const char* KeyPrecisionType = "PrecisionType";
constexpr const char* KeyByAbsValue = "ByAbsValue";
constexpr const char* KeyNotePoles = "NotePoles";
constexpr const char* KeyTangent = "Tangent";

// Loading compares with PrecisionModeType alone, so a stored 2, 0 or 7 all mean the steps mode.
// Saving writes only 1 or 2.
constexpr int32_t PrecisionModeType = 1;
constexpr int32_t StepsModeType = 2;

}  // namespace

EvaluateTexts LoadEvaluateTexts(const SettingsStore& store) {
  // A default-constructed struct supplies the fallbacks, so the defaults stay in the struct's
  // member initializers and are not repeated here.
  const EvaluateTexts defaults;
  EvaluateTexts texts;
  texts.Function = store.GetSetting(SectionEvaluate, KeyFunction, defaults.Function);
  texts.X = store.GetSetting(SectionEvaluate, KeyX, defaults.X);
  return texts;
}

void SaveEvaluateTexts(SettingsStore& store, const EvaluateTexts& texts) {
  store.SaveSetting(SectionEvaluate, KeyFunction, texts.Function);
  store.SaveSetting(SectionEvaluate, KeyX, texts.X);
}

// Analyze and Integrate use the same key names. The section chosen from window is what keeps their
// boxes apart, so load and save must both go through SectionOf.
IntervalTexts LoadIntervalTexts(const SettingsStore& store, ToolWindow window) {
  const std::string section = SectionOf(window);
  const IntervalTexts defaults;
  IntervalTexts texts;
  texts.Min = store.GetSetting(section, KeyMin, defaults.Min);
  texts.Max = store.GetSetting(section, KeyMax, defaults.Max);
  texts.Precision = store.GetSetting(section, KeyPrecision, defaults.Precision);
  texts.Steps = store.GetSetting(section, KeySteps, defaults.Steps);
  // Any number but 1 selects the steps; a text that is no number reads as 1.
  texts.PrecisionMode =
      store.GetLong(section, KeyPrecisionType, PrecisionModeType) == PrecisionModeType;
  return texts;
}

void SaveIntervalTexts(SettingsStore& store, ToolWindow window, const IntervalTexts& texts) {
  const std::string section = SectionOf(window);
  store.SaveSetting(section, KeyMin, texts.Min);
  store.SaveSetting(section, KeyMax, texts.Max);
  store.SaveSetting(section, KeyPrecision, texts.Precision);
  // Precision and Steps are both saved whichever mode is on, so the text of the box not in use is
  // still there when the user switches modes.
  store.SaveSetting(section, KeySteps, texts.Steps);
  store.SaveLong(section, KeyPrecisionType,
                 texts.PrecisionMode ? PrecisionModeType : StepsModeType);
}

bool LoadByAbsValue(const SettingsStore& store) {
  // The fallback here is true, unlike that of the other two Booleans, so absolute values are on
  // until a choice has been saved.
  return store.GetBool(SectionIntegrate, KeyByAbsValue, true);
}

void SaveByAbsValue(SettingsStore& store, bool byAbsValue) {
  store.SaveBool(SectionIntegrate, KeyByAbsValue, byAbsValue);
}

bool LoadNotePoles(const SettingsStore& store) {
  return store.GetBool(SectionAnalyze, KeyNotePoles, false);
}

void SaveNotePoles(SettingsStore& store, bool notePoles) {
  store.SaveBool(SectionAnalyze, KeyNotePoles, notePoles);
}

bool LoadTraceTangent(const SettingsStore& store) { return store.GetBool(SectionTrace, KeyTangent, false); }

void SaveTraceTangent(SettingsStore& store, bool tangent) { store.SaveBool(SectionTrace, KeyTangent, tangent); }

}  // namespace curvix
