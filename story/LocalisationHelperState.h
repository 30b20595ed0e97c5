#pragma once
// The localisation helper's process-wide language state and its UI-string refresh, beside the
// helper component until it carries them itself.
// Least body: the statics and a counted SetUIStrings; text and languages replace it.

#include "story/LocalisationHelper.h"

struct LocalisationHelperState {
    /// The language that drives fonts, the date order and the options page.
    static LocalisationHelper::Language language;
    /// A first-run pick was made before the save existed; the game manager copies it into the save.
    static bool startLanguageCheck;
    static int uiStringRefreshes; ///< SetUIStrings calls

    /// Applies the localised UI strings to the UI controller's text boxes.
    static void SetUIStrings() { ++uiStringRefreshes; }
};
