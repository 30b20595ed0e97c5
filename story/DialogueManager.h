#pragma once
// Runs conversations on the dialogue page; the UI controller holds it.
// The tap dispatch asks it to start a visitor's conversation; it shows no page or text.

#include "platform/Component.h"
#include "platform/Reflect.h"

class Dialogue;

class DialogueManager : public engine::Behaviour {
  public:
    template <class V> void Reflect(V& v) { (void)v; }

    virtual void InitiateConvo(Dialogue* dialogue) { (void)dialogue; }
    void InitiateConvo(Dialogue* dialogue, int i) { (void)dialogue, (void)i; }
};
