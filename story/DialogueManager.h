#pragma once
// Runs conversations on the dialogue page; the UI controller holds it.
// The tap dispatch asks it to start a visitor's conversation; it shows no page or text.

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/Reflect.h"

class Dialogue;

class DialogueManager : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> _dialoguePage; ///< the conversation page's object; world input waits while it is shown

    template <class V> void Reflect(V& v) { v.Field("_dialoguePage", _dialoguePage); }

    virtual void InitiateConvo(Dialogue* dialogue) { (void)dialogue; }
};
