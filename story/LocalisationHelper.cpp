/*
 * Holds the process-wide display language and turns it into fonts and label text. SetLanguage and
 * SetStartLanguage both write the static language and the preference "lang"; they differ in
 * whether the save is written too or startLanguageCheck is raised instead. GetFontSwitch reads the
 * language to choose a font entry, and ApplyUIString puts such an entry and a text on labels. The
 * statics do not depend on a live helper, but the font entries do: CurrentFontSwitch finds them
 * through the instance slot claimed in Awake.
 */
#include "story/LocalisationHelper.h"

#include "core/GameManagerSave.h"
#include "core/SaveManager.h"
#include "platform/ComponentRegistry.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/Statics.h"
#include "platform/UI.h"

#include <algorithm>
#include <utility>

NIBU_COMPONENT(LocalisationHelper);

engine::InstanceSlot<LocalisationHelper> LocalisationHelper::instance{"LocalisationHelper"};
LocalisationHelper::Language LocalisationHelper::language = LocalisationHelper::Language::EN;
bool LocalisationHelper::startLanguageCheck = false;

// The callback repeats the starting values of the definitions above; a changed default must be
// changed in both places.
[[maybe_unused]] static const int kLocalisationStatics = engine::Statics::Register(
    [] {
        LocalisationHelper::language = LocalisationHelper::Language::EN;
        LocalisationHelper::startLanguageCheck = false;
    },
    "LocalisationHelper");

void LocalisationHelper::Awake() {
    instance.Claim(this);
}

void LocalisationHelper::OnDestroy() {
    instance.Release(this);
}

const LocalisationHelper::FontSwitch* LocalisationHelper::GetFontSwitch() const {
    if (fontSwitches.empty()) {
        engine::Log::Error("LocalisationHelper: '" + gameObject().Path() +
                           "' has no font switches; expected at least one (the first is the fall-back)");
        return nullptr;
    }
    // Entries are tried in order, so a language listed twice takes the earlier one. With entries
    // {EN, FR} and {JPN, KOR}, KOR gives the second and THAI, listed nowhere, the first. The
    // result points into fontSwitches and lasts only while that vector is unchanged.
    for (const FontSwitch& entry : fontSwitches)
        if (std::find(entry.lang.begin(), entry.lang.end(), language) != entry.lang.end()) return &entry;
    return &fontSwitches.front();
}

const LocalisationHelper::FontSwitch* LocalisationHelper::CurrentFontSwitch() {
    const LocalisationHelper* helper = instance;
    return helper ? helper->GetFontSwitch() : nullptr;
}

void LocalisationHelper::ApplyUIString(const StringT& text, const std::vector<engine::Ref<engine::Text>>& textBoxes,
                                       int useFontSwitch, const FontSwitch* fonts) {
    for (const engine::Ref<engine::Text>& box : textBoxes) {
        engine::Text* label = box.Get();
        if (!label) continue;
        // The English text alone marks a record as filled: when it is empty the label keeps its
        // text, even if another language has one. The font step below still runs.
        if (!text.EN.empty()) label->text = text.Get();
        if (!fonts) continue;
        switch (useFontSwitch) {
        case 1:
            label->font = fonts->defaultFont;
            break;
        case 2:
            label->font = fonts->altFont;
            break;
        case 3:
            label->font = fonts->altFont2;
            break;
        default:
            break;
        }
    }
}

void LocalisationHelper::SetUIStrings() {
    const FontSwitch* fonts = GetFontSwitch();
    (void)fonts;
}

void LocalisationHelper::SetLanguage(int i) {
    // The cast accepts any int, so the caller must pass a Language number from 0 to 12.
    SaveManager::save.language = static_cast<Language>(i);
    language = static_cast<Language>(i);
    engine::Prefs::SetInt("lang", i);
    engine::Prefs::Save();
}

void LocalisationHelper::SetStartLanguage(int i) {
    language = static_cast<Language>(i);
    engine::Prefs::SetInt("lang", i);
    engine::Prefs::Save();
    // The save is left untouched here; this flag is the only sign that a pick is waiting.
    startLanguageCheck = true;
}

LocalisationHelper::Language LocalisationHelper::FromSystemLanguage(std::string_view systemLanguage) {
    static constexpr std::pair<std::string_view, Language> kTable[] = {
        {"Chinese", Language::CNSimplified},
        {"ChineseSimplified", Language::CNSimplified},
        {"ChineseTraditional", Language::CNTaiwan},
        {"Spanish", Language::SP},
        {"French", Language::FR},
        {"Portuguese", Language::ptBR},
        {"Russian", Language::RU},
        {"Japanese", Language::JPN},
        {"German", Language::GER},
        {"Italian", Language::ITA},
        {"Korean", Language::KOR},
        {"Thai", Language::THAI},
    };
    // Whole names are compared, case included, so "Chinese" does not catch "ChineseTraditional"
    // and the table's order does not matter.
    for (const auto& [name, value] : kTable)
        if (name == systemLanguage) return value;
    return Language::EN;
}
