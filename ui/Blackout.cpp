#include "ui/Blackout.h"

#include "platform/ComponentRegistry.h"
#include "platform/Statics.h"

Blackout* Blackout::instance = nullptr;

NIBU_COMPONENT(Blackout);
[[maybe_unused]] static const int kBlackoutStatics = engine::Statics::Register([] { Blackout::instance = nullptr; }, "Blackout");

void Blackout::Awake() {
    instance = this;
}

void Blackout::OnDestroy() {
    if (instance == this) instance = nullptr;
}
