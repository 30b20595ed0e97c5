#include "services/publisher/AdManagerChinese.h"

#include "platform/ComponentRegistry.h"
#include "platform/Statics.h"

AdManagerChinese* AdManagerChinese::instance = nullptr;

NIBU_COMPONENT(AdManagerChinese);
[[maybe_unused]] static const int kAdManagerStatics =
    engine::Statics::Register([] { AdManagerChinese::instance = nullptr; }, "AdManagerChinese");

void AdManagerChinese::Awake() {
    instance = this;
}

void AdManagerChinese::OnDestroy() {
    if (instance == this) instance = nullptr;
}
