#pragma once
// The main scene's text-language holder: the one list of display languages, which the save record
// stores and every text record (StringT) reads by. The language state lives in
// story/LocalisationHelperState.h.

#include "platform/Component.h"
#include "platform/Reflect.h"

class LocalisationHelper : public engine::Behaviour {
  public:
    /// Display languages, by their stored number. CUSTOM is the player's custom translation, which
    /// only text records read; the language pick never offers it.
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
        CUSTOM = 13,
    };
};

NIBU_REFLECT_ENUM(LocalisationHelper::Language, "LocalisationHelper+Language", {"EN", LocalisationHelper::Language::EN},
                  {"SP", LocalisationHelper::Language::SP}, {"FR", LocalisationHelper::Language::FR},
                  {"ptBR", LocalisationHelper::Language::ptBR}, {"RU", LocalisationHelper::Language::RU},
                  {"CNSimplified", LocalisationHelper::Language::CNSimplified},
                  {"CNTaiwan", LocalisationHelper::Language::CNTaiwan}, {"JPN", LocalisationHelper::Language::JPN},
                  {"GER", LocalisationHelper::Language::GER}, {"ITA", LocalisationHelper::Language::ITA},
                  {"KOR", LocalisationHelper::Language::KOR}, {"THAI", LocalisationHelper::Language::THAI},
                  {"MY", LocalisationHelper::Language::MY}, {"CUSTOM", LocalisationHelper::Language::CUSTOM});
