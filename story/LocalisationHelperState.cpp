/*
 * Defines the static fields of LocalisationHelperState and registers a callback that returns them
 * to their starting values.
 */
#include "story/LocalisationHelperState.h"

#include "platform/Statics.h"

LocalisationHelper::Language LocalisationHelperState::language = LocalisationHelper::Language::EN;
bool LocalisationHelperState::startLanguageCheck = false;
int LocalisationHelperState::uiStringRefreshes = 0;

// These are separate variables from LocalisationHelper's statics; resetting one set leaves the
// other alone.
[[maybe_unused]] static const int kLocalisationStatics = engine::Statics::Register(
    [] {
        LocalisationHelperState::language = LocalisationHelper::Language::EN;
        LocalisationHelperState::startLanguageCheck = false;
        LocalisationHelperState::uiStringRefreshes = 0;
    },
    "LocalisationHelperState");
