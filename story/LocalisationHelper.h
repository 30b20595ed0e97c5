#pragma once
// The main scene's language helper, on the object "LocalisationHelper": the display language that
// drives fonts, the date order and the options page (stored in the save and under the preference
// "lang"), the fonts of each language, and the refresh that writes the UI controller's texts and
// fonts into their labels. The game manager forces the language to Simplified Chinese when the
// main scene starts and calls SetUIStrings before the first frame. The editor's push and pull
// tools of the exchange files are not here, nor the references only they use.

#include "platform/Component.h"
#include "platform/InstanceSlot.h"
#include "platform/Ref.h"
#include "platform/Reflect.h"
#include "platform/UI.h"
#include "story/StringT.h"

#include <string>
#include <vector>

class LocalisationHelper : public engine::Behaviour {
  public:
    /// Display languages, by their stored number (the save's `language`, the preference "lang").
    enum class Language : int {
        EN = 0,
        SP = 1,
        FR = 2,
        ptBR = 3,
        RU = 4,
        CNSimplified = 5,
        CNTaiwan = 6,
        JPN = 7,
        GER = 8,
        ITA = 9,
        KOR = 10,
        THAI = 11,
        MY = 12,
    };

    /// The fonts of a set of languages.
    struct FontSwitch {
        static constexpr engine::RecordInfo kRecord{"LocalisationHelper+FontSwitch"};
        std::vector<Language> lang;
        std::string defaultFont; ///< font names as labels hold them
        std::string altFont;
        std::string altFont2;

        template <class V> void Reflect(V& v) {
            v.Field("lang", lang);
            v.Field("defaultFont", defaultFont);
            v.Field("altFont", altFont);
            v.Field("altFont2", altFont2);
        }
    };

    /// The exchange files' wrapper; the general StringTWrapper has the same shape.
    using StringTWrapper = ::StringTWrapper;

    static engine::InstanceSlot<LocalisationHelper> instance; ///< the last helper to wake
    static Language language;                                 ///< drives fonts, the date order and the options page
    static bool startLanguageCheck;                           ///< a first-run pick was made before the save existed

    std::vector<FontSwitch> fontSwitches; ///< the first entry is the fall-back
    std::vector<StringT> characterNames;  ///< the cast's names, for the editor tools

    template <class V> void Reflect(V& v) {
        v.Field("fontSwitches", fontSwitches);
        v.Field("characterNames", characterNames);
    }
    template <class M> static void ReflectMethods(M& m) {
        m.Method("SetUIStrings", &LocalisationHelper::SetUIStrings);
        m.Method("SetLanguage", &LocalisationHelper::SetLanguage);
        m.Method("SetStartLanguage", &LocalisationHelper::SetStartLanguage);
    }

    /// The first font switch whose `lang` holds `language`, else the first; null when there are
    /// none (logged).
    const FontSwitch* GetFontSwitch() const;
    /// The font switch of the live helper; null without one.
    static const FontSwitch* CurrentFontSwitch();

    /// Each UI string of the UI controller into its labels (when its English text is set) with the
    /// font its useFontSwitch picks (1, 2, 3; other values keep the label's font); then the diary
    /// page refreshes its fonts.
    void SetUIStrings();
    /// One UI string into its labels: the text when its English text is set, then the font that
    /// useFontSwitch picks from `fonts` (none: fonts kept).
    static void ApplyUIString(const StringT& text, const std::vector<engine::Ref<engine::Text>>& textBoxes, int useFontSwitch,
                              const FontSwitch* fonts);
    /// The options page's pick: the save's language, `language` and "lang" (preferences saved).
    void SetLanguage(int i);
    /// The first-run pick before a save exists: `language` and "lang" (preferences saved), and
    /// startLanguageCheck so the game manager copies it into the new save.
    void SetStartLanguage(int i);

    /// The language number the system language gives on a first run: Chinese and Simplified
    /// Chinese 5, Traditional Chinese 6, Spanish 1, French 2, Portuguese 3, Russian 4, Japanese 7,
    /// German 8, Italian 9, Korean 10, Thai 11, anything else 0. Malay has no mapping.
    static Language FromSystemLanguage(std::string_view systemLanguage);

    void Awake() override;
    void OnDestroy() override;
};

NIBU_REFLECT_ENUM(LocalisationHelper::Language, "LocalisationHelper+Language", {"EN", LocalisationHelper::Language::EN},
                  {"SP", LocalisationHelper::Language::SP}, {"FR", LocalisationHelper::Language::FR},
                  {"ptBR", LocalisationHelper::Language::ptBR}, {"RU", LocalisationHelper::Language::RU},
                  {"CNSimplified", LocalisationHelper::Language::CNSimplified},
                  {"CNTaiwan", LocalisationHelper::Language::CNTaiwan}, {"JPN", LocalisationHelper::Language::JPN},
                  {"GER", LocalisationHelper::Language::GER}, {"ITA", LocalisationHelper::Language::ITA},
                  {"KOR", LocalisationHelper::Language::KOR}, {"THAI", LocalisationHelper::Language::THAI},
                  {"MY", LocalisationHelper::Language::MY});
