#pragma once
// Runs conversations on the dialogue page; the UI controller holds it.
// It records the conversations it is asked to start and shows no page or text.

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Reflect.h"

class Dialogue;

class DialogueManager : public engine::Behaviour {
  public:
    int conversations = 0;            ///< InitiateConvo calls
    engine::Ref<Dialogue> lastDialogue; ///< the conversation asked for last

    template <class V> void Reflect(V& v) { (void)v; }

    void InitiateConvo(Dialogue* dialogue);
};
