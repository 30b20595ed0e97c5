#include "services/publisher/AdManagerChinese.h"

#include "platform/ComponentRegistry.h"

engine::InstanceSlot<AdManagerChinese> AdManagerChinese::instance{"AdManagerChinese"};

NIBU_COMPONENT(AdManagerChinese);

void AdManagerChinese::Awake() {
    instance.Claim(this);
}

void AdManagerChinese::OnDestroy() {
    instance.Release(this);
}
