/*
 * Fills a label with its text record at start and, once per process, settles the display language
 * first. The order matters: the language has to be in place before the record is read, so Start
 * makes the decision ahead of looking for its label.
 */
#include "story/LocalisedText.h"

#include "core/GameManager.h"
#include "core/GameManagerSave.h"
#include "core/SaveManager.h"
#include "platform/ComponentRegistry.h"
#include "platform/Device.h"
#include "platform/GameObject.h"
#include "platform/Json.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/Statics.h"
#include "story/LocalisationHelper.h"

NIBU_COMPONENT(LocalisedText);

bool LocalisedText::loadedLang = false;

[[maybe_unused]] static const int kLocalisedTextStatics =
    engine::Statics::Register([] { LocalisedText::loadedLang = false; }, "LocalisedText");

void LocalisedText::DecideLanguage() {
    using Language = LocalisationHelper::Language;
    if (engine::Prefs::HasKey(SaveManager::kPrefKey)) {
        const std::string stored = SaveManager::GetJsonSave();
        if (stored != SaveManager::kNewSaveMarker && !stored.empty()) {
            GameManager::Save record;
            std::string error;
            // A record that parses ends the decision here, and "lang" is not written. A failed
            // parse is logged and falls through to the system language below.
            if (engine::json::FromJsonText(stored, record, &error)) {
                LocalisationHelper::language = record.language;
                return;
            }
            engine::Log::Warning("LocalisedText: the preference \"save\" does not parse as a save record (" + error +
                                 "); the language follows the system language");
        }
    }
    const Language picked = LocalisationHelper::FromSystemLanguage(engine::Device::SystemLanguage());
    LocalisationHelper::language = picked;
    engine::Prefs::SetInt("lang", static_cast<int>(picked));
}

void LocalisedText::Start() {
    if (!loadedLang) {
        // Set before the game manager test, so the decision counts as made even where a game
        // manager lives and later labels skip it too.
        loadedLang = true;
        // In the main scene the game manager has already set the language (and the save's) when
        // it woke; a first decision made here would undo that.
        if (!GameManager::instance) DecideLanguage();
    }
    engine::Text* label = TextComponent.Get();
    // The scene's reference wins; the Text on the same object is only looked up when that is
    // empty.
    if (!label) label = GetComponent<engine::Text>();
    if (!label) {
        engine::Log::Error("LocalisedText: '" + gameObject().Path() +
                           "' has no label; expected TextComponent or a Text on the same object");
        return;
    }
    // The record is read once; this component does not rewrite the label if the language changes
    // later.
    label->text = text.Get();
}
