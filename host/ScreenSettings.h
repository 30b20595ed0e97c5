#pragma once
// The small pages' part of the host: the "settings" section of `screen`.

#include <string>

namespace host {

/// "settings": the save's settings values (music, effects, notifications, cloud, review), the
/// settings page's controls when it is open, the info and help popups (texts, alpha, interactable),
/// and the tutorial funnel keys of the preferences. Empty without a UI controller.
std::string SettingsSection();

} // namespace host
