#pragma once
// The localisation helper's process-wide language state and its UI-string refresh, kept beside the
// helper component. SetUIStrings counts its calls and applies no text.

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
