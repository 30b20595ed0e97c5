#include "ui/Blackout.h"

#include "platform/ComponentRegistry.h"

engine::InstanceSlot<Blackout> Blackout::instance{"Blackout"};

NIBU_COMPONENT(Blackout);

void Blackout::Awake() {
    instance.Claim(this);
}

void Blackout::OnDestroy() {
    instance.Release(this);
}
