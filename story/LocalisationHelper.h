#pragma once
// The main scene's text-language holder; so far only the language list the save record stores.

#include "platform/Component.h"
#include "platform/Reflect.h"

class LocalisationHelper : public engine::Behaviour {
  public:
    /// Display languages, by their stored number.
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
};

NIBU_REFLECT_ENUM(LocalisationHelper::Language, "LocalisationHelper+Language", {"EN", LocalisationHelper::Language::EN},
                  {"SP", LocalisationHelper::Language::SP}, {"FR", LocalisationHelper::Language::FR},
                  {"ptBR", LocalisationHelper::Language::ptBR}, {"RU", LocalisationHelper::Language::RU},
                  {"CNSimplified", LocalisationHelper::Language::CNSimplified},
                  {"CNTaiwan", LocalisationHelper::Language::CNTaiwan}, {"JPN", LocalisationHelper::Language::JPN},
                  {"GER", LocalisationHelper::Language::GER}, {"ITA", LocalisationHelper::Language::ITA},
                  {"KOR", LocalisationHelper::Language::KOR}, {"THAI", LocalisationHelper::Language::THAI},
                  {"MY", LocalisationHelper::Language::MY});
