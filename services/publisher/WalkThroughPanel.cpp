/*
 * Drives the guide panel by switching game objects on and off. Enabling it resets the view to the
 * first tab and the main page; after that, buttons call the reflected methods directly. A shortcut
 * from elsewhere must first activate the panel and open its guide a moment later, because the
 * reset in OnEnable hides the scroll view again. Tab state is kept in each item's isActive, while
 * the shown guide is read from the objects themselves.
 */
#include "services/publisher/WalkThroughPanel.h"

#include "core/GameManager.h"
#include "platform/ComponentRegistry.h"
#include "platform/Device.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/UI.h"

namespace Zelvar {

NIBU_COMPONENT(WalkThroughPanel);

namespace {

// An unset or dead reference is skipped, so a panel with some objects missing still switches the
// rest.
void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* go = object.Get()) go->SetActive(shown);
}

constexpr float kGuideDelay = 0.005f;

} // namespace

engine::GameObject* WalkThroughPanel::ScrollViewItem::Guide(int number) const {
    const engine::Ref<engine::GameObject>* guides[] = {&guideGo1, &guideGo2, &guideGo3, &guideGo4, &guideGo5,
                                                       &guideGo6, &guideGo7, &guideGo8, &guideGo9};
    // Guides are numbered from 1 but the array from 0: number 6 reads guides[5], which is
    // guideGo6.
    if (number < 1 || number > 9) return nullptr;
    return guides[number - 1]->Get();
}

void WalkThroughPanel::OnEnable() {
    // With no items this returns at once, and the pages below are still reset.
    switchItem(0);
    SetShown(mainPageGo, true);
    SetShown(scrollViewItem.scrollViewPageGo, false);
    SetShown(taptapPageGo, false);
}

void WalkThroughPanel::switchItem(int index) {
    if (index < 0 || index >= static_cast<int>(items.size())) return;
    for (int i = 0; i < static_cast<int>(items.size()); ++i) {
        Item& item = items[static_cast<std::size_t>(i)];
        const bool shown = i == index;
        item.isActive = shown;
        SetShown(item.titleVisibleGo, shown);
        SetShown(item.contentGo, shown);
        SetShown(item.titleInVisibleGo, !shown);
    }
}

void WalkThroughPanel::copyData(std::string data) {
    engine::Device::SetClipboard(std::move(data));
}

void WalkThroughPanel::openUrl(std::string url) {
    engine::Log::Info(url);
    engine::Device::OpenURL(url);
}

void WalkThroughPanel::openScroolView(engine::GameObject* item) {
    SetShown(scrollViewItem.scrollViewPageGo, true);
    if (engine::GameObject* page = scrollViewItem.scrollViewPageGo.Get()) {
        if (engine::Transform* content = page->transform().Find("Viewport/Content")) {
            if (auto* rect = dynamic_cast<engine::RectTransform*>(content))
                rect->anchoredPosition.y = 0.f; // back to the top; the horizontal offset stays
        }
    }
    SetShown(taptapPageGo, false);
    // All nine are hidden before the chosen one is shown, since `item` is normally one of them; a
    // null item leaves the page open with no guide.
    for (int number = 1; number <= 9; ++number)
        if (engine::GameObject* guide = scrollViewItem.Guide(number)) guide->SetActive(false);
    if (item) item->SetActive(true);
}

void WalkThroughPanel::OpenGuideLater(int number) {
    // The panel is activated before the manager check, so without a manager it still opens, only
    // without the guide.
    gameObject().SetActive(true);
    GameManager* manager = GameManager::instance;
    if (!manager) {
        engine::Log::Error("WalkThroughPanel '" + gameObject().Path() + "': no GameManager to open guide page " +
                           std::to_string(number) + " after the panel's show step");
        return;
    }
    // The delayed work holds a Ref instead of `this`, so a panel destroyed during the wait is
    // skipped.
    engine::Ref<WalkThroughPanel> self(this);
    manager->StartRoutine(manager->delayDoWork(kGuideDelay, [self, number] {
        if (WalkThroughPanel* panel = self.Get()) panel->openScroolView(panel->scrollViewItem.Guide(number));
    }));
}

void WalkThroughPanel::openGachaTicketPage() {
    OpenGuideLater(6);
}

void WalkThroughPanel::openSuperFertilizerPage() {
    OpenGuideLater(4);
}

int WalkThroughPanel::ShownTab() const {
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i].isActive) return static_cast<int>(i);
    return -1;
}

int WalkThroughPanel::ShownGuide() const {
    const engine::GameObject* page = scrollViewItem.scrollViewPageGo.Get();
    // Guides keep their own active flag while their page is hidden, so the page is checked first.
    if (!page || !page->activeSelf()) return 0;
    for (int number = 1; number <= 9; ++number)
        if (const engine::GameObject* guide = scrollViewItem.Guide(number); guide && guide->activeSelf()) return number;
    return 0;
}

} // namespace Zelvar
