#pragma once
// A label that shows one text record. The first to start in a process also decides the display
// language: the stored JSON save's language when there is a save, else the device's system
// language (stored under "lang"), as the loading scene decides on a first run. A "save" preference
// holding the new-game marker or text that does not parse counts as no save. A label starting
// where a game manager already lives (the main scene) leaves the language it set alone.

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Reflect.h"
#include "platform/UI.h"
#include "story/StringT.h"

class LocalisedText : public engine::Behaviour {
  public:
    static bool loadedLang; ///< the first-run decision has been made in this process

    StringT text;
    engine::Ref<engine::Text> TextComponent; ///< the label; null: the Text on the same object

    template <class V> void Reflect(V& v) {
        v.Field("text", text);
        v.Field("TextComponent", TextComponent);
    }

    /// Sets LocalisationHelper::language from the stored save or the system language (see the
    /// banner). Runs at the first start of a label in each process, unless a game manager lives.
    static void DecideLanguage();

    void Start() override;
};
